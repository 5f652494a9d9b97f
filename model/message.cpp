#include "model/message.h"

std::string messageLine(const Message& message) {
  // One line per message: line breaks in the text become blanks.
  std::string line = message.caption + ": " + message.text;
  for (char& c : line)
    if (c == '\n' || c == '\r') c = ' ';
  return line;
}

#pragma once
// What the core has to tell the user, returned as data: the window shows the messages
// in order as message boxes, the command line prints them as "CAPTION: TEXT" lines.

#include <string>
#include <vector>

/// How a message box is owned and captioned.
enum class MessageKind {
  Ownerless,  ///< owner-less box with its own caption, OK button, no icon
  ViewOwned,  ///< owned by the view, own caption, OK button
  App,        ///< application box: caption "Zelto", OK button, exclamation icon
};

struct Message {
  MessageKind kind = MessageKind::Ownerless;
  std::string caption;  ///< "Warning !", "Warning", "Notice !" ...; "Zelto" for App
  std::string text;
};

using Messages = std::vector<Message>;

/// The line the command line prints for a message: "CAPTION: TEXT", line breaks as blanks.
std::string messageLine(const Message& message);

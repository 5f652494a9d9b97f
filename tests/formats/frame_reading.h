#pragma once
// Helpers of the format tests: read every frame of a file or of bytes, and describe a
// frame compactly.

#include <gtest/gtest.h>

#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "formats/trajectory.h"

struct ReadOutcome {
  std::vector<Frame> frames;          ///< the frames that were read
  std::vector<std::string> messages;  ///< every message, as "CAPTION: TEXT"
  std::size_t indexed = 0;            ///< frames the index holds
};

inline void collect(Trajectory& trajectory, ReadOutcome& out) {
  trajectory.buildIndex();
  EXPECT_TRUE(trajectory.indexComplete());
  out.indexed = trajectory.frameCount();
  if (const auto problem = trajectory.indexProblem()) out.messages.push_back(problem->caption + ": " + problem->text);
  for (std::size_t i = 0; i < trajectory.frameCount(); ++i) {
    Messages messages;
    Frame frame;
    if (trajectory.readFrame(i, frame, messages)) out.frames.push_back(std::move(frame));
    for (const Message& m : messages) out.messages.push_back(m.caption + ": " + m.text);
  }
}

/// Reads every frame of bytes as format; name stands for the file in messages.
inline ReadOutcome readAll(const std::string& bytes, const std::string& name, FormatId format) {
  ReadOutcome out;
  std::unique_ptr<Trajectory> trajectory = Trajectory::fromBytes(bytes, name, format);
  collect(*trajectory, out);
  return out;
}

/// Reads every frame of the file at path as format.
inline ReadOutcome readFileAll(const std::string& path, FormatId format) {
  ReadOutcome out;
  Messages messages;
  std::unique_ptr<Trajectory> trajectory = Trajectory::open(path, format, messages);
  for (const Message& m : messages) out.messages.push_back(m.caption + ": " + m.text);
  if (trajectory) collect(*trajectory, out);
  return out;
}

/// "label x y z" per atom, numbers in shortest round-trip text.
inline std::string describeAtoms(const Frame& frame) {
  std::string out;
  for (std::size_t i = 0; i < frame.atomCount(); ++i) {
    out += frame.names[static_cast<std::size_t>(frame.species[i])];
    for (const double v : {frame.x[i], frame.y[i], frame.z[i]}) {
      char text[32];
      out += ' ';
      out.append(text, std::to_chars(text, text + sizeof text, v).ptr);
    }
    out += '|';
  }
  return out;
}

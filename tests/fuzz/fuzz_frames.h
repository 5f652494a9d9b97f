#pragma once
// The checks every foreign-format fuzz target makes: arbitrary bytes read as one format
// (gzip-compressed when they start with the gzip magic) must never crash or hang, and
// every frame a reader accepts must be whole: as many species as positions, each
// species one of the frame's labels, every number finite, what the file says about
// each atom for every atom or none, an accepted frame notices only, a refused frame
// one message.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "formats/trajectory.h"

inline void check(bool condition) {
  if (!condition) std::abort();
}

inline bool finite3(const std::array<double, 3>& v) {
  return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

inline void checkFrame(const Frame& frame) {
  const std::size_t n = frame.atomCount();
  check(frame.y.size() == n && frame.z.size() == n && frame.species.size() == n);
  for (std::size_t i = 0; i < n; ++i) {
    check(frame.species[i] >= 0 && static_cast<std::size_t>(frame.species[i]) < frame.names.size());
    check(std::isfinite(frame.x[i]) && std::isfinite(frame.y[i]) && std::isfinite(frame.z[i]));
  }
  const AtomIdentity& identity = frame.identity;
  check(identity.ids.empty() || identity.ids.size() == n);
  check(identity.atomNames.empty() || identity.atomNames.size() == n);
  check(identity.residues.empty() || identity.residues.size() == n);
  for (const std::uint32_t k : identity.atomNames) check(k < identity.nameTable.size());
  for (const std::uint32_t k : identity.residues) check(k < identity.residueTable.size());
  if (frame.cell)
    check(finite3(frame.cell->a) && finite3(frame.cell->b) && finite3(frame.cell->c) && finite3(frame.cell->origin));
}

/// Reads every frame (at most 64) of data as format; calls accepted(frame) on each one read.
template <class Accepted>
void readEveryFrame(const std::uint8_t* data, std::size_t size, FormatId format, Accepted accepted) {
  auto trajectory = Trajectory::fromBytes(std::string(reinterpret_cast<const char*>(data), size), "fuzz", format);
  trajectory->buildIndex();
  check(trajectory->indexComplete());
  if (const auto problem = trajectory->indexProblem()) check(!problem->text.empty());
  const std::size_t frames = trajectory->frameCount() < 64 ? trajectory->frameCount() : 64;
  Frame frame;
  for (std::size_t i = frames; i-- > 0;) {  // backwards: every read seeks
    Messages messages;
    if (trajectory->readFrame(i, frame, messages)) {
      for (const Message& message : messages) check(message.caption == "Notice !" && !message.text.empty());
      checkFrame(frame);
      accepted(frame);
    } else {
      check(messages.size() == 1 && !messages[0].text.empty());
    }
  }
}

inline void readEveryFrame(const std::uint8_t* data, std::size_t size, FormatId format) {
  readEveryFrame(data, size, format, [](const Frame&) {});
}

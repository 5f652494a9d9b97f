#pragma once
// Parameter file: view parameters, background colour and the per-species parameters
// as labelled text lines. A head of 25 lines, then one block of 13 lines per species:
//   "--- Parameter file for Zelto ---", then label/value lines for topOrientation,
//   phi, theta, zoom (label "alpha (deg)"), eyeDistance, atomRadius, the centre
//   (three values), screenEdge, the background (three values), and on line 25
//   lastSpecies (the number of blocks minus one; -1 for none).
//   Block: "-------", "name", the name, then radiusFactor, fill R G B, line R G B.
// Labels are skipped unread; integers are integer text, reals number text written
// with formatSignificant(value, 5). Lines end in CR LF.
// Deviations: a file that ends before its last value line changes nothing and is
// reported incomplete; blocks of new species beyond the species capacity are skipped.

#include <string>
#include <string_view>

#include "model/message.h"

/// Appends the parameter file text of the current scene.
void writeParamText(std::string& out);

enum class ParamReadStatus {
  Applied,     ///< every value stored, blocks merged into the species table by name
  Incomplete,  ///< the file ends before its last value line; nothing changed
};

/// Reads parameter file bytes into the scene (without updateGeometry or redraw).
/// skippedBlocks, when given, receives the number of blocks dropped because they
/// would have added a species beyond the table's capacity.
ParamReadStatus applyParamBytes(std::string_view bytes, int* skippedBlocks = nullptr);

/// Read param after its dialog: reads path, then updates the geometry (the window then
/// redraws and rebuilds the open dialogs before it shows the messages). Adds a message
/// and returns false when the file cannot be opened or is incomplete; a notice of
/// skipped species blocks follows a successful read.
bool readParamCommand(const std::string& path, Messages& messages);

/// Write param after its dialog: writes path through a temporary file. Adds a message
/// and returns false when it cannot be written; an old file then stays.
bool writeParamCommand(const std::string& path, Messages& messages);

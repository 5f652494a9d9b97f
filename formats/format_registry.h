#pragma once
// The atom file formats, one table entry each: the name for --format, the title for
// messages, the open dialog's entry, the name patterns, the content sniffer and the
// functions that scan and read it. Detection, the open dialog, --format, the usage text
// and the trajectory's readers all come from this table.
// Detection (content first where the name says nothing):
// 1. A trailing ".gz" is set aside (gzip data is recognised by its bytes anyway).
// 2. A name that the native entry's patterns match (.dat, .xyz, .xya, .txt) is XYZ when
//    its content looks like XYZ (content_sniffers.h), else a native atom file, as it
//    always was.
// 3. A name another entry's patterns match is of that format: .extxyz XYZ; .dump and
//    .lammpstrj LAMMPS dump; .vasp, .poscar and names starting with POSCAR or CONTCAR
//    POSCAR; .cif and .mmcif CIF; .pdb and .ent PDB; .gro GRO (letter case of
//    extensions ignored).
// 4. Any other name (dump.melt, LFP_POSCAR_e, a name without a dot): the first entry
//    whose sniffer the content fits (XYZ, LAMMPS dump, POSCAR, CIF, PDB, GRO), else a
//    native atom file when the content is a plausible one, else the file is refused
//    with a message naming the formats tried. A file that cannot be read goes by its
//    name (a native atom file, whose reader then says it cannot be opened).

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/format_error.h"
#include "model/frame.h"
#include "model/message.h"

enum class FormatId { Native, Xyz, LammpsDump, Poscar, Cif, Pdb, Gro };

/// Skips one frame in the forward scan of a trajectory.
using FrameScanner = ScanResult (*)(LineReader& in);
/// Reads the frame that starts at in's position.
using LineFrameReader = std::optional<FormatError> (*)(LineReader& in, Frame& frame);
/// Reads a whole file held in memory (formats read through gemmi).
using WholeFileReader = std::optional<FormatError> (*)(std::string bytes, Frame& frame);

struct FormatInfo {
  FormatId id;
  std::string_view name;         ///< for --format: native, xyz, lammps-dump, poscar, cif, pdb, gro
  std::string_view title;        ///< in messages: "XYZ", "LAMMPS dump" ...
  std::string_view dialogTitle;  ///< the open dialog's entry: "XYZ Files"
  /// Names of this format, separated by blanks: "*.ext" (any letter case) or "PREFIX*".
  std::string_view patterns;
  /// Further names the open dialog lists, whose format the content decides ("dump.*").
  std::string_view dialogOnlyPatterns;
  bool (*sniff)(std::string_view head);  ///< does a file's start look like this format?
  FrameScanner scan;                     ///< nullptr: the file is one frame
  LineFrameReader readLines;             ///< the frame read line by line, or
  WholeFileReader readWhole;             ///< the whole file read at once
  /// A file may hold several frames.
  bool trajectory() const { return scan != nullptr; }
  /// Read through the trajectory (every format but the native one).
  bool readsFrames() const { return readLines != nullptr || readWhole != nullptr; }
};

/// Every format, the native one first.
std::span<const FormatInfo> formatTable();
/// The entry of id; an id outside the table gets an entry titled "unknown format" with
/// no reader, which the trajectory refuses.
const FormatInfo& formatInfo(FormatId id);
/// The format named name (as for --format), or nullopt.
std::optional<FormatId> formatByName(std::string_view name);
/// The names accepted by formatByName, separated by ", " (for usage text).
std::string formatNames();
/// The patterns of an entry, each one on its own ("*.xyz", "POSCAR*").
std::vector<std::string_view> patternsOf(std::string_view patterns);

/// The open dialog's list ("Title (patterns)|patterns|...||"): first "All atom files",
/// every name of every entry with its .gz form, then one entry per format, then
/// "All Files" (every name, also those without a dot).
std::string openDialogFilter();
/// The format the open dialog's entry number index forces; nullopt where detection
/// decides (All atom files, Data Files, All Files).
std::optional<FormatId> formatOfOpenDialogEntry(int index);

/// The format of a file named fileName (a path or a base name) whose first bytes,
/// uncompressed, are head (kSniffBytes suffice); nullopt when the file is refused.
std::optional<FormatId> detectFormat(std::string_view fileName, std::string_view head);
/// The message refusing a file whose content fits no format.
Message unknownFormatMessage(std::string_view fileName);
/// Detects the format of the file at path, reading its first kSniffBytes (uncompressed).
/// Files that cannot be read go by their name. nullopt, with the message in messages,
/// when the file is refused.
std::optional<FormatId> detectFileFormat(const std::string& path, Messages& messages);

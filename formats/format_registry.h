#pragma once
// The atom file formats: names for --format, titles for messages, entries of the open
// dialog, and the detection of a file's format from its name and first bytes.
// Detection: a trailing ".gz" is set aside (gzip data is recognised by its bytes
// anyway). Then .extxyz is XYZ; .dump and .lammpstrj LAMMPS dump; .vasp and .poscar
// and every name starting with POSCAR or CONTCAR POSCAR; .cif and .mmcif CIF; .pdb and
// .ent PDB; .gro GRO (letter case of extensions ignored). For .dat, .xya, .txt and .xyz
// the content decides: XYZ when the first non-blank line holds only an integer and the
// line two below it starts with a field that is not a number followed by three
// numbers; the native atom file otherwise. Every other name is a native atom file.

#include <optional>
#include <span>
#include <string>
#include <string_view>

enum class FormatId { Native, Xyz, LammpsDump, Poscar, Cif, Pdb, Gro };

struct FormatInfo {
  FormatId id;
  std::string_view name;    ///< for --format: native, xyz, lammps-dump, poscar, cif, pdb, gro
  std::string_view title;   ///< in messages: "XYZ", "LAMMPS dump" ...
  std::string_view filter;  ///< open dialog entry: "Title (patterns)|patterns"
  bool trajectory;          ///< a file may hold several frames
};

/// Every format, the native one first.
std::span<const FormatInfo> formatTable();
const FormatInfo& formatInfo(FormatId id);
/// The format named name (as for --format), or nullopt.
std::optional<FormatId> formatByName(std::string_view name);
/// The names accepted by formatByName, separated by ", " (for usage text).
std::string formatNames();

/// The format of a file named fileName (a path or a base name) whose first bytes,
/// uncompressed, are head (a few kilobytes suffice).
FormatId detectFormat(std::string_view fileName, std::string_view head);
/// True when head starts like an XYZ file (see above).
bool looksLikeXyz(std::string_view head);
/// Detects the format of the file at path, reading its first bytes (uncompressed).
/// Files that cannot be read go by their name.
FormatId detectFileFormat(const std::string& path);

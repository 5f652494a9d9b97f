/*
 * Keeps one table of the file formats and answers from it which format a file has, what the open
 * dialog offers and what an entry chosen there means. A file is judged first by its name, with a
 * final .gz taken off, and by its content when the name fits no pattern; names the native format
 * shares with XYZ are settled by content at once. The order of the table carries meaning: the
 * native format has to be first, the rest are sniffed in that order, and the dialog entries follow
 * it.
 */
#include "formats/format_registry.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "formats/cif.h"
#include "formats/content_sniffers.h"
#include "formats/gro.h"
#include "formats/lammps_dump.h"
#include "formats/pdb.h"
#include "formats/poscar.h"
#include "formats/xyz.h"
#include "io/byte_source.h"
#include "io/file_name.h"

namespace {

// The native atom file is read by model/atom_file.h, not through the trajectory.
constexpr std::array<FormatInfo, 7> kFormats = {{
    {FormatId::Native, "native", "native atom file", "Data Files", "*.dat *.xyz *.xya *.txt", "",
     looksLikeNativeAtomFile, nullptr, nullptr, nullptr},
    {FormatId::Xyz, "xyz", "XYZ", "XYZ Files", "*.xyz *.extxyz", "", looksLikeXyz, scanXyzFrame, readXyzFrame, nullptr},
    {FormatId::LammpsDump, "lammps-dump", "LAMMPS dump", "LAMMPS Dumps", "*.dump *.lammpstrj", "dump.*",
     looksLikeLammpsDump, scanLammpsDumpFrame, readLammpsDumpFrame, nullptr},
    {FormatId::Poscar, "poscar", "POSCAR", "VASP Files", "POSCAR* CONTCAR* *.vasp *.poscar", "", looksLikePoscar,
     nullptr, readPoscar, nullptr},
    {FormatId::Cif, "cif", "CIF", "CIF Files", "*.cif *.mmcif", "", looksLikeCif, nullptr, nullptr, readCif},
    {FormatId::Pdb, "pdb", "PDB", "PDB Files", "*.pdb *.ent", "", looksLikePdb, nullptr, nullptr, readPdb},
    {FormatId::Gro, "gro", "GRO", "GROMACS Files", "*.gro", "", looksLikeGro, scanGroFrame, readGroFrame, nullptr},
}};

// Stands in for an id that no table row has. Its function pointers are null, so only its texts can
// be used.
constexpr FormatInfo kUnknownFormat = {
    static_cast<FormatId>(-1), "", "unknown format", "", "", "", nullptr, nullptr, nullptr, nullptr};

std::string lowerCase(std::string_view text) {
  std::string out(text);
  // std::tolower is undefined for negative values, which a plain char can hold for bytes above
  // 127, hence the cast to unsigned char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// "*.ext" matches any letter case of the extension; "PREFIX*" the name as written.
bool nameMatches(std::string_view pattern, std::string_view name, std::string_view lowerName) {
  // Dropping the star keeps the dot, so "*.cif" tests for the ending ".cif". lowerName must
  // already be in lower case.
  if (pattern.substr(0, 2) == "*.") return endsWith(lowerName, lowerCase(pattern.substr(1)));
  if (!pattern.empty() && pattern.back() == '*')
    return name.substr(0, pattern.size() - 1) == pattern.substr(0, pattern.size() - 1);
  return name == pattern;
}

// Looks at patterns only, not at dialogOnlyPatterns: a file called "dump.100" is shown in the
// dialog as a LAMMPS dump, but its content decides what it is.
bool entryNames(const FormatInfo& info, std::string_view name, std::string_view lowerName) {
  for (const std::string_view pattern : patternsOf(info.patterns))
    if (nameMatches(pattern, name, lowerName)) return true;
  return false;
}

std::string formatTitles() {
  std::string out;
  for (const FormatInfo& info : kFormats) {
    if (!out.empty()) out += ", ";
    out += info.title;
  }
  return out;
}

}  // namespace

std::span<const FormatInfo> formatTable() { return kFormats; }

// An unknown id gives the placeholder entry instead of failing, so the reference is valid for any
// id.
const FormatInfo& formatInfo(FormatId id) {
  for (const FormatInfo& info : kFormats)
    if (info.id == id) return info;
  return kUnknownFormat;
}

// The match is exact, letter case included: "lammps-dump" is found, "LAMMPS-dump" is not.
std::optional<FormatId> formatByName(std::string_view name) {
  for (const FormatInfo& info : kFormats)
    if (info.name == name) return info.id;
  return std::nullopt;
}

std::string formatNames() {
  std::string out;
  for (const FormatInfo& info : kFormats) {
    if (!out.empty()) out += ", ";
    out += info.name;
  }
  return out;
}

// The pieces are views into the argument, which must outlive them. Runs of blanks add no empty
// piece and an empty string gives an empty list, so callers may use back() on each piece.
std::vector<std::string_view> patternsOf(std::string_view patterns) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (start < patterns.size()) {
    std::size_t end = patterns.find(' ', start);
    if (end == std::string_view::npos) end = patterns.size();
    if (end > start) out.push_back(patterns.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

std::optional<FormatId> detectFormat(std::string_view fileName, std::string_view head) {
  head = head.substr(0, kSniffBytes);
  std::string_view name = fileNameOf(fileName, PathSeparators::Slash);
  std::string lower = lowerCase(name);
  // Both spellings of the name lose the same three characters and stay in step: "run.XYZ.GZ" is
  // matched as "run.XYZ" and "run.xyz".
  if (endsWith(lower, ".gz")) {
    lower.resize(lower.size() - 3);
    name.remove_suffix(3);
  }
  const FormatInfo& native = kFormats[0];
  // A name of the native file's: XYZ when the content says so, or when the name says XYZ
  // and the file starts with a count, which the XYZ reader then checks and reports on.
  if (entryNames(native, name, lower)) {
    // The bare count test is the weakest of the three, so it applies only to names ending in .xyz;
    // a .dat file with such a start stays native unless its first atom line has a species label.
    const bool xyz = looksLikeXyz(head) || startsLikeXyz(head) || (endsWith(lower, ".xyz") && startsWithXyzCount(head));
    return xyz ? FormatId::Xyz : FormatId::Native;
  }
  for (const FormatInfo& info : kFormats)
    if (entryNames(info, name, lower)) return info.id;
  // The name says nothing: the content decides, the native file's loose rule last.
  for (const FormatInfo& info : kFormats)
    if (info.id != FormatId::Native && info.sniff(head)) return info.id;
  if (native.sniff(head)) return FormatId::Native;
  // Reached when even the native rule refuses the content: a count followed by a labelled atom
  // line goes to the XYZ reader, which can report what is wrong.
  if (startsLikeXyz(head)) return FormatId::Xyz;
  return std::nullopt;
}

std::string openDialogFilter() {
  // "Title (*.a;*.b)|*.a; *.b; *.a.gz; *.b.gz|": the names as listed, then their gzip forms
  // ("POSCAR*" and "dump.*" cover theirs).
  auto entry = [](std::string_view title, const std::vector<std::string_view>& patterns) {
    std::string shown, matched, gzipped;
    for (const std::string_view p : patterns) {
      shown += (shown.empty() ? "" : ";") + std::string(p);
      matched += (matched.empty() ? "" : "; ") + std::string(p);
      // A pattern ending in a star already matches the .gz name. The LAMMPS entry thus matches
      // "*.dump; *.lammpstrj; dump.*; *.dump.gz; *.lammpstrj.gz".
      if (p.back() != '*') gzipped += "; " + std::string(p) + ".gz";
    }
    return std::string(title) + " (" + shown + ")|" + matched + gzipped + "|";
  };
  // The union of all patterns without repeats, as "*.xyz" belongs to both the native and the XYZ
  // entry.
  std::vector<std::string_view> all;
  for (const FormatInfo& info : kFormats)
    for (const std::string_view patterns : {info.patterns, info.dialogOnlyPatterns})
      for (const std::string_view p : patternsOf(patterns))
        if (std::find(all.begin(), all.end(), p) == all.end()) all.push_back(p);
  std::string filter = entry("All atom files", all);
  for (const FormatInfo& info : kFormats) {
    std::vector<std::string_view> patterns = patternsOf(info.patterns);
    for (const std::string_view p : patternsOf(info.dialogOnlyPatterns)) patterns.push_back(p);
    filter += entry(info.dialogTitle, patterns);
  }
  // Each entry ends with one bar; the second bar here closes the whole filter.
  return filter + "All Files (*)|*||";
}

// Index 0 is "All atom files" and 1 is the first table row, so 2 means XYZ. The last entry, "All
// Files", lies past the table and, like 0, leaves the format to detection.
std::optional<FormatId> formatOfOpenDialogEntry(int index) {
  if (index < 1 || index > static_cast<int>(kFormats.size())) return std::nullopt;
  const FormatInfo& info = kFormats[static_cast<std::size_t>(index - 1)];
  if (info.id == FormatId::Native) return std::nullopt;  // Data Files tell XYZ by content, as they always did
  return info.id;
}

Message unknownFormatMessage(std::string_view fileName) {
  return {MessageKind::Ownerless, "Warning !",
          std::string(fileNameOf(fileName, PathSeparators::Slash)) +
              ": not a file Zelto reads; its content fits none of the formats tried (" + formatTitles() + ")."};
}

// Adds a message only when the file could be opened and neither its name nor its content fits a
// format; the result is then empty.
std::optional<FormatId> detectFileFormat(const std::string& path, Messages& messages) {
  std::shared_ptr<ByteSource> source = ByteSource::openFile(path, nullptr);
  if (!source) {
    // Unreadable: the name decides, and the reader says why the file cannot be read.
    return detectFormat(path, "").value_or(FormatId::Native);
  }
  std::string head(kSniffBytes, '\0');
  std::unique_ptr<ByteStream> stream = source->newStream(false, false);
  std::size_t have = 0;
  while (have < head.size()) {
    // One read may return fewer bytes than asked for, so the loop goes on until the buffer is full
    // or a read gives nothing or fails. Whatever arrived before that is still used.
    const std::ptrdiff_t got = stream->read(head.data() + have, head.size() - have);
    if (got <= 0) break;
    have += static_cast<std::size_t>(got);
  }
  // Cuts off the unread tail, whose zero bytes would otherwise be sniffed as part of a short file.
  head.resize(have);
  std::optional<FormatId> format = detectFormat(path, head);
  if (!format) messages.push_back(unknownFormatMessage(path));
  return format;
}

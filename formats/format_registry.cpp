#include "formats/format_registry.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

#include "formats/byte_source.h"
#include "formats/text_fields.h"

namespace {

constexpr std::array<FormatInfo, 7> kFormats = {{
    {FormatId::Native, "native", "atom file", "Data Files (*.dat;*.xyz;*.xya;*.txt)|*.dat; *.xyz; *.xya; *.txt", false},
    {FormatId::Xyz, "xyz", "XYZ", "XYZ Files (*.xyz;*.extxyz)|*.xyz; *.extxyz; *.xyz.gz; *.extxyz.gz", true},
    {FormatId::LammpsDump, "lammps-dump", "LAMMPS dump",
     "LAMMPS Dumps (*.dump;*.lammpstrj)|*.dump; *.lammpstrj; *.dump.gz; *.lammpstrj.gz", true},
    {FormatId::Poscar, "poscar", "POSCAR",
     "VASP Files (POSCAR*;CONTCAR*;*.vasp)|POSCAR*; CONTCAR*; *.vasp; *.poscar; *.vasp.gz; *.poscar.gz", false},
    {FormatId::Cif, "cif", "CIF", "CIF Files (*.cif;*.mmcif)|*.cif; *.mmcif; *.cif.gz; *.mmcif.gz", false},
    {FormatId::Pdb, "pdb", "PDB", "PDB Files (*.pdb;*.ent)|*.pdb; *.ent; *.pdb.gz; *.ent.gz", false},
    {FormatId::Gro, "gro", "GRO", "GROMACS Files (*.gro)|*.gro; *.gro.gz", true},
}};

constexpr std::size_t kHeadBytes = 65536;

std::string lowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

std::string_view baseName(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Lines of head (LF or CR LF ends); the last one may be cut.
std::vector<std::string_view> firstLines(std::string_view head, std::size_t wanted) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (lines.size() < wanted && start < head.size()) {
    std::size_t end = head.find('\n', start);
    if (end == std::string_view::npos) end = head.size();
    std::string_view line = head.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::span<const FormatInfo> formatTable() { return kFormats; }

const FormatInfo& formatInfo(FormatId id) {
  for (const FormatInfo& info : kFormats)
    if (info.id == id) return info;
  return kFormats[0];
}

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

bool looksLikeXyz(std::string_view head) {
  std::vector<std::string_view> lines = firstLines(head, 1 << 16);
  std::size_t first = 0;
  while (first < lines.size() && isBlankLine(lines[first])) ++first;
  if (first + 2 >= lines.size()) return false;
  std::uint64_t count = 0;
  if (!parseCount(trimBlanks(lines[first]), count)) return false;
  std::vector<std::string_view> fields;
  splitFields(lines[first + 2], fields);
  double value;
  if (fields.size() < 4 || parseReal(fields[0], value)) return false;
  return parseReal(fields[1], value) && parseReal(fields[2], value) && parseReal(fields[3], value);
}

FormatId detectFormat(std::string_view fileName, std::string_view head) {
  const std::string_view base = baseName(fileName);
  std::string lower = lowerCase(base);
  std::string_view plain = base;
  if (endsWith(lower, ".gz")) {
    lower.resize(lower.size() - 3);
    plain.remove_suffix(3);
  }
  struct Extension {
    std::string_view suffix;
    FormatId id;
  };
  static constexpr Extension kExtensions[] = {
      {".extxyz", FormatId::Xyz}, {".dump", FormatId::LammpsDump}, {".lammpstrj", FormatId::LammpsDump},
      {".vasp", FormatId::Poscar}, {".poscar", FormatId::Poscar},  {".cif", FormatId::Cif},
      {".mmcif", FormatId::Cif},  {".pdb", FormatId::Pdb},         {".ent", FormatId::Pdb},
      {".gro", FormatId::Gro}};
  for (const Extension& e : kExtensions)
    if (endsWith(lower, e.suffix)) return e.id;
  if (plain.substr(0, 6) == "POSCAR" || plain.substr(0, 7) == "CONTCAR") return FormatId::Poscar;
  for (const std::string_view suffix : {".dat", ".xya", ".txt", ".xyz"})
    if (endsWith(lower, suffix)) return looksLikeXyz(head) ? FormatId::Xyz : FormatId::Native;
  return FormatId::Native;
}

FormatId detectFileFormat(const std::string& path) {
  std::string head;
  if (std::shared_ptr<ByteSource> source = ByteSource::openFile(path, nullptr)) {
    std::unique_ptr<ByteStream> stream = source->newStream();
    head.resize(kHeadBytes);
    std::size_t have = 0;
    while (have < head.size()) {
      const std::ptrdiff_t got = stream->read(head.data() + have, head.size() - have);
      if (got <= 0) break;
      have += static_cast<std::size_t>(got);
    }
    head.resize(have);
  }
  return detectFormat(path, head);
}

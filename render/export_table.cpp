/*
 * Ties each file name extension to the function that writes it and builds the Save as dialog's
 * texts from the same rows. A caller finds a row by file name and calls its write pointer; the
 * small adapters above the table give every writer that one signature and pick out the options it
 * takes. Messages and the dialog title follow the table's order, while the filter list and the
 * initial name are sorted by dialogPlace.
 */
#include "render/export_table.h"

#include <algorithm>

#include "io/file_name.h"
#include "render/emf_file.h"
#include "render/ngraph_script.h"
#include "render/picture_files.h"
#include "render/postscript_file.h"
#include "render/save_as.h"

namespace {

// The classic outputs leave out their hidden atoms when asked; SVG and PDF always do.
bool writeEmf(const std::string& path, const PictureInput& in, const ExportOptions& options, Messages& messages) {
  return writeEmfFile(path, in, messages, options.leaveOutHidden);
}

bool writePostScript(const std::string& path, const PictureInput& in, const ExportOptions& options,
                     Messages& messages) {
  // Titled with the name without folder; a path of this system, where a backslash belongs to the name.
  return writePostScriptFile(path, in, std::string(fileNameOf(path, PathSeparators::Slash)), messages,
                             options.leaveOutHidden);
}

bool writeNgraph(const std::string& path, const PictureInput& in, const ExportOptions& options, Messages& messages) {
  return writeNgraphScript(path, in, messages, options.leaveOutHidden);
}

// The kind is a template argument because a row holds a plain function pointer, which could not
// carry it; each kind thus becomes a function of its own.
template <PictureFileKind kind>
bool writePicture(const std::string& path, const PictureInput& in, const ExportOptions& options, Messages& messages) {
  return writePictureFile(kind, path, in, options.picture, messages);
}

// The messages list the rows in this order; the dialog in dialogPlace order.
constexpr ExportFormat kExports[] = {
    {"emf", "Enhanced Meta File", writeEmf, false, true, 2},
    {"eps", "Encoupseled PostScript File", writePostScript, false, true, 1},
    {"ps", "PostScript File", writePostScript, false, true, 0},
    {"ngp", "Ngraph Shell File", writeNgraph, false, false, 3},
    {"png", "PNG Picture", writePicture<PictureFileKind::Png>, true, false, 4},
    {"svg", "SVG Picture", writePicture<PictureFileKind::Svg>, false, false, 5},
    {"svgz", "Compressed SVG Picture", writePicture<PictureFileKind::Svgz>, false, false, 6},
    {"pdf", "PDF Picture", writePicture<PictureFileKind::Pdf>, false, false, 7},
};

// Only text is folded, and only A to Z, so lower must already be in lower case: "PS" matches "ps",
// but a capital in a row's extension would never match.
bool equalsIgnoringCase(std::string_view text, const char* lower) {
  std::size_t i = 0;
  for (; i < text.size() && lower[i] != '\0'; ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower[i]) return false;
  }
  // The loop stops at the end of the shorter one, so both must have ended here: "svg" against
  // "svgz" agrees for three letters and is still refused.
  return i == text.size() && lower[i] == '\0';
}

// Places 2, 1, 0 of emf, eps and ps come out as ps, eps, emf. The pointers lead into the constant
// table, so they outlive the vector; rows sharing a place would keep their table order.
std::vector<const ExportFormat*> inDialogOrder() {
  std::vector<const ExportFormat*> rows;
  for (const ExportFormat& row : kExports) rows.push_back(&row);
  std::stable_sort(rows.begin(), rows.end(),
                   [](const ExportFormat* a, const ExportFormat* b) { return a->dialogPlace < b->dialogPlace; });
  return rows;
}

}  // namespace

std::span<const ExportFormat> exportFormats() { return kExports; }

// Extensions are compared whole, so the order of svg and svgz in the table does not matter. A name
// without an extension finds nothing, since no row has an empty one.
const ExportFormat* exportFormatForFileName(const std::string& fileName) {
  const std::string_view extension = extensionOf(fileName, PathSeparators::Slash);
  for (const ExportFormat& row : kExports)
    if (equalsIgnoringCase(extension, row.extension)) return &row;
  return nullptr;
}

std::string exportExtensionList(const std::vector<std::string>& further) {
  std::vector<std::string> extensions;
  for (const ExportFormat& row : kExports) extensions.emplace_back(row.extension);
  extensions.insert(extensions.end(), further.begin(), further.end());
  std::string list;
  for (std::size_t i = 0; i < extensions.size(); ++i) {
    // The last separator is " or ", counted after the further extensions are added: with none the
    // list ends ".svgz or .pdf", and one more moves the "or" behind .pdf.
    if (i > 0) list += i + 1 == extensions.size() ? " or " : ", ";
    list += "." + extensions[i];
  }
  return list;
}

std::string exportDialogTitle() {
  std::string named;
  for (const ExportFormat& row : kExports)
    if (row.inDialogTitle) named += std::string(named.empty() ? "" : ",") + " *." + row.extension;
  return "Save as a scalable file.(" + named + ")";
}

// The pattern appears twice, once in the label and once as the filter itself. The closing bar lets
// entries be joined end to end without a separator.
std::string exportFilterEntry(std::string_view title, std::string_view extension) {
  const std::string pattern = "*." + std::string(extension);
  return std::string(title) + " (" + pattern + ")|" + pattern + "|";
}

std::string exportDialogFilter() {
  std::string filter;
  for (const ExportFormat* row : inDialogOrder()) filter += exportFilterEntry(row->title, row->extension);
  return filter;
}

// Gives "*.ps;*.eps;*.emf;*.ngp" and so on, with the semicolon put before every pattern but the
// first.
std::string exportDialogPattern() {
  std::string pattern;
  for (const ExportFormat* row : inDialogOrder())
    pattern += std::string(pattern.empty() ? "" : ";") + "*." + row->extension;
  return pattern;
}

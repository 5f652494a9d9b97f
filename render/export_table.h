#pragma once
// The exports: one row per file name extension that Save as and --export write. The
// writer choice, the Save as dialog (title, filter list, initial name), the usage text
// and the unknown-type messages all come from this table; a new export is one writer
// and one row.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/message.h"
#include "render/picture.h"

struct PictureInput;
struct ExportOptions;

/// Writes path from in with the options; false, with the writer's message, when nothing
/// was written.
using ExportWriter = bool (*)(const std::string& path, const PictureInput& in, const ExportOptions& options,
                              Messages& messages);

struct ExportFormat {
  const char* extension;  ///< lower case, without the dot
  const char* title;      ///< the Save as filter list's name for it
  ExportWriter write;
  bool raster;         ///< pixels of a size Save as asks for; else a scalable drawing
  bool inDialogTitle;  ///< named in the Save as dialog's title
  int dialogPlace;     ///< place in the Save as filter list (the first is the default)
};

/// Every export, in the order the messages and the usage text list them.
std::span<const ExportFormat> exportFormats();

/// The row for a file name or path: the text after the last "." of the name without
/// folder, compared without regard to case; nullptr when no row has it.
const ExportFormat* exportFormatForFileName(const std::string& fileName);

/// ".emf, .eps, ... or .pdf": every row's extension, then the further ones given.
std::string exportExtensionList(const std::vector<std::string>& further = {});

/// The Save as dialog's title: "Save as a scalable file.( *.emf, *.eps, *.ps)".
std::string exportDialogTitle();

/// The Save as filter list in dialog order, "Title (*.ext)|*.ext|" each.
std::string exportDialogFilter();

/// One filter list entry, "Title (*.ext)|*.ext|".
std::string exportFilterEntry(std::string_view title, std::string_view extension);

/// The Save as initial name in dialog order, "*.ps;*.eps;...".
std::string exportDialogPattern();

#pragma once
// The picture as a one-page PDF file: the page is the picture at its dots per inch,
// every species a small form (its circle filled and stroked, or shaded through one radial
// shading per species) drawn once per disc at the disc's place and size; the cell's
// edges and the axes as lines; no text. The page's content is deflated.

#include <optional>
#include <string>

struct Picture;

/// The PDF bytes of a picture whose discs are ready for text (rounded, hidden ones out);
/// nothing when the compression failed (out of memory).
std::optional<std::string> pdfBytes(const Picture& picture);

#pragma once
// The legend's text in pixel pictures: the printable ASCII characters of a sans-serif
// font as 4-bit coverage (scripts/make_legend_font.cpp made the table).

/// One character: its advance in eighths of a pixel at kLegendFontEm pixels to the em,
/// the width of its pixels (the pen's place is at column 1), and where its rows of
/// kLegendFontHeight pixels start in kLegendGlyphPixels (one hex digit each, 0 to f).
struct LegendGlyph {
  unsigned short advance;
  unsigned short width;
  unsigned int offset;
};

extern const int kLegendFontEm, kLegendFontHeight, kLegendFontAscent;
/// From ' ' to '~'.
extern const LegendGlyph kLegendGlyphs[95];
extern const char* const kLegendGlyphPixels;

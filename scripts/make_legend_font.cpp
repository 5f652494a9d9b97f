// Writes render/legend_font_table.cpp: the printable ASCII characters of DejaVu Sans
// at 24 pixels to the em, as 4-bit coverage, for the legend's text in pixel pictures.
// Build and run once (the table is kept in the tree):
//   g++ -std=c++20 -fPIC scripts/make_legend_font.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/make_legend_font
//   QT_QPA_PLATFORM=offscreen /tmp/make_legend_font > render/legend_font_table.cpp
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QFont font("DejaVu Sans");
  font.setPixelSize(24);
  font.setHintingPreference(QFont::PreferNoHinting);
  const QFontMetricsF metrics(font);
  const int ascent = static_cast<int>(std::ceil(metrics.ascent())),
            height = ascent + static_cast<int>(std::ceil(metrics.descent()));
  std::string pixels, glyphs;
  for (int c = 32; c < 127; ++c) {
    const QString text(QChar(static_cast<char16_t>(c)));
    const double advance = metrics.horizontalAdvance(text);
    const int width = static_cast<int>(std::ceil(advance)) + 2;
    QImage image(width, height, QImage::Format_Grayscale8);
    image.fill(0);
    {
      QPainter painter(&image);
      painter.setRenderHint(QPainter::TextAntialiasing, true);
      painter.setFont(font);
      painter.setPen(Qt::white);
      painter.drawText(QPointF(1.0, ascent), text);
    }
    glyphs += "    {" + std::to_string(static_cast<int>(std::lround(advance * 8))) + ", " + std::to_string(width) +
              ", " + std::to_string(pixels.size()) + "},  // '" +
              (c == '\\' ? std::string("backslash") : std::string(1, char(c))) + "'\n";
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) pixels += "0123456789abcdef"[image.pixelColor(x, y).red() * 15 / 255];
  }
  std::printf("// Made by scripts/make_legend_font.cpp from DejaVu Sans (Bitstream Vera licence): do not edit.\n");
  std::printf("#include \"render/legend_font.h\"\n\n");
  std::printf("const int kLegendFontEm = 24, kLegendFontHeight = %d, kLegendFontAscent = %d;\n\n", height, ascent);
  std::printf("const LegendGlyph kLegendGlyphs[95] = {\n%s};\n\n", glyphs.c_str());
  std::printf("const char* const kLegendGlyphPixels =\n");
  for (std::size_t i = 0; i < pixels.size(); i += 100) std::printf("    \"%s\"\n", pixels.substr(i, 100).c_str());
  std::printf("    ;\n");
}

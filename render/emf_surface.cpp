#include "render/emf_surface.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <uemf.h>

#include "render/picture_legend.h"

namespace {
// Reference device: a screen of 1920 x 1080 pixels, 512 x 288 mm (3.75 pixels per mm both ways).
constexpr int kDeviceWidth = 1920, kDeviceHeight = 1080;
constexpr int kDeviceWidthMm = 512, kDeviceHeightMm = 288;
// Grow the record buffer in large steps: a million atoms make some 30 MB.
constexpr std::uint32_t kInitialSize = 1 << 16, kChunkSize = 1 << 22;

U_COLORREF colourRef(Colour c) { return colorref3_set(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Hundredths of a millimetre to reference-device pixels, rounded.
int32_t toDevicePixels(int hiMetric, int pixels, int millimetres) {
  return static_cast<int32_t>((static_cast<long long>(hiMetric) * pixels + millimetres * 50LL) / (millimetres * 100LL));
}
}  // namespace

struct EmfSurface::Tracks {
  EMFTRACK* et = nullptr;
  EMFHANDLES* eht = nullptr;
  std::vector<std::uint32_t> objects;  // every pen and brush created
};

EmfSurface::EmfSurface(SurfaceRect frame, const std::u16string& description)
    : tracks_(std::make_unique<Tracks>()),
      wantedPen_(U_BLACK_PEN),
      wantedBrush_(U_WHITE_BRUSH),
      selectedPen_(U_BLACK_PEN),
      selectedBrush_(U_WHITE_BRUSH) {
  Tracks& t = *tracks_;
  // libUEMF writes the finished metafile to a file it opens itself. It gets /dev/null,
  // and the bytes are taken from its buffer, so that the caller decides where they go
  // (a temporary file renamed over the target, or the clipboard).
  if (emf_start("/dev/null", kInitialSize, kChunkSize, &t.et) != 0 || t.et == nullptr) {
    t.et = nullptr;
    failed_ = true;
    return;
  }
  if (emf_htable_create(128, 128, &t.eht) != 0) {
    failed_ = true;
    return;
  }
  const U_RECTL frameRect{frame.left, frame.top, frame.right, frame.bottom};
  const U_RECTL bounds{toDevicePixels(frame.left, kDeviceWidth, kDeviceWidthMm),
                       toDevicePixels(frame.top, kDeviceHeight, kDeviceHeightMm),
                       toDevicePixels(frame.right, kDeviceWidth, kDeviceWidthMm),
                       toDevicePixels(frame.bottom, kDeviceHeight, kDeviceHeightMm)};
  std::vector<std::uint16_t> text(description.begin(), description.end());
  append(U_EMRHEADER_set(bounds, frameRect, nullptr, static_cast<U_CBSTR>(text.size()), text.data(),
                         sizel_set(kDeviceWidth, kDeviceHeight), sizel_set(kDeviceWidthMm, kDeviceHeightMm), 0));
}

EmfSurface::~EmfSurface() {
  Tracks& t = *tracks_;
  if (t.et != nullptr) {
    if (t.et->fp != nullptr) {
      std::fclose(t.et->fp);
      t.et->fp = nullptr;
    }
    emf_free(&t.et);
  }
  if (t.eht != nullptr) emf_htable_free(&t.eht);
}

bool EmfSurface::append(char* record) {
  // The record is copied into the metafile, so it is freed here whatever happens.
  const bool added = !failed_ && record != nullptr &&
                     emf_append(reinterpret_cast<U_ENHMETARECORD*>(record), tracks_->et, U_REC_KEEP) == 0;
  std::free(record);
  if (!added) failed_ = true;
  return added;
}

std::optional<std::string_view> EmfSurface::finish() {
  if (finished_ || failed_) return std::nullopt;
  finished_ = true;
  Tracks& t = *tracks_;
  // Stock objects back in, then every object released, as the platform expects
  // of a metafile before its end.
  if (selectedPen_ != static_cast<SurfaceObject>(U_BLACK_PEN)) append(U_EMRSELECTOBJECT_set(U_BLACK_PEN));
  if (selectedBrush_ != static_cast<SurfaceObject>(U_WHITE_BRUSH)) append(U_EMRSELECTOBJECT_set(U_WHITE_BRUSH));
  for (std::uint32_t object : t.objects) append(deleteobject_set(&object, t.eht));
  append(U_EMREOF_set(0, nullptr, t.et));
  if (failed_) return std::nullopt;
  // emf_finish puts the size, record and handle counts into the header in the buffer.
  if (emf_finish(t.et, t.eht) != 0) return std::nullopt;
  t.et->fp = nullptr;  // emf_finish closed it without saying so
  return std::string_view(t.et->buf, t.et->used);
}

SurfaceObject EmfSurface::createSolidPen(int width, Colour colour) {
  if (failed_) return 0;
  const std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(width)) << 32) | colour;
  if (const auto found = pens_.find(key); found != pens_.end()) return found->second;
  std::uint32_t handle = 0;
  if (!append(createpen_set(&handle, tracks_->eht, logpen_set(U_PS_SOLID, point32_set(width, 0), colourRef(colour)))))
    return 0;
  tracks_->objects.push_back(handle);
  return pens_[key] = handle;
}

SurfaceObject EmfSurface::createSolidBrush(Colour colour) {
  if (failed_) return 0;
  if (const auto found = brushes_.find(colour); found != brushes_.end()) return found->second;
  std::uint32_t handle = 0;
  if (!append(createbrushindirect_set(&handle, tracks_->eht, logbrush_set(U_BS_SOLID, colourRef(colour), 0)))) return 0;
  tracks_->objects.push_back(handle);
  return brushes_[colour] = handle;
}

SurfaceObject EmfSurface::selectPen(SurfaceObject pen) {
  const SurfaceObject old = wantedPen_;
  wantedPen_ = pen;
  return old;
}

SurfaceObject EmfSurface::selectBrush(SurfaceObject brush) {
  const SurfaceObject old = wantedBrush_;
  wantedBrush_ = brush;
  return old;
}

// Pens and brushes live until finish(): a later figure of the same colour reuses them.
void EmfSurface::deletePen(SurfaceObject) {}
void EmfSurface::deleteBrush(SurfaceObject) {}

void EmfSurface::selectWanted(bool brushToo) {
  if (wantedPen_ != selectedPen_ && append(U_EMRSELECTOBJECT_set(static_cast<std::uint32_t>(wantedPen_))))
    selectedPen_ = wantedPen_;
  if (brushToo && wantedBrush_ != selectedBrush_ &&
      append(U_EMRSELECTOBJECT_set(static_cast<std::uint32_t>(wantedBrush_))))
    selectedBrush_ = wantedBrush_;
}

void EmfSurface::rectangle(int left, int top, int right, int bottom) {
  if (failed_) return;
  selectWanted(true);
  append(U_EMRRECTANGLE_set(U_RECTL{left, top, right, bottom}));
}

void EmfSurface::ellipse(int left, int top, int right, int bottom) {
  if (failed_) return;
  selectWanted(true);
  append(U_EMRELLIPSE_set(U_RECTL{left, top, right, bottom}));
}

void EmfSurface::moveTo(int x, int y) {
  if (failed_) return;
  append(U_EMRMOVETOEX_set(point32_set(x, y)));
}

void EmfSurface::lineTo(int x, int y) {
  if (failed_) return;
  selectWanted(false);
  append(U_EMRLINETO_set(point32_set(x, y)));
}

void EmfSurface::text(int x, int y, int height, Colour colour, TextAnchor anchor, std::string_view text) {
  if (failed_ || height <= 0 || text.empty()) return;
  std::uint16_t face[U_LF_FACESIZE] = {};
  const char* name = "Arial";
  for (std::size_t i = 0; name[i] != '\0'; ++i) face[i] = static_cast<std::uint16_t>(name[i]);
  const U_LOGFONT font = logfont_set(-height, 0, 0, 0, U_FW_NORMAL, 0, 0, 0, U_ANSI_CHARSET, U_OUT_DEFAULT_PRECIS,
                                     U_CLIP_DEFAULT_PRECIS, U_DEFAULT_QUALITY, U_DEFAULT_PITCH | U_FF_SWISS, face);
  std::uint32_t handle = 0;
  if (!append(extcreatefontindirectw_set(&handle, tracks_->eht, reinterpret_cast<const char*>(&font), nullptr))) return;
  tracks_->objects.push_back(handle);
  append(U_EMRSELECTOBJECT_set(handle));
  append(U_EMRSETTEXTCOLOR_set(colourRef(colour)));
  append(U_EMRSETBKMODE_set(U_TRANSPARENT));
  append(U_EMRSETTEXTALIGN_set(U_TA_BASELINE | (anchor == TextAnchor::End ? U_TA_RIGHT : U_TA_LEFT)));
  // Printable ASCII is its own UTF-16; the advances are Helvetica's, which Arial shares.
  std::vector<std::uint16_t> units(text.begin(), text.end());
  std::vector<std::uint32_t> advances;
  for (const char c : text)
    advances.push_back(static_cast<std::uint32_t>(std::lround(helveticaWidth(std::string_view(&c, 1)) * height)));
  char* record = emrtext_set(point32_set(x, y), static_cast<U_NUM_STR>(units.size()), 2, units.data(), U_ETO_NONE,
                             U_RECTL{0, 0, -1, -1}, advances.data());
  if (record == nullptr) {
    failed_ = true;
    return;
  }
  append(
      U_EMREXTTEXTOUTW_set(U_RECTL{0, 0, -1, -1}, U_GM_COMPATIBLE, 1.0f, 1.0f, reinterpret_cast<PU_EMRTEXT>(record)));
  std::free(record);
  append(U_EMRSELECTOBJECT_set(U_DEVICE_DEFAULT_FONT));  // the font may then be released
}

MappingMode EmfSurface::setMappingMode(MappingMode mode) {
  const MappingMode old = mode_;
  mode_ = mode;
  if (!failed_) append(U_EMRSETMAPMODE_set(static_cast<std::uint32_t>(mode)));
  return old;
}

#include "platform/key_locks.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace {

// The keyboard's indicator bit of a lock, by the indicator's name; -1 when it has none.
int indicatorBit(Display* display, const char* name) {
  int index = -1;
  Bool on = False;
  const Atom atom = XInternAtom(display, name, True);
  if (atom == None || !XkbGetNamedIndicator(display, atom, &index, &on, nullptr, nullptr)) return -1;
  return index;
}

}  // namespace

std::optional<KeyLocks> readKeyLocks() {
  const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  Display* display = x11 ? x11->display() : nullptr;
  if (display == nullptr) return std::nullopt;
  // The indicators' places in the keymap stay; only their state is asked each time.
  static const int caps = indicatorBit(display, "Caps Lock");
  static const int num = indicatorBit(display, "Num Lock");
  static const int scroll = indicatorBit(display, "Scroll Lock");
  unsigned int state = 0;
  if (XkbGetIndicatorState(display, XkbUseCoreKbd, &state) != Success) return std::nullopt;
  auto on = [state](int bit) { return bit >= 0 && bit < 32 && ((state >> bit) & 1u) != 0; };
  return KeyLocks{on(caps), on(num), on(scroll)};
}

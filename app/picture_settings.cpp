/*
 * Keeps one settings object, made at the first call and shared by reference.
 */
#include "app/picture_settings.h"

PictureSettings& pictureSettings() {
  static PictureSettings settings;
  return settings;
}

/*
 * Returns views into the caller's path, whose characters must outlive them.
 */
#include "io/file_name.h"

std::string_view fileNameOf(std::string_view path, PathSeparators separators) {
  const auto slash = path.find_last_of(separators == PathSeparators::Slash ? "/" : "/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view extensionOf(std::string_view path, PathSeparators separators) {
  const std::string_view name = fileNameOf(path, separators);
  // Searching the name alone ignores dots in folders: "a.b/c" has no extension, while ".rc" gives
  // "rc".
  const auto dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
}

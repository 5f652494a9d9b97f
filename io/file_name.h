#pragma once
// The parts of a file name: the name without its folders, and its extension.

#include <string_view>

/// Which characters end a folder in a path.
enum class PathSeparators {
  Slash,             ///< "/" only: a path of this system, where "\" may be part of a name
  SlashOrBackslash,  ///< "/" and "\": a name as a user may write it on either kind of system
};

/// The text after the last separator; the whole path when it has none.
std::string_view fileNameOf(std::string_view path, PathSeparators separators);

/// The text after the last "." of fileNameOf(path, separators); empty when there is none.
std::string_view extensionOf(std::string_view path, PathSeparators separators);

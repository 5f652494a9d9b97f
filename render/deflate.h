#pragma once
// zlib streams (RFC 1950) for the PDF content and PNG image data, and gzip files
// (RFC 1952) for compressed SVG.

#include <optional>
#include <string>
#include <string_view>

/// The zlib stream of bytes at the given level (1 fastest .. 9 smallest); nothing when
/// zlib fails (out of memory).
std::optional<std::string> deflateBytes(std::string_view bytes, int level);

/// The gzip file of bytes at the given level; nothing when zlib fails.
std::optional<std::string> gzipBytes(std::string_view bytes, int level);

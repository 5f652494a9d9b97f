#pragma once
// zlib streams (RFC 1950) for the PDF content and PNG image data.

#include <optional>
#include <string>
#include <string_view>

/// The zlib stream of bytes at the given level (1 fastest .. 9 smallest); nothing when
/// zlib fails (out of memory).
std::optional<std::string> deflateBytes(std::string_view bytes, int level);

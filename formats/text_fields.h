#pragma once
// Fields and numbers of the text formats. Every number is checked whole: "0.05.44",
// "1e", "nan", "inf" and values beyond a double are refused, never half-read.
// Number text is that of the native atom file (model/number_text.h): optional sign,
// digits with an optional point and fraction, optional exponent (e, E, d or D).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// True when c separates fields (blank or tab).
inline bool isFieldSeparator(char c) { return c == ' ' || c == '\t'; }

/// Splits line at blanks and tabs into its fields (fields is cleared first).
void splitFields(std::string_view line, std::vector<std::string_view>& fields);
/// Counts the fields of line.
std::size_t countFields(std::string_view line);
/// line without leading and trailing blanks and tabs.
std::string_view trimBlanks(std::string_view line);
inline bool isBlankLine(std::string_view line) { return trimBlanks(line).empty(); }

/// The whole of text as a finite number.
bool parseReal(std::string_view text, double& value);
/// The whole of text as a decimal integer with optional sign, within long long.
bool parseInteger(std::string_view text, long long& value);
/// The whole of text as a count: decimal digits (optional "+"), at most 10^12.
bool parseCount(std::string_view text, std::uint64_t& value);

/// text quoted for a message: at most 24 characters, control bytes shown as "?".
std::string quotedField(std::string_view text);

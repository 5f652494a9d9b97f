#pragma once
// Readers of integer and number text, shared by the atom data file, the parameter
// file and the dialogs. Plain decimal only, "." as the point, whatever the locale.

/// Integer text: leading white space, optional sign, the decimal digits up to the
/// first other character; no digits give 0. Values beyond int saturate at INT_MIN/INT_MAX.
int readIntText(const char* text);

/// Number text: leading white space, optional sign, digits with an optional "." and
/// fraction (".5" counts), optional exponent (e, E, d or D, optional sign, at least one
/// digit). Converted to the nearest double; too large gives +-infinity. "inf", "nan" and
/// "0x.." are not numbers. Text without a number gives 0 and *end = text.
/// end (if given) receives the first character not used.
double readNumberText(const char* text, const char** end = nullptr);

#pragma once
// Locale-independent number text for the export writers: what C's "%.Nf" and "%d"
// give in the "C" locale, without the locale-dependent printf family.

#include <string>

/// Appends value with the given number of decimals ("%.2f" for decimals = 2).
void appendFixed(std::string& out, double value, int decimals);

/// Appends an int in plain decimal ("%d").
void appendInt(std::string& out, int value);

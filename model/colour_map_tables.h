#pragma once
// The colour maps' tables: 256 entries of RGB each, written as 1536 hexadecimal digits
// (two per component, from 0 to 255 in value order).

extern const char* const kViridis;
extern const char* const kPlasma;
extern const char* const kCoolwarm;
extern const char* const kRainbow;

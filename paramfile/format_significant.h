#pragma once
// Text of a double with n significant digits, as the parameter file and dialogs write it.

#include <string>

/// Fixed form ("2.5", "100.", "25000") or exponent form ("5.e-002") with n significant
/// digits, rounded half up on the 17-digit expansion; "0." for zero. n is taken in 1..40.
/// Non-finite values give "inf", "-inf" or "nan".
std::string formatSignificant(double value, int n);

// Decimal digit strings for the number formatters, rounded as a decimal reader expects:
// halves away from zero, decided on exactly printed digits.
#pragma once

#include <cstddef>
#include <string>

namespace quorlet {

// Adds one unit in the last place of a decimal digit string; true when the carry ran off its
// front ("999" -> "000"), leaving the caller to decide whether the number grows a digit.
bool IncrementDigits(std::string& digits);

// d0.d1d2... x 10^exponent, the digits held as one string "d0d1d2...".
struct TDecimalDigits {
    std::string digits;
    int exponent = 0;
};

// A finite, non-negative value printed exactly rounded to `precision` digits after the first.
TDecimalDigits ScientificDigits(long double value, int precision);

// Keeps the first `keep` digits, rounding half up on the digit after them; a carry off the
// front gives "100..." one decade higher. A number with no more than `keep` (>= 1) digits is left
// as is.
void RoundToDigits(TDecimalDigits& number, std::size_t keep);

} // namespace quorlet

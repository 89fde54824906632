/*
 * Turns a long double into decimal digits and rounds them half away from zero. ScientificDigits
 * prints exact scientific digits with std::to_chars. RoundToDigits cuts them, using
 * IncrementDigits for the carry.
 */
#include "stats/decimaltext.h"

#include <charconv>
#include <cstdlib>

namespace quorlet {

bool IncrementDigits(std::string& digits) {
    // The carry runs from the last digit: "129" becomes "130" and returns false.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    return true;
}

TDecimalDigits ScientificDigits(long double value, int precision) {
    char buffer[128];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, precision);
    const std::string text(buffer, result.ptr);
    const std::size_t e = text.find('e');
    TDecimalDigits number;
    // "1.2345e+03" yields digits "12345" and exponent 3.
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.') number.digits += text[i];
    number.exponent = std::atoi(text.c_str() + e + 1);
    return number;
}

void RoundToDigits(TDecimalDigits& number, std::size_t keep) {
    std::string& digits = number.digits;
    if (keep >= digits.size()) return;
    // Only the first dropped digit decides: "12345" kept to 4 gives "1235", and "99996" becomes
    // "1000" one decade up.
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up && IncrementDigits(digits)) {
        digits.front() = '1';
        ++number.exponent;
    }
}

} // namespace quorlet

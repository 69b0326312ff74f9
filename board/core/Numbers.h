#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace board {

// Round half to even, as every float-to-integer conversion of both programs does.
double roundHalfEven(double value);

// The 16-bit integer nearest to `value` (half to even), or nothing when it does not fit.
std::optional<std::int16_t> fitInt16(double value);

// As fitInt16, but a value that does not fit raises a RuntimeError naming `what`.
std::int16_t toInt16(double value, std::string_view what = "число");

// Shortest plain decimal text that reads back as the same number, without an exponent:
// 70 -> "70", 70.5 -> "70.5", 100000 -> "100000".
std::string shortestText(float value);

// The same, as the windows show it.
QString numberText(float value);
QString numberText(int value);

// Parses a decimal number ("12", "-3", "70.5", "+1e2"). Nothing for anything else, including
// infinities and NaN. For singles, `overflow` is set when the number is too large for a float.
std::optional<double> parseDecimal(std::string_view text);
std::optional<float> parseSingle(std::string_view text, bool& overflow);

}  // namespace board

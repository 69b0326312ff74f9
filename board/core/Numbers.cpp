#include "board/core/Numbers.h"

#include <array>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <type_traits>

#include "board/core/Errors.h"

namespace board {

double roundHalfEven(double value) {
    // nearbyint rounds in the current mode, which is round-to-nearest-even by default.
    return std::nearbyint(value);
}

std::optional<std::int16_t> fitInt16(double value) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    const double rounded = roundHalfEven(value);
    if (rounded < std::numeric_limits<std::int16_t>::min() ||
        rounded > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(rounded);
}

std::int16_t toInt16(double value, std::string_view what) {
    if (const auto fitted = fitInt16(value)) {
        return *fitted;
    }
    std::ostringstream message;
    message << what << ' ' << shortestText(static_cast<float>(value))
            << " не умещается в 16 бит (от -32768 до 32767)";
    throw RuntimeError(message.str());
}

std::string shortestText(float value) {
    // Plain digits, never an exponent: the files' number lines hold digits only, and so does
    // every number the windows show. The largest single has 39 digits before the point.
    std::array<char, 128> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed);
    std::string text(buffer.data(), result.ptr);
    if (text == "-0") {
        text = "0";
    }
    return text;
}

QString numberText(float value) {
    return QString::fromStdString(shortestText(value));
}

QString numberText(int value) {
    return QString::number(value);
}

namespace {
// from_chars takes neither a leading '+' nor only digits: it also reads "inf" and "nan",
// which are not decimal numbers.
std::optional<std::string_view> decimalBody(std::string_view text, bool& negative) {
    negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    const char first = text.front();
    if (!(first >= '0' && first <= '9') && first != '.') {
        return std::nullopt;
    }
    return text;
}

// from_chars leaves the value alone when it is out of range. The C library, read in the C
// locale so that the point is always '.', tells a magnitude too large for the type (an
// infinity) from one too small to be told from zero.
template <typename T>
bool tooLarge(std::string_view body) {
    static const locale_t plain = newlocale(LC_ALL_MASK, "C", locale_t{});
    const std::string text(body);
    if constexpr (std::is_same_v<T, float>) {
        return std::isinf(strtof_l(text.c_str(), nullptr, plain));
    } else {
        return std::isinf(strtod_l(text.c_str(), nullptr, plain));
    }
}

template <typename T>
std::optional<T> parseWith(std::string_view text, bool& overflow) {
    overflow = false;
    bool negative = false;
    const auto body = decimalBody(text, negative);
    if (!body) {
        return std::nullopt;
    }
    T value{};
    const char* end = body->data() + body->size();
    const auto result = std::from_chars(body->data(), end, value, std::chars_format::general);
    if (result.ptr != end) {
        return std::nullopt;
    }
    if (result.ec == std::errc::result_out_of_range) {
        // Too small a magnitude rounds to zero; too large does not fit.
        if (tooLarge<T>(*body)) {
            overflow = true;
            return std::nullopt;
        }
        value = T{0};
    } else if (result.ec != std::errc{}) {
        return std::nullopt;
    }
    return negative ? -value : value;
}
}  // namespace

std::optional<double> parseDecimal(std::string_view text) {
    bool overflow = false;
    const auto value = parseWith<double>(text, overflow);
    if (overflow) {
        return std::numeric_limits<double>::infinity();
    }
    return value;
}

std::optional<float> parseSingle(std::string_view text, bool& overflow) {
    return parseWith<float>(text, overflow);
}

}  // namespace board

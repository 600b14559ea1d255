#include "platform/runtime/conv.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/runtime/error.h"

namespace rt {
namespace {

bool IsValBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Reads the text from i on, skipping the blanks that Val ignores anywhere in a number.
struct ValCursor {
    std::string_view text;
    std::size_t i = 0;

    void SkipBlanks() {
        while (i < text.size() && IsValBlank(text[i])) ++i;
    }
    // The next character that is not a blank, or 0 at the end.
    char Peek() {
        SkipBlanks();
        return i < text.size() ? text[i] : '\0';
    }
    void Next() { ++i; }
};

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 99;
}

// "&H" and "&O" numbers: a 16-bit Integer when the value fits in 16 bits, else a 32-bit Long,
// both taken as signed; more than 32 bits overflows.
double RadixNumber(ValCursor& cur, int radix) {
    std::uint64_t value = 0;
    for (;;) {
        int d = DigitValue(cur.Peek());
        if (d >= radix) break;
        value = value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(d);
        if (value > 0xFFFFFFFFull) Raise(6);
        cur.Next();
    }
    if (value <= 0xFFFF)
        return static_cast<double>(static_cast<std::int16_t>(static_cast<std::uint16_t>(value)));
    return static_cast<double>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

// Trims trailing zeros of a fraction ("1.2500" -> "1.25", "3.000" -> "3").
void TrimFraction(std::string& digits) {
    if (digits.find('.') == std::string::npos) return;
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (!digits.empty() && digits.back() == '.') digits.pop_back();
}

// The run-time's text of a number with the given number of significant digits: plain notation
// unless the number reaches 10^digits or its plain form would need more than `digits` places
// after the point; then mantissa and "E+nn" / "E-nn".
std::string NumberText(double x, int digits) {
    if (std::isnan(x)) return "NaN";
    if (std::isinf(x)) return x < 0 ? "-1.#INF" : "1.#INF";
    if (x == 0) return "0";
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*E", digits - 1, x);
    std::string s = buf;
    std::size_t e = s.find('E');
    int exponent = std::stoi(s.substr(e + 1));
    std::string mantissa = s.substr(0, e);
    TrimFraction(mantissa);
    int significant = 0;
    for (char c : mantissa) significant += (c >= '0' && c <= '9') ? 1 : 0;
    std::string out;
    if (exponent >= digits || (exponent < 0 && -exponent - 1 + significant > digits)) {
        char ebuf[16];
        std::snprintf(ebuf, sizeof ebuf, "E%c%02d", exponent < 0 ? '-' : '+',
                      exponent < 0 ? -exponent : exponent);
        out = mantissa + ebuf;
    } else {
        int decimals = digits - 1 - exponent;
        std::snprintf(buf, sizeof buf, "%.*f", decimals < 0 ? 0 : decimals, x);
        out = buf;
        TrimFraction(out);
    }
    if (out == "-0") out = "0";
    return out;
}

}  // namespace

double Val(std::string_view text) {
    ValCursor cur{text};
    if (cur.Peek() == '&') {
        cur.Next();
        char kind = cur.Peek();
        if (kind == 'H' || kind == 'h') {
            cur.Next();
            return RadixNumber(cur, 16);
        }
        if (kind == 'O' || kind == 'o') {
            cur.Next();
            return RadixNumber(cur, 8);
        }
        return 0;
    }

    // Gather the number's characters without blanks, then convert them in one go.
    std::string number;
    char c = cur.Peek();
    if (c == '+' || c == '-') {
        if (c == '-') number += '-';
        cur.Next();
    }
    bool anyDigit = false;
    while ((c = cur.Peek()) >= '0' && c <= '9') {
        number += c;
        anyDigit = true;
        cur.Next();
    }
    if (cur.Peek() == '.') {
        number += '.';
        cur.Next();
        while ((c = cur.Peek()) >= '0' && c <= '9') {
            number += c;
            anyDigit = true;
            cur.Next();
        }
    }
    if (!anyDigit) return 0;
    c = cur.Peek();
    if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
        // The exponent counts only when digits follow it (after an optional sign).
        ValCursor look = cur;
        look.Next();
        std::string exponent = "e";
        char s = look.Peek();
        if (s == '+' || s == '-') {
            exponent += s;
            look.Next();
        }
        bool expDigit = false;
        while ((s = look.Peek()) >= '0' && s <= '9') {
            exponent += s;
            expDigit = true;
            look.Next();
        }
        if (expDigit) number += exponent;
    }

    double value = 0;
    const char* first = number.data();
    const char* last = number.data() + number.size();
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec == std::errc::result_out_of_range) {
        // Too small rounds to zero; too large overflows as the run-time's Val does.
        std::string_view mantissa(first, last - first);
        std::size_t e = mantissa.find('e');
        if (e != std::string_view::npos && mantissa.find('-', e) != std::string_view::npos) return 0;
        Raise(6);
    }
    if (ec != std::errc() || ptr != last) return 0;
    if (std::isinf(value)) Raise(6);
    return value;
}

long long RoundEven(double x) {
    // The default rounding mode rounds halves to even.
    double r = std::nearbyint(x);
    if (!(r >= -9223372036854775808.0 && r < 9223372036854775808.0)) Raise(6);
    return static_cast<long long>(r);
}

std::string NumText(double x) { return NumberText(x, 15); }

std::string SingleText(float x) { return NumberText(static_cast<double>(x), 7); }

}  // namespace rt

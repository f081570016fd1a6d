/*
 * Reads the number at the start of a text, for narrow and UTF-16 text through the same two
 * templates, one for doubles and one for 64-bit integers. Both step over white space and a sign,
 * then stop at the first character that does not fit. The public functions are thin wrappers that
 * turn a null pointer into 0 and clamp to int where the result is narrower.
 */
#include "platform/base/Numbers.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace
{

template <class Char>
bool IsSpace(Char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

template <class Char>
bool IsDigit(Char c)
{
    return c >= '0' && c <= '9';
}

template <class Char>
char AsciiLower(Char c)
{
    if (c >= 'A' && c <= 'Z')
        return static_cast<char>(c - 'A' + 'a');
    // Non-ASCII becomes 0 because a plain cast would cut U+0169 down to 0x69 and match it as "i".
    return (c > 0 && c < 0x80) ? static_cast<char>(c) : '\0';
}

template <class Char>
bool StartsWithNoCase(std::basic_string_view<Char> text, std::size_t at, std::string_view word)
{
    // Needs at <= text.size(), or the unsigned subtraction wraps; SkipSpaceAndSign keeps to that.
    if (text.size() - at < word.size())
        return false;
    for (std::size_t k = 0; k < word.size(); ++k)
        if (AsciiLower(text[at + k]) != word[k])
            return false;
    return true;
}

// Steps over leading white space and one sign; true for a minus.
template <class Char>
bool SkipSpaceAndSign(std::basic_string_view<Char> t, std::size_t& i)
{
    while (i < t.size() && IsSpace(t[i]))
        ++i;
    if (i >= t.size() || (t[i] != '+' && t[i] != '-'))
        return false;
    return t[i++] == '-';
}

template <class Char>
double ReadDoubleImpl(std::basic_string_view<Char> t)
{
    std::size_t i = 0;
    const bool negative = SkipSpaceAndSign(t, i);
    if (StartsWithNoCase(t, i, "inf"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (StartsWithNoCase(t, i, "nan"))
        return negative ? -std::numeric_limits<double>::quiet_NaN()
                        : std::numeric_limits<double>::quiet_NaN();

    // Collects only what from_chars accepts: the sign is already off, since it takes no leading
    // plus.
    std::string number;
    std::size_t digits = 0;
    long long leadingExponent = 0; // decimal position of the first significant digit, for range errors
    bool significant = false;
    for (; i < t.size() && IsDigit(t[i]); ++i, ++digits)
    {
        number.push_back(static_cast<char>(t[i]));
        significant = significant || t[i] != '0';
        if (significant)
            ++leadingExponent;
    }
    if (i < t.size() && t[i] == '.')
    {
        number.push_back('.');
        for (++i; i < t.size() && IsDigit(t[i]); ++i, ++digits)
        {
            number.push_back(static_cast<char>(t[i]));
            // Zeros between the point and the first significant digit lower the position: "123"
            // ends at 3, "0.05" at -1.
            if (!significant && t[i] == '0')
                --leadingExponent;
            significant = significant || t[i] != '0';
        }
    }
    if (digits == 0)
        return 0.0;
    // The exponent joins the number only when a digit follows, so "1e" and "1e+" both read as 1.
    if (i + 1 < t.size() && (t[i] == 'e' || t[i] == 'E'))
    {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (t[j] == '+' || t[j] == '-')
            exponent.push_back(static_cast<char>(t[j++]));
        if (j < t.size() && IsDigit(t[j]))
        {
            long long e = 0;
            for (; j < t.size() && IsDigit(t[j]); ++j)
            {
                exponent.push_back(static_cast<char>(t[j]));
                // The cap keeps a long run of exponent digits from overflowing e; 1000000000 is
                // already far outside a double's range.
                e = std::min<long long>(e * 10 + (t[j] - '0'), 1000000000);
            }
            number += exponent;
            leadingExponent += exponent[1] == '-' ? -e : e;
        }
    }
    double value = 0.0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)ptr;
    // from_chars reports too large and too small alike and leaves value unset, so the decimal
    // position decides: "1e400" has 401 and gives infinity, "1e-400" has -399 and gives 0.
    if (ec == std::errc::result_out_of_range)
        value = (significant && leadingExponent > 0) ? std::numeric_limits<double>::infinity() : 0.0;
    return negative ? -value : value;
}

template <class Char>
long long ReadInt64Impl(std::basic_string_view<Char> t)
{
    std::size_t i = 0;
    const bool negative = SkipSpaceAndSign(t, i);
    // Accumulate the magnitude as a negative number, which holds LLONG_MIN.
    long long value = 0;
    bool overflow = false;
    for (; i < t.size() && IsDigit(t[i]); ++i)
    {
        const int d = t[i] - '0';
        // Tests before multiplying, as signed overflow is undefined. With value at
        // -922337203685477580 a next digit 8 still fits and gives LLONG_MIN, while 9 sets
        // overflow.
        if (value < (LLONG_MIN + d) / 10)
            overflow = true;
        else
            value = value * 10 - d;
    }
    if (overflow)
        return negative ? LLONG_MIN : LLONG_MAX;
    if (negative)
        return value;
    // LLONG_MIN has no positive counterpart, so 9223372036854775808 without a minus is clamped
    // here.
    return value == LLONG_MIN ? LLONG_MAX : -value;
}

int ToInt(long long v)
{
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

std::u16string_view ViewOf(const char16_t* text)
{
    return text ? std::u16string_view(text) : std::u16string_view();
}

} // namespace

namespace platform
{

double ReadDouble(std::u16string_view text)
{
    return ReadDoubleImpl(text);
}

double ReadDouble(std::string_view text)
{
    return ReadDoubleImpl(text);
}

long long ReadInt64(std::u16string_view text)
{
    return ReadInt64Impl(text);
}

long long ReadInt64(std::string_view text)
{
    return ReadInt64Impl(text);
}

double atof(const char* text)
{
    return text ? ReadDouble(std::string_view(text)) : 0.0;
}

int atoi(const char* text)
{
    return text ? ToInt(ReadInt64(std::string_view(text))) : 0;
}

long long atoi64(const char* text)
{
    return text ? ReadInt64(std::string_view(text)) : 0;
}

} // namespace platform

double _wtof(const char16_t* text)
{
    return platform::ReadDouble(ViewOf(text));
}

double _wtof(const CString& text)
{
    return platform::ReadDouble(text.View());
}

int _wtoi(const char16_t* text)
{
    return ToInt(platform::ReadInt64(ViewOf(text)));
}

int _wtoi(const CString& text)
{
    return ToInt(platform::ReadInt64(text.View()));
}

long long _wtoi64(const char16_t* text)
{
    return platform::ReadInt64(ViewOf(text));
}

long long _wtoi64(const CString& text)
{
    return platform::ReadInt64(text.View());
}

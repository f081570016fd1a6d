/*
 * Implements a UTF-16 string class with conversion to and from UTF-8, and a printf-style formatter
 * that follows Windows size rules. FormatArgs walks the format text, ReadConversion parses each
 * conversion, and a Format function turns one tagged argument into text that Pad or PadWide fits
 * to the width. Because arguments carry their kind, a mismatch with the format is converted
 * instead of misread. The string methods work on UTF-16 units, treat null text as empty and clamp
 * or refuse indexes that are out of range.
 */
#include "platform/base/String.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <system_error>
#include <vector>

namespace
{

constexpr char16_t kReplacement = 0xFFFD;

// The range from tab to carriage return also takes in line feed, vertical tab and form feed. Other
// Unicode spaces, such as U+00A0, do not count and survive Trim.
bool IsSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// Letters outside A to Z pass through unchanged, so MakeLower and CompareNoCase treat accented
// capitals and small letters as different.
char16_t AsciiLower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

char16_t AsciiUpper(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - (u'a' - u'A')) : c;
}

// Building a view from a null pointer is undefined, so null becomes an empty view here. The string
// methods rely on this to accept null arguments.
std::u16string_view ViewOf(const char16_t* text)
{
    return text ? std::u16string_view(text) : std::u16string_view();
}

void AppendCodePoint(std::u16string& out, char32_t cp)
{
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
    {
        out.push_back(kReplacement);
        return;
    }
    if (cp < 0x10000)
    {
        out.push_back(static_cast<char16_t>(cp));
        return;
    }
    // Splits a code point above U+FFFF into a surrogate pair. U+1F600 leaves 0xF600 after the
    // subtraction; its upper ten bits give 0xD83D and its lower ten 0xDE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
}

// Decodes UTF-8 without ever failing: a malformed sequence becomes U+FFFD and decoding goes on
// after it.
void AppendUtf8(std::u16string& out, std::string_view in)
{
    std::size_t i = 0;
    while (i < in.size())
    {
        const auto b0 = static_cast<unsigned char>(in[i]);
        int extra = 0;
        char32_t cp = 0;
        // The smallest code point that needs this many bytes. Anything below it is an overlong
        // form, such as C0 80 for zero, and is rejected.
        char32_t minimum = 0;
        if (b0 < 0x80)
        {
            out.push_back(b0);
            ++i;
            continue;
        }
        if ((b0 & 0xE0) == 0xC0)
        {
            extra = 1;
            cp = b0 & 0x1F;
            minimum = 0x80;
        }
        else if ((b0 & 0xF0) == 0xE0)
        {
            extra = 2;
            cp = b0 & 0x0F;
            minimum = 0x800;
        }
        else if ((b0 & 0xF8) == 0xF0)
        {
            extra = 3;
            cp = b0 & 0x07;
            minimum = 0x10000;
        }
        else
        {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        for (; j < in.size() && j <= i + static_cast<std::size_t>(extra); ++j)
        {
            const auto b = static_cast<unsigned char>(in[j]);
            if ((b & 0xC0) != 0x80)
                break;
            cp = (cp << 6) | (b & 0x3F);
        }
        // A sequence that is cut short resumes at the byte that broke it, so no valid character is
        // swallowed: E2 82 41 gives U+FFFD and then "A".
        if (j != i + static_cast<std::size_t>(extra) + 1 || cp < minimum)
        {
            out.push_back(kReplacement);
            i = std::max(j, i + 1);
            continue;
        }
        AppendCodePoint(out, cp);
        i = j;
    }
}

// Writes one to four bytes without checking the value, so callers must replace lone surrogates
// first, as AppendUtf16AsUtf8 does. U+20AC takes the third branch and becomes E2 82 AC.
void AppendAsUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80)
    {
        out.push_back(static_cast<char>(cp));
    }
    else if (cp < 0x800)
    {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else if (cp < 0x10000)
    {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    else
    {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

int Clamp(int value, int low, int high)
{
    return std::min(std::max(value, low), high);
}

bool Contains(std::u16string_view set, char16_t c)
{
    return set.find(c) != std::u16string_view::npos;
}

// --- Format -----------------------------------------------------------------------------------

using platform::FormatArg;

enum class Size
{
    Default, // int and Windows long: 32 bits
    Short,
    Char,
    Wide // 64 bits
};

struct Conversion
{
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alternate = false;
    bool zero = false;
    int width = 0;
    // -1 means no precision was given, which differs from 0: "%.0f" drops the decimals while "%f"
    // prints six.
    int precision = -1;
    Size size = Size::Default;
    char16_t conversion = 0;
};

// Reads an argument of any kind as an integer. Doubles are cut toward zero and text gives 0.
long long SignedOf(const FormatArg& a)
{
    switch (a.kind)
    {
    case FormatArg::Kind::Signed:
    case FormatArg::Kind::Char:
        return a.i;
    case FormatArg::Kind::Unsigned:
        return static_cast<long long>(a.u);
    case FormatArg::Kind::Double:
        if (std::isnan(a.d))
            return 0;
        // Casting a double beyond the range of long long is undefined, so such values saturate.
        // The bound is 2 to the power 63, the first value that no longer fits.
        if (a.d >= 9.2233720368547758e18)
            return LLONG_MAX;
        if (a.d <= -9.2233720368547758e18)
            return LLONG_MIN;
        return static_cast<long long>(a.d);
    case FormatArg::Kind::Pointer:
        return static_cast<long long>(reinterpret_cast<std::uintptr_t>(a.p));
    case FormatArg::Kind::Wide:
    case FormatArg::Kind::Narrow:
        return 0;
    }
    return 0;
}

double DoubleOf(const FormatArg& a)
{
    switch (a.kind)
    {
    case FormatArg::Kind::Double:
        return a.d;
    case FormatArg::Kind::Unsigned:
        return static_cast<double>(a.u);
    case FormatArg::Kind::Signed:
    case FormatArg::Kind::Char:
        return static_cast<double>(a.i);
    case FormatArg::Kind::Pointer:
    case FormatArg::Kind::Wide:
    case FormatArg::Kind::Narrow:
        return 0.0;
    }
    return 0.0;
}

// The value cut to the width the size prefix names, as the C run-time reads its argument.
unsigned long long UnsignedBits(const FormatArg& a, Size size)
{
    // Masking gives the unsigned reading of a negative number: -1 prints as 4294967295 with "%u",
    // and 300 as 2c with "%hhx".
    const auto bits = static_cast<unsigned long long>(SignedOf(a));
    switch (size)
    {
    case Size::Char:
        return bits & 0xFFu;
    case Size::Short:
        return bits & 0xFFFFu;
    case Size::Default:
        return bits & 0xFFFFFFFFu;
    case Size::Wide:
        return bits;
    }
    return bits;
}

// Cuts to the named width and then restores the sign from the top bit that is left, so 200 prints
// as -56 with "%hhd".
long long SignedBits(const FormatArg& a, Size size)
{
    const unsigned long long bits = UnsignedBits(a, size);
    switch (size)
    {
    case Size::Char:
        return static_cast<signed char>(static_cast<unsigned char>(bits));
    case Size::Short:
        return static_cast<short>(static_cast<unsigned short>(bits));
    case Size::Default:
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    case Size::Wide:
        return static_cast<long long>(bits);
    }
    return static_cast<long long>(bits);
}

// Zeros go between prefix and body, so -42 at width 6 becomes "-00042", while spaces go before the
// prefix. Left alignment is tested first and therefore overrides the zero flag.
void Pad(std::u16string& out, const Conversion& conv, std::string_view prefix, std::string_view body,
         bool zeroAllowed)
{
    const int length = static_cast<int>(prefix.size() + body.size());
    const int fill = std::max(0, conv.width - length);
    if (conv.left)
    {
        out.append(prefix.begin(), prefix.end());
        out.append(body.begin(), body.end());
        out.append(static_cast<std::size_t>(fill), u' ');
        return;
    }
    if (conv.zero && zeroAllowed)
    {
        out.append(prefix.begin(), prefix.end());
        out.append(static_cast<std::size_t>(fill), u'0');
        out.append(body.begin(), body.end());
        return;
    }
    out.append(static_cast<std::size_t>(fill), u' ');
    out.append(prefix.begin(), prefix.end());
    out.append(body.begin(), body.end());
}

// Width counts UTF-16 units, so a character stored as a surrogate pair uses up two. The zero flag
// has no effect on text.
void PadWide(std::u16string& out, const Conversion& conv, std::u16string_view body)
{
    const int fill = std::max(0, conv.width - static_cast<int>(body.size()));
    if (!conv.left)
        out.append(static_cast<std::size_t>(fill), u' ');
    out.append(body);
    if (conv.left)
        out.append(static_cast<std::size_t>(fill), u' ');
}

void FormatInteger(std::u16string& out, const Conversion& conv, const FormatArg& a)
{
    // A 64-bit value needs at most 22 digits in octal, the longest base used, so to_chars cannot
    // run out of room and its error code can be dropped.
    char digits[72];
    bool negative = false;
    unsigned long long magnitude = 0;
    int base = 10;
    const char16_t c = conv.conversion;
    if (c == u'd' || c == u'i')
    {
        const long long v = SignedBits(a, conv.size);
        negative = v < 0;
        // Negated in unsigned arithmetic because LLONG_MIN has no positive counterpart as a signed
        // value; here it yields 9223372036854775808.
        magnitude = negative ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    }
    else
    {
        magnitude = UnsignedBits(a, conv.size);
        base = (c == u'o') ? 8 : (c == u'x' || c == u'X') ? 16 : 10;
    }
    auto [end, ec] = std::to_chars(digits, digits + sizeof(digits), magnitude, base);
    (void)ec;
    std::string body(digits, end);
    if (c == u'X')
        std::transform(body.begin(), body.end(), body.begin(),
                       [](char ch)
                       { return (ch >= 'a' && ch <= 'f') ? static_cast<char>(ch - 'a' + 'A') : ch; });
    // Precision is the least number of digits: 42 with "%.5d" gives "00042". Zero with precision 0
    // prints no digits.
    if (conv.precision >= 0)
    {
        if (conv.precision == 0 && magnitude == 0)
            body.clear();
        if (static_cast<int>(body.size()) < conv.precision)
            body.insert(0, static_cast<std::size_t>(conv.precision) - body.size(), '0');
    }
    std::string_view prefix;
    if (negative)
        prefix = "-";
    else if ((c == u'd' || c == u'i') && conv.plus)
        prefix = "+";
    else if ((c == u'd' || c == u'i') && conv.space)
        prefix = " ";
    // The alternate form marks nonzero values only: 255 with "%#x" gives "0xff" and 8 with "%#o"
    // gives "010". The octal zero goes into the body, so it is not doubled when the precision has
    // already added one.
    if (conv.alternate && magnitude != 0)
    {
        if (c == u'x')
            prefix = "0x";
        else if (c == u'X')
            prefix = "0X";
        else if (c == u'o' && (body.empty() || body[0] != '0'))
            body.insert(0, 1, '0');
    }
    // As in C, an explicit precision switches zero padding off.
    Pad(out, conv, prefix, body, conv.precision < 0);
}

void FormatFloat(std::u16string& out, const Conversion& conv, const FormatArg& a)
{
    const double v = DoubleOf(a);
    const char16_t c = conv.conversion;
    const bool upper = (c == u'E' || c == u'G' || c == u'F' || c == u'A');
    // The sign bit is tested because a comparison with zero would lose the minus of -0.0.
    const bool negative = std::signbit(v);
    const double magnitude = std::fabs(v);
    std::string body;
    if (std::isnan(v) || std::isinf(v))
    {
        body = std::isnan(v) ? "nan" : "inf";
    }
    else
    {
        const int precision = std::min(conv.precision < 0 ? 6 : conv.precision, 1000);
        // The largest double has 309 digits before the point, so 420 extra characters leave room
        // for those, the point and an exponent. With the precision capped at 1000, the buffer
        // stays within 1420 bytes.
        std::vector<char> buffer(static_cast<std::size_t>(precision) + 420);
        char* first = buffer.data();
        char* last = buffer.data() + buffer.size();
        std::to_chars_result r{};
        switch (c)
        {
        case u'e':
        case u'E':
            r = std::to_chars(first, last, magnitude, std::chars_format::scientific, precision);
            break;
        case u'g':
        case u'G':
            // In the general form the precision counts significant digits, and C treats 0 as 1.
            r = std::to_chars(first, last, magnitude, std::chars_format::general,
                              precision == 0 ? 1 : precision);
            break;
        case u'a':
        case u'A':
            r = conv.precision < 0 ? std::to_chars(first, last, magnitude, std::chars_format::hex)
                                   : std::to_chars(first, last, magnitude, std::chars_format::hex, precision);
            break;
        default:
            r = std::to_chars(first, last, magnitude, std::chars_format::fixed, precision);
            break;
        }
        body.assign(first, r.ptr);
        if (c == u'a' || c == u'A')
            body.insert(0, "0x");
        // The alternate form keeps the decimal point even without decimals: 3 gives "3." with
        // "%#.0f", and "3.e+00" with "%#.0e", where the point has to go before the exponent.
        if (conv.alternate && body.find('.') == std::string::npos &&
            (c == u'f' || c == u'F' || c == u'e' || c == u'E'))
        {
            const std::size_t at = body.find_first_of("eE");
            body.insert(at == std::string::npos ? body.size() : at, ".");
        }
    }
    if (upper)
        std::transform(body.begin(), body.end(), body.begin(),
                       [](char ch)
                       { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch; });
    const std::string_view prefix = negative ? "-" : conv.plus ? "+" : conv.space ? " " : "";
    // Infinity and NaN are padded with spaces even when the zero flag is set.
    Pad(out, conv, prefix, body, std::isfinite(v));
}

void FormatString(std::u16string& out, const Conversion& conv, const FormatArg& a)
{
    std::u16string text;
    // The pointer tells null text, printed as "(null)", from an empty string, whose view is just
    // as empty. Numbers and pointers match no branch and leave the text empty.
    if ((a.kind == FormatArg::Kind::Wide || a.kind == FormatArg::Kind::Narrow) && a.p == nullptr)
        text = u"(null)";
    else if (a.kind == FormatArg::Kind::Wide)
        text = a.wide;
    else if (a.kind == FormatArg::Kind::Narrow)
        AppendUtf8(text, a.narrow);
    else if (a.kind == FormatArg::Kind::Char)
        AppendCodePoint(text, static_cast<char32_t>(a.u & 0x1FFFFF));
    // Precision is the greatest length here, in UTF-16 units: "abcdef" with "%.3s" gives "abc".
    if (conv.precision >= 0 && static_cast<std::size_t>(conv.precision) < text.size())
        text.resize(static_cast<std::size_t>(conv.precision));
    PadWide(out, conv, text);
}

void FormatChar(std::u16string& out, const Conversion& conv, const FormatArg& a)
{
    std::u16string text;
    // Text passed to a character conversion is written as a whole string instead of being reduced
    // to a number.
    if (a.kind == FormatArg::Kind::Wide || a.kind == FormatArg::Kind::Narrow)
    {
        FormatString(out, conv, a);
        return;
    }
    // The mask keeps 21 bits, enough for any code point; a result above U+10FFFF still turns into
    // U+FFFD in AppendCodePoint.
    AppendCodePoint(text, static_cast<char32_t>(static_cast<unsigned long long>(SignedOf(a)) & 0x1FFFFF));
    PadWide(out, conv, text);
}

void FormatPointer(std::u16string& out, const Conversion& conv, const FormatArg& a)
{
    const auto value = static_cast<unsigned long long>(SignedOf(a));
    char digits[17];
    auto [end, ec] = std::to_chars(digits, digits + sizeof(digits), value, 16);
    (void)ec;
    std::string body(digits, end);
    // Filled up to 16 upper-case digits, so 0x1F prints as 000000000000001F. A larger width adds
    // spaces, as the copy below drops the zero flag.
    body.insert(0, 16 - body.size(), '0');
    std::transform(body.begin(), body.end(), body.begin(),
                   [](char ch) { return (ch >= 'a' && ch <= 'f') ? static_cast<char>(ch - 'a' + 'A') : ch; });
    Conversion plain = conv;
    plain.zero = false;
    Pad(out, plain, "", body, false);
}

// Reads flags, width, precision and size; returns the index of the conversion character.
std::size_t ReadConversion(std::u16string_view f, std::size_t i, Conversion& conv, const FormatArg* args,
                           std::size_t count, std::size_t& next)
{
    for (; i < f.size(); ++i)
    {
        const char16_t c = f[i];
        if (c == u'-')
            conv.left = true;
        else if (c == u'+')
            conv.plus = true;
        else if (c == u' ')
            conv.space = true;
        else if (c == u'#')
            conv.alternate = true;
        else if (c == u'0')
            conv.zero = true;
        else
            break;
    }
    // Reads digits, or takes the value from the next argument when it meets "*". That advances the
    // shared argument index, so in "%*d" the width comes before the number. A missing argument
    // counts as 0.
    auto readNumber = [&](int& target)
    {
        if (i < f.size() && f[i] == u'*')
        {
            ++i;
            const long long v = next < count ? SignedOf(args[next]) : 0;
            ++next;
            target = static_cast<int>(std::clamp<long long>(v, -100000, 100000));
            return;
        }
        long long v = 0;
        // Capped after each digit, so a long run of digits cannot overflow, and a width cannot ask
        // for more than 100000 characters.
        for (; i < f.size() && f[i] >= u'0' && f[i] <= u'9'; ++i)
            v = std::min<long long>(v * 10 + (f[i] - u'0'), 100000);
        target = static_cast<int>(v);
    };
    readNumber(conv.width);
    // A negative width can only come from "*" and means left alignment: -6 and 42 with "%*d" give
    // "42" followed by four spaces.
    if (conv.width < 0)
    {
        conv.left = true;
        conv.width = -conv.width;
    }
    if (i < f.size() && f[i] == u'.')
    {
        ++i;
        // A point with no digits means precision 0, whereas a negative value from "*" counts as no
        // precision at all.
        conv.precision = 0;
        readNumber(conv.precision);
        if (conv.precision < 0)
            conv.precision = -1;
    }
    // Longer prefixes are tested before the single letters; otherwise "I64" would be read as "I"
    // and leave "64" behind as the conversion. A lone "l" changes nothing because a Windows long
    // has 32 bits, and text arguments already know whether they are wide.
    while (i < f.size())
    {
        const std::u16string_view rest = f.substr(i);
        if (rest.starts_with(u"I64") || rest.starts_with(u"ll"))
        {
            conv.size = Size::Wide;
            i += rest.starts_with(u"ll") ? 2 : 3;
        }
        else if (rest.starts_with(u"I32"))
        {
            conv.size = Size::Default;
            i += 3;
        }
        else if (rest.starts_with(u"hh"))
        {
            conv.size = Size::Char;
            i += 2;
        }
        else if (f[i] == u'h')
        {
            conv.size = Size::Short;
            ++i;
        }
        else if (f[i] == u'I' || f[i] == u'z' || f[i] == u'j' || f[i] == u't')
        {
            conv.size = Size::Wide;
            ++i;
        }
        else if (f[i] == u'l' || f[i] == u'L' || f[i] == u'w')
        {
            ++i;
        }
        else
        {
            break;
        }
    }
    return i;
}

} // namespace

namespace platform
{

FormatArg MakeFormatArg(const char16_t* value)
{
    FormatArg a;
    a.kind = FormatArg::Kind::Wide;
    // Kept next to the text so that FormatString can tell null from an empty string.
    a.p = value;
    a.wide = ViewOf(value);
    return a;
}

FormatArg MakeFormatArg(const char* value)
{
    FormatArg a;
    a.kind = FormatArg::Kind::Narrow;
    a.p = value;
    a.narrow = value ? std::string_view(value) : std::string_view();
    return a;
}

FormatArg MakeFormatArg(const CString& value)
{
    FormatArg a;
    a.kind = FormatArg::Kind::Wide;
    a.p = value.GetString();
    a.wide = value.View();
    return a;
}

FormatArg MakeFormatArg(const CStringA& value)
{
    return MakeFormatArg(value.GetString());
}

// Joins surrogate pairs before encoding, so D83D DE00 becomes the four bytes of U+1F600 and not
// two sequences of three. A surrogate without its partner is written as U+FFFD.
void AppendUtf16AsUtf8(std::string& out, std::u16string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char16_t c = text[i];
        if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]))
        {
            AppendAsUtf8(out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        }
        else if (IsHighSurrogate(c) || IsLowSurrogate(c))
        {
            AppendAsUtf8(out, kReplacement);
        }
        else
        {
            AppendAsUtf8(out, c);
        }
    }
}

// Copies plain text and replaces each conversion with the next argument: "%-4d|%x" with 7 and 255
// gives "7   |ff". Arguments left over at the end are ignored.
std::u16string FormatArgs(std::u16string_view f, const FormatArg* args, std::size_t count)
{
    std::u16string out;
    out.reserve(f.size() + 16 * count);
    std::size_t next = 0;
    for (std::size_t i = 0; i < f.size(); ++i)
    {
        if (f[i] != u'%')
        {
            out.push_back(f[i]);
            continue;
        }
        const std::size_t start = i;
        Conversion conv;
        i = ReadConversion(f, i + 1, conv, args, count, next);
        if (i >= f.size())
        {
            // A format that ends inside a conversion is copied as it stands, so "50%" stays "50%".
            out.append(f.substr(start));
            break;
        }
        conv.conversion = f[i];
        if (conv.conversion == u'%')
        {
            out.push_back(u'%');
            continue;
        }
        const bool known =
            std::u16string_view(u"diouxXeEfFgGaAcCsSpn").find(conv.conversion) != std::u16string_view::npos;
        if (!known)
        {
            // An unknown conversion is copied with its flags and takes no value argument, so the
            // following conversions keep theirs.
            out.append(f.substr(start, i - start + 1));
            continue;
        }
        // A conversion without its argument writes nothing.
        if (next >= count)
        {
            ++next;
            continue;
        }
        // Taken before the switch, so "%n" uses up its argument although it writes nothing.
        const FormatArg& arg = args[next++];
        switch (conv.conversion)
        {
        case u'd':
        case u'i':
        case u'o':
        case u'u':
        case u'x':
        case u'X':
            FormatInteger(out, conv, arg);
            break;
        case u'e':
        case u'E':
        case u'f':
        case u'F':
        case u'g':
        case u'G':
        case u'a':
        case u'A':
            FormatFloat(out, conv, arg);
            break;
        case u'c':
        case u'C':
            FormatChar(out, conv, arg);
            break;
        case u's':
        case u'S':
            FormatString(out, conv, arg);
            break;
        case u'p':
            FormatPointer(out, conv, arg);
            break;
        default: // %n writes nothing here
            break;
        }
    }
    return out;
}

} // namespace platform

CString::CString(const char16_t* text)
    : m_text(ViewOf(text))
{
}

// Copies exactly the given number of units, embedded NULs included, so the caller must have that
// many to read. Null text or a length of 0 or less gives an empty string.
CString::CString(const char16_t* text, int length)
{
    if (text && length > 0)
        m_text.assign(text, static_cast<std::size_t>(length));
}

CString::CString(char16_t ch, int repeat)
    : m_text(static_cast<std::size_t>(std::max(repeat, 0)), ch)
{
}

CString CString::FromUtf8(std::string_view utf8)
{
    std::u16string text;
    // UTF-16 never needs more units than UTF-8 needs bytes, so one reservation is enough.
    text.reserve(utf8.size());
    AppendUtf8(text, utf8);
    return CString(std::move(text));
}

std::string CString::ToUtf8() const
{
    std::string out;
    out.reserve(m_text.size());
    platform::AppendUtf16AsUtf8(out, m_text);
    return out;
}

// An index outside the text, the length itself included, reads as 0, so a scan can stop on that
// value.
char16_t CString::GetAt(int index) const
{
    if (index < 0 || index >= GetLength())
        return 0;
    return m_text[static_cast<std::size_t>(index)];
}

void CString::SetAt(int index, char16_t ch)
{
    if (index < 0 || index >= GetLength())
        return;
    m_text[static_cast<std::size_t>(index)] = ch;
}

// Growing changes the length itself and fills the new part with NULs, so ReleaseBuffer has to
// follow to cut the text back to what was written. A later change to the string may invalidate the
// pointer.
char16_t* CString::GetBuffer(int minLength)
{
    if (minLength > GetLength())
        m_text.resize(static_cast<std::size_t>(minLength));
    return m_text.data();
}

void CString::ReleaseBuffer(int newLength)
{
    // A negative length means the text ends at the first NUL; without one nothing is cut. A length
    // beyond the current one is ignored, so this never grows the string.
    if (newLength < 0)
    {
        const std::size_t nul = m_text.find(u'\0');
        if (nul != std::u16string::npos)
            m_text.resize(nul);
        return;
    }
    if (newLength < GetLength())
        m_text.resize(static_cast<std::size_t>(newLength));
}

CString CString::Mid(int first) const
{
    return Mid(first, GetLength());
}

CString CString::Mid(int first, int count) const
{
    // The start is clamped first because the room left for the count depends on it. On "abcde",
    // Mid(3, 10) gives "de" and Mid(9, 2) gives an empty string.
    first = Clamp(first, 0, GetLength());
    count = Clamp(count, 0, GetLength() - first);
    return CString(m_text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

CString CString::Left(int count) const
{
    return Mid(0, count);
}

CString CString::Right(int count) const
{
    count = Clamp(count, 0, GetLength());
    return Mid(GetLength() - count, count);
}

// Returns the leading run made up of the given characters: "12ab" with "0123456789" gives "12".
// When every character matches, the search gives npos and substr returns the whole text.
CString CString::SpanIncluding(const char16_t* chars) const
{
    const std::size_t n = m_text.find_first_not_of(ViewOf(chars));
    return CString(m_text.substr(0, n));
}

CString CString::SpanExcluding(const char16_t* chars) const
{
    const std::size_t n = m_text.find_first_of(ViewOf(chars));
    return CString(m_text.substr(0, n));
}

int CString::Find(char16_t ch, int start) const
{
    if (start < 0 || start >= GetLength())
        return -1;
    const std::size_t at = m_text.find(ch, static_cast<std::size_t>(start));
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const char16_t* sub, int start) const
{
    // Unlike the single-character search, a start equal to the length is allowed, since empty text
    // can be found there.
    if (start < 0 || start > GetLength())
        return -1;
    const std::size_t at = m_text.find(ViewOf(sub), static_cast<std::size_t>(start));
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char16_t ch) const
{
    const std::size_t at = m_text.rfind(ch);
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(const char16_t* chars) const
{
    const std::size_t at = m_text.find_first_of(ViewOf(chars));
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::Replace(char16_t from, char16_t to)
{
    int count = 0;
    for (char16_t& c : m_text)
    {
        if (c == from)
        {
            c = to;
            ++count;
        }
    }
    return count;
}

// Builds the result separately and resumes after each match, so inserted text is not searched
// again and replacing "a" with "aa" ends. Matches do not overlap: "aaa" with "aa" replaced by "b"
// gives "ba" and returns 1. Null or empty replacement text deletes the matches.
int CString::Replace(const char16_t* from, const char16_t* to)
{
    const std::u16string_view old = ViewOf(from);
    const std::u16string_view replacement = ViewOf(to);
    // Empty text would match at every position without moving forward, so the loop would not end.
    if (old.empty())
        return 0;
    std::u16string result;
    int count = 0;
    std::size_t pos = 0;
    for (std::size_t at = m_text.find(old); at != std::u16string::npos; at = m_text.find(old, pos))
    {
        result.append(m_text, pos, at - pos);
        result.append(replacement);
        pos = at + old.size();
        ++count;
    }
    if (count == 0)
        return 0;
    result.append(m_text, pos);
    m_text = std::move(result);
    return count;
}

int CString::Remove(char16_t ch)
{
    const auto before = m_text.size();
    std::erase(m_text, ch);
    return static_cast<int>(before - m_text.size());
}

int CString::Insert(int index, char16_t ch)
{
    index = Clamp(index, 0, GetLength());
    m_text.insert(static_cast<std::size_t>(index), 1, ch);
    return GetLength();
}

int CString::Insert(int index, const char16_t* text)
{
    index = Clamp(index, 0, GetLength());
    m_text.insert(static_cast<std::size_t>(index), ViewOf(text));
    return GetLength();
}

// Returns the new length, as Insert does. A negative index counts as 0, and the count is cut to
// what remains after the index.
int CString::Delete(int index, int count)
{
    index = std::max(index, 0);
    if (index < GetLength() && count > 0)
        m_text.erase(static_cast<std::size_t>(index),
                     static_cast<std::size_t>(std::min(count, GetLength() - index)));
    return GetLength();
}

CString& CString::Trim()
{
    // With the right end trimmed first, TrimLeft has fewer characters to move.
    return TrimRight().TrimLeft();
}

CString& CString::Trim(char16_t ch)
{
    return TrimRight(ch).TrimLeft(ch);
}

CString& CString::Trim(const char16_t* chars)
{
    return TrimRight(chars).TrimLeft(chars);
}

CString& CString::TrimLeft()
{
    const auto it = std::find_if_not(m_text.begin(), m_text.end(), IsSpace);
    m_text.erase(m_text.begin(), it);
    return *this;
}

CString& CString::TrimLeft(char16_t ch)
{
    const auto it = std::find_if(m_text.begin(), m_text.end(), [ch](char16_t c) { return c != ch; });
    m_text.erase(m_text.begin(), it);
    return *this;
}

CString& CString::TrimLeft(const char16_t* chars)
{
    const std::u16string_view set = ViewOf(chars);
    const auto it =
        std::find_if_not(m_text.begin(), m_text.end(), [set](char16_t c) { return Contains(set, c); });
    m_text.erase(m_text.begin(), it);
    return *this;
}

CString& CString::TrimRight()
{
    while (!m_text.empty() && IsSpace(m_text.back()))
        m_text.pop_back();
    return *this;
}

CString& CString::TrimRight(char16_t ch)
{
    while (!m_text.empty() && m_text.back() == ch)
        m_text.pop_back();
    return *this;
}

CString& CString::TrimRight(const char16_t* chars)
{
    const std::u16string_view set = ViewOf(chars);
    while (!m_text.empty() && Contains(set, m_text.back()))
        m_text.pop_back();
    return *this;
}

CString& CString::MakeLower()
{
    std::transform(m_text.begin(), m_text.end(), m_text.begin(), AsciiLower);
    return *this;
}

CString& CString::MakeUpper()
{
    std::transform(m_text.begin(), m_text.end(), m_text.begin(), AsciiUpper);
    return *this;
}

CString& CString::MakeReverse()
{
    std::reverse(m_text.begin(), m_text.end());
    return *this;
}

// Compares by UTF-16 unit value, not by language rules, and reduces the result to -1, 0 or 1.
// Capital "Z" therefore sorts before small "a".
int CString::Compare(const char16_t* other) const
{
    const int r = std::u16string_view(m_text).compare(ViewOf(other));
    return (r > 0) - (r < 0);
}

int CString::CompareNoCase(const char16_t* other) const
{
    const std::u16string_view b = ViewOf(other);
    const std::size_t n = std::min(m_text.size(), b.size());
    for (std::size_t i = 0; i < n; ++i)
    {
        const char16_t x = AsciiLower(m_text[i]);
        const char16_t y = AsciiLower(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // Equal up to the shorter length, so the shorter text comes first: "ab" before "ABC".
    if (m_text.size() == b.size())
        return 0;
    return m_text.size() < b.size() ? -1 : 1;
}

// Gives the next token and moves the start past the delimiter behind it. On "a,,b" with ",", the
// first call gives "a" and start 2, the second skips the empty field and gives "b" and start 5,
// and the third sets start to -1. Callers should loop until start is -1.
CString CString::Tokenize(const char16_t* delimiters, int& start) const
{
    if (start < 0 || start >= GetLength())
    {
        start = -1;
        return CString();
    }
    const std::u16string_view set = ViewOf(delimiters);
    // Without delimiters the whole remainder is one token, and the start at the end of the text
    // makes the next call finish.
    if (set.empty())
    {
        CString rest = Mid(start);
        start = GetLength();
        return rest;
    }
    const std::size_t from = m_text.find_first_not_of(set, static_cast<std::size_t>(start));
    if (from == std::u16string::npos)
    {
        start = -1;
        return CString();
    }
    std::size_t until = m_text.find_first_of(set, from);
    if (until == std::u16string::npos)
        until = m_text.size();
    // One past the delimiter. After the last token this lies beyond the length, which the check at
    // the top turns into -1.
    start = static_cast<int>(until) + 1;
    return CString(m_text.substr(from, until - from));
}

CString& CString::operator+=(const CString& other)
{
    m_text += other.m_text;
    return *this;
}

CString& CString::operator+=(const char16_t* other)
{
    m_text += ViewOf(other);
    return *this;
}

CString& CString::operator+=(char16_t ch)
{
    m_text += ch;
    return *this;
}

CString operator+(const CString& a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, const char16_t* b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(const char16_t* a, const CString& b)
{
    // The constructor turns a null left operand into an empty string, so the result is then just a
    // copy of the right one.
    CString r(a);
    r += b;
    return r;
}

CString operator+(const CString& a, char16_t b)
{
    CString r(a);
    r += b;
    return r;
}

CString operator+(char16_t a, const CString& b)
{
    CString r(a);
    r += b;
    return r;
}

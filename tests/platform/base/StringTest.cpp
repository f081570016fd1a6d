/*
 * Checks the UTF-16 string class: printf-style formatting, UTF-8 conversion, searching, editing,
 * comparing and tokenizing. Most tests state the result for normal input together with the edges,
 * such as indexes out of range, empty search text and malformed formats. Lengths and positions
 * count UTF-16 units, not characters.
 */
#include "platform/base/String.h"
#include "Printers.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cstdint>
#include <functional>
#include <string>

namespace
{

// The call is wrapped in a function so that formatting runs inside the test, not while the static
// table is being built.
struct FormatCase
{
    const char* expected; // UTF-8
    std::function<CString()> make;
};

// Returns the formatted text as a value, which lets each table entry be a single expression.
template <class... Args>
CString Fmt(const char16_t* format, const Args&... args)
{
    CString s;
    s.Format(format, args...);
    return s;
}

// Conversions follow the real type of the argument, unlike C printf: %.2f with the int 3 gives
// "3.00", and %d with 7.9 gives "7". A conversion with no argument left produces nothing, as in
// "value  end".
const FormatCase kFormatCases[] = {
    {"wide|lit", [] { return Fmt(u"%s|%s", CString(u"wide"), u"lit"); }},
    {"narrow narrow", [] { return Fmt(u"%S %S", "narrow", CStringA("narrow")); }},
    {"Grüße",
     []
     {
         // The literal is split because a hex escape takes every hex digit that follows, and the
         // "e" would become part of \x9f.
         return Fmt(u"%S", "Gr\xc3\xbc\xc3\x9f"
                           "e");
     }},
    {"(null)", [] { return Fmt(u"%s", static_cast<const char16_t*>(nullptr)); }},
    {"[ab   ][   ab][ab]", [] { return Fmt(u"[%-5s][%5s][%.2s]", u"ab", u"ab", u"abcdef"); }},
    {"A☺", [] { return Fmt(u"%c%c", u'A', char16_t(0x263A)); }},
    {"-5 42 +7", [] { return Fmt(u"%d %i %+d", -5, 42, 7); }},
    {"[   42][42   ][00042][-0042]", [] { return Fmt(u"[%5d][%-5d][%05d][%05d]", 42, 42, 42, -42); }},
    {"4294967295 -1", [] { return Fmt(u"%u %d", 4294967295u, 0xFFFFFFFFu); }},
    {"123 -9223372036854775808 1234567890123",
     [] { return Fmt(u"%ld %lld %I64d", 123L, LLONG_MIN, 1234567890123LL); }},
    {"ff FF 000000FF 0xff 17", [] { return Fmt(u"%x %X %08X %#x %o", 255, 255, 255, 255, 15); }},
    {"[   7]", [] { return Fmt(u"[%*d]", 4, 7); }},
    {"1.500000 3.1416 2.35 -1.5", [] { return Fmt(u"%f %.4f %0.2f %.1f", 1.5, 3.14159265, 2.3456, -1.5); }},
    {"[    -1.500][1.5       ][+2.0]", [] { return Fmt(u"[%10.3f][%-10.1f][%+.1f]", -1.5, 1.5, 2.0); }},
    {"1.234568e+04 1.5E-07", [] { return Fmt(u"%e %.1E", 12345.678, 1.5e-7); }},
    {"0.0001 1e+20 123457 0.5", [] { return Fmt(u"%g %g %g %g", 0.0001, 1e20, 123456.7, 0.5); }},
    {"3.00 7", [] { return Fmt(u"%.2f %d", 3, 7.9); }},
    {"100% done", [] { return Fmt(u"100%% done"); }},
    {"value  end", [] { return Fmt(u"value %d end"); }},
};

TEST(StringFormat, FollowsTheWidePrintfRules)
{
    for (const FormatCase& c : kFormatCases)
        EXPECT_EQ(c.make(), CString::FromUtf8(c.expected)) << c.expected;
}

TEST(StringFormat, MalformedConversionsStayAsText)
{
    // An incomplete or unknown conversion is copied through unchanged, even though an argument is
    // available.
    for (const char16_t* format : {u"%", u"abc%", u"%q", u"%-", u"%5", u"%I64", u"%.", u"%*"})
        EXPECT_EQ(Fmt(format, 1), format) << CString(format).ToUtf8();
    // A large width is honoured in full and not cut to a fixed buffer.
    EXPECT_EQ(Fmt(u"%100000d", 1).GetLength(), 100000);
}

TEST(StringFormat, AppendFormatAddsToTheText)
{
    CString s(u"n=");
    s.AppendFormat(u"%d;", 3);
    s.AppendFormat(u"%s", CString(u"x"));
    EXPECT_EQ(s, u"n=3;x");
}

TEST(StringFormat, DataInTheArgumentsIsNeverReadAsAFormat)
{
    // Inserted text is not scanned again, so percent signs in user data have no effect.
    EXPECT_EQ(Fmt(u"[%s]", CString(u"%s%d%n")), u"[%s%d%n]");
}

TEST(StringFormat, WritesAPointUnderACommaLocale)
{
    // Copied because the next setlocale call may overwrite the string it returned.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "de_DE.UTF-8 is not available";
    // Formatted under the German locale, but compared only after the previous one is restored.
    const CString text = Fmt(u"%.2f %f %g %e", 1.5, 0.25, 2.5, 1.5);
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(text, u"1.50 0.250000 2.5 1.500000e+00");
}

TEST(StringConversion, Utf8RoundTripAndBadBytes)
{
    const std::string utf8 = "Gr\xc3\xbc\xc3\x9f"
                             "e \xf0\x9f\x98\x80 \xce\xa9";
    const CString s = CString::FromUtf8(utf8);
    // Five letters, a blank, two units for the emoji, a blank and the omega make 10.
    EXPECT_EQ(s.GetLength(), 10); // the emoji takes two UTF-16 units
    EXPECT_EQ(s.ToUtf8(), utf8);
    // The stray byte 0xFF and the sequence cut short after 0xC3 each become one U+FFFD.
    EXPECT_EQ(CString::FromUtf8("a\xff"
                                "b\xc3"),
              CString(u"a\uFFFDb\uFFFD"));
    EXPECT_EQ(CString(u"x\xD800y").ToUtf8(), "x\xef\xbf\xbdy"); // a lone surrogate
}

TEST(StringParts, MidLeftRightClipTheirArguments)
{
    const CString s(u"abcdef");
    EXPECT_EQ(s.Mid(2), u"cdef");
    EXPECT_EQ(s.Mid(2, 2), u"cd");
    // A negative start is moved to 0 without shortening the count, so two characters come back.
    EXPECT_EQ(s.Mid(-3, 2), u"ab");
    EXPECT_EQ(s.Mid(4, 10), u"ef");
    EXPECT_EQ(s.Mid(9), u"");
    EXPECT_EQ(s.Mid(1, -1), u"");
    EXPECT_EQ(s.Left(2), u"ab");
    EXPECT_EQ(s.Left(99), u"abcdef");
    EXPECT_EQ(s.Left(-1), u"");
    EXPECT_EQ(s.Right(2), u"ef");
    EXPECT_EQ(s.Right(99), u"abcdef");
    // Reading past the end gives a NUL.
    EXPECT_EQ(s.GetAt(99), u'\0');
}

TEST(StringSearch, FindAndReverseFind)
{
    const CString s(u"a\\b\\c");
    EXPECT_EQ(s.Find(u'\\'), 1);
    EXPECT_EQ(s.Find(u'\\', 2), 3);
    EXPECT_EQ(s.Find(u'\\', 4), -1);
    // A negative start finds nothing; it is not treated as 0.
    EXPECT_EQ(s.Find(u'\\', -1), -1);
    EXPECT_EQ(s.Find(u"b\\"), 2);
    EXPECT_EQ(s.Find(u"zz"), -1);
    // An empty search text is found at the start position itself, and 5, the length, is still a
    // valid start. Position 6 is not.
    EXPECT_EQ(s.Find(u"", 5), 5);
    EXPECT_EQ(s.Find(u"c", 6), -1);
    EXPECT_EQ(s.ReverseFind(u'\\'), 3);
    EXPECT_EQ(s.ReverseFind(u'x'), -1);
}

TEST(StringEdit, ReplaceRemoveInsertDelete)
{
    CString s(u"aXbXXc");
    // Replace and Remove return the number of matches, while Insert and Delete return the new
    // length.
    EXPECT_EQ(s.Replace(u"X", u"--"), 3);
    EXPECT_EQ(s, u"a--b----c");
    // Empty search text matches nothing, so the string stays as it is.
    EXPECT_EQ(s.Replace(u"", u"y"), 0);
    EXPECT_EQ(s.Replace(u'-', u'+'), 6);
    EXPECT_EQ(s.Remove(u'+'), 6);
    EXPECT_EQ(s, u"abc");
    EXPECT_EQ(s.Insert(1, u"12"), 5);
    // An index past the end is pulled back to the end, so this appends.
    EXPECT_EQ(s.Insert(99, u'!'), 6);
    EXPECT_EQ(s, u"a12bc!");
    EXPECT_EQ(s.Delete(1, 2), 4);
    // The count is clipped to the one character left. The Delete after it starts past the end and
    // changes nothing.
    EXPECT_EQ(s.Delete(3, 10), 3);
    EXPECT_EQ(s.Delete(7), 3);
    EXPECT_EQ(s, u"abc");

    CString overlap(u"aaaa");
    // The search goes on behind the inserted text: "aaaa" holds two separate pairs, and the
    // resulting "aa" is not replaced again.
    EXPECT_EQ(overlap.Replace(u"aa", u"a"), 2);
    EXPECT_EQ(overlap, u"aa");
}

TEST(StringEdit, TrimVariants)
{
    EXPECT_EQ(CString(u" \t a b \r\n").Trim(), u"a b");
    EXPECT_EQ(CString(u"  a ").TrimLeft(), u"a ");
    EXPECT_EQ(CString(u"  a ").TrimRight(), u"  a");
    EXPECT_EQ(CString(u"xxaxx").Trim(u'x'), u"a");
    // The argument is a set of characters to strip, in whatever order they occur, not a prefix or
    // suffix.
    EXPECT_EQ(CString(u"-=a=-").Trim(u"=-"), u"a");
    EXPECT_EQ(CString(u"-=a=-").TrimLeft(u"-"), u"=a=-");
    EXPECT_EQ(CString(u"   ").Trim(), u"");
}

TEST(StringCompare, CaseAndOrder)
{
    EXPECT_EQ(CString(u"MixÄd").MakeLower(), u"mixÄd"); // ASCII letters only
    EXPECT_EQ(CString(u"mixäd").MakeUpper(), u"MIXäD");
    EXPECT_EQ(CString(u"Hidden").CompareNoCase(u"hIDDEN"), 0);
    EXPECT_NE(CString(u"Ä").CompareNoCase(u"ä"), 0);
    // Folding goes to lower case, so "_" sorts before letters.
    EXPECT_LT(CString(u"_").CompareNoCase(u"A"), 0);
    EXPECT_LT(CString(u"abc").Compare(u"abd"), 0);
    EXPECT_GT(CString(u"abc").Compare(u"ab"), 0);
    EXPECT_EQ(CString(u"abc").Compare(u"abc"), 0);
    // Ordinal by UTF-16 unit: U+FF21 sorts after a surrogate pair.
    EXPECT_TRUE(CString(u"\U0001F600") < CString(u"\uFF21"));
    EXPECT_TRUE(CString(u"a") == u"a");
    EXPECT_TRUE(u"a" != CString(u"b"));
}

TEST(StringTokens, TokenizeSkipsEmptyFieldsAndEnds)
{
    const CString s(u",a,,b;c,");
    int pos = 0;
    std::u16string got;
    // Tokenize sets pos to a negative value when no token is left, so pos is tested before the
    // token is used. Runs of delimiters and those at either end yield no empty tokens.
    for (CString t = s.Tokenize(u",;", pos); pos >= 0; t = s.Tokenize(u",;", pos))
        got += t.Str() + u"|";
    EXPECT_EQ(got, u"a|b|c|");

    int whole = 0;
    // With no delimiters the first call returns the whole text and the next one reports the end.
    EXPECT_EQ(s.Tokenize(u"", whole), s);
    EXPECT_EQ(s.Tokenize(u"", whole), u"");
    EXPECT_EQ(whole, -1);
}

TEST(StringBuffer, ReleaseBufferCutsAtTheFirstNul)
{
    CString s(u"ab");
    // The buffer keeps the old text, so writing at index 2 extends "ab".
    char16_t* p = s.GetBuffer(8);
    p[2] = u'c';
    p[3] = u'\0';
    // The new length comes from the terminating NUL, which therefore has to be written first; p
    // must not be used after this call.
    s.ReleaseBuffer();
    EXPECT_EQ(s, u"abc");
}

} // namespace

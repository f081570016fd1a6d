/*
 * Checks text splitting, timestamp formatting and the printf-like formatter. The split cases come
 * from a table, and each row is run from both ends of the source. The formatter is also tested at
 * compile time, since what it accepts as a format is decided by type.
 */
#include "core/lib/utils/StringUtils.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace
{

// The name becomes part of the test name, so it must be unique and hold only letters and digits.
struct SplitCase
{
    const char* name;
    const char16_t* source;
    const char16_t* separator;
    const char16_t* firstResult;
    const char16_t* firstRest;
    const char16_t* lastResult;
    const char16_t* lastRest;
};

class SplitTest : public ::testing::TestWithParam<SplitCase>
{
};

TEST_P(SplitTest, FirstAndLast)
{
    const SplitCase& c = GetParam();
    // The split functions return the piece and leave the rest in the variable passed in, so each
    // direction needs its own copy. For a\b\c the first split returns a and leaves b\c; the last
    // returns c and leaves a\b.
    CString first = c.source;
    EXPECT_EQ(SplitAtFirst(c.separator, first), c.firstResult);
    EXPECT_EQ(first, c.firstRest);
    CString last = c.source;
    EXPECT_EQ(SplitAtLast(c.separator, last), c.lastResult);
    EXPECT_EQ(last, c.lastRest);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitTest,
    ::testing::Values(SplitCase{"Backslashes", u"a\\b\\c", u"\\", u"a", u"b\\c", u"c", u"a\\b"},
                      SplitCase{"NoSeparator", u"abc", u"\\", u"abc", u"", u"abc", u""},
                      SplitCase{"EmptySource", u"", u"\\", u"", u"", u"", u""},
                      SplitCase{"SeparatorAtBothEnds", u"\\abc\\", u"\\", u"", u"abc\\", u"", u"\\abc"},
                      SplitCase{"LongerSeparator", u"key::value::x", u"::", u"key", u"value::x", u"x",
                                u"key::value"},
                      // An empty separator is never found, so a caller's loop ends.
                      SplitCase{"EmptySeparator", u"abc", u"", u"abc", u"", u"abc", u""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormatTimestamp, WritesDateAndTimeToTheSecond)
{
    EXPECT_EQ(FormatTimestamp(COleDateTime(0.0)), u"1899-12-30 00:00:00");
    EXPECT_EQ(FormatTimestamp(COleDateTime(2016, 3, 1, 12, 30, 5)), u"2016-03-01 12:30:05");

    COleDateTime back;
    ASSERT_TRUE(back.ParseDateTime(FormatTimestamp(COleDateTime(2024, 12, 31, 23, 59, 58))));
    EXPECT_EQ(back, COleDateTime(2024, 12, 31, 23, 59, 58));
}

// Written as a requires expression so that a refused type gives false instead of stopping the
// build. A literal such as u"%s" has type char16_t[3], while pointers and CString are refused.
template <class T>
concept FormatAccepts = requires(const T& format)
{
    FormatString(format);
};
static_assert(FormatAccepts<char16_t[3]>);
static_assert(!FormatAccepts<CString>, "a text from data must not serve as a format");
static_assert(!FormatAccepts<const char16_t*>);

TEST(FormatString, WideTextsAndNumbersInTheCLocaleWhateverTheProcessLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, because a later setlocale call may overwrite the string it returned.
    const std::string saved = previous ? previous : "C";
    // A null result means the locale is missing and the old one stays in force.
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;

    const CString name = u"Pump [2] 100%";
    EXPECT_EQ(FormatString(u"%s: %d of %.2f", name, 3, 2.5), u"Pump [2] 100%: 3 of 2.50");
    EXPECT_EQ(FormatString(u"%s", u"%d%s"), u"%d%s"); // an argument is never read as a format

    // Restored before the skip, which leaves the test at once; other tests in the process would
    // otherwise inherit the comma.
    std::setlocale(LC_NUMERIC, saved.c_str());
    if (!comma)
        GTEST_SKIP() << "de_DE.UTF-8 is not installed; the comma-decimal case was not run";
}

} // namespace

/*
 * Checks the number parsers, wide and narrow, against shared tables. They read the longest valid
 * number at the start of the text, ignore what follows, and give 0 when there is none.
 */
#include "platform/base/Numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace
{

struct DoubleCase
{
    const char16_t* text;
    double expected;
};

// An exponent without digits is left out, so "1e+" reads as 1. "0x10" stops at the x and gives 0,
// a comma ends the number, and 1e-400 underflows to 0.
const DoubleCase kDoubles[] = {
    {u"-5", -5.0},    {u"  3.5x", 3.5}, {u"1,5", 1.0},         {u"", 0.0},
    {u"1e3", 1000.0}, {u"abc", 0.0},    {u"+.5", 0.5},         {u"5.", 5.0},
    {u"1e", 1.0},     {u"1e+", 1.0},    {u"\t-2.5e-1", -0.25}, {u".", 0.0},
    {u"- 5", 0.0},    {u"0x10", 0.0},   {u"1e-400", 0.0},      {u"12.5 mm/s", 12.5},
};

TEST(Numbers, WtofReadsTheLeadingNumber)
{
    for (const DoubleCase& c : kDoubles)
    {
        EXPECT_EQ(_wtof(c.text), c.expected) << CString(c.text).ToUtf8();
        EXPECT_EQ(platform::atof(CString(c.text).ToUtf8().c_str()), c.expected) << CString(c.text).ToUtf8();
    }
    EXPECT_EQ(_wtof(CString(u"2.25")), 2.25);
    // Overflow gives infinity, and a null pointer reads as 0.
    EXPECT_TRUE(std::isinf(_wtof(u"1e400")));
    EXPECT_EQ(_wtof(static_cast<const char16_t*>(nullptr)), 0.0);
}

struct IntCase
{
    const char16_t* text;
    long long asInt;
    long long asInt64;
};

// Each width clamps at its own limits: 99999999999 becomes INT_MAX as an int but fits the 64-bit
// result unchanged.
const IntCase kInts[] = {
    {u"-5", -5, -5},
    {u"  42abc", 42, 42},
    {u"3.9", 3, 3},
    {u"", 0, 0},
    {u"+7", 7, 7},
    {u"- 5", 0, 0},
    {u"1,5", 1, 1},
    {u"99999999999", INT_MAX, 99999999999LL},
    {u"-99999999999", INT_MIN, -99999999999LL},
    {u"9223372036854775807", INT_MAX, LLONG_MAX},
    {u"-9223372036854775808", INT_MIN, LLONG_MIN},
    {u"99999999999999999999", INT_MAX, LLONG_MAX},
};

TEST(Numbers, WtoiReadsTheLeadingIntegerAndClamps)
{
    for (const IntCase& c : kInts)
    {
        EXPECT_EQ(_wtoi(c.text), c.asInt) << CString(c.text).ToUtf8();
        EXPECT_EQ(_wtoi64(c.text), c.asInt64) << CString(c.text).ToUtf8();
        EXPECT_EQ(platform::atoi(CString(c.text).ToUtf8().c_str()), c.asInt) << CString(c.text).ToUtf8();
    }
}

TEST(Numbers, IgnoresACommaLocale)
{
    // The returned string may be overwritten by the next setlocale call, hence the copy.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "de_DE.UTF-8 is not available";
    // Both values are computed under the German locale and compared only after the old one is
    // back.
    const double point = _wtof(u"1.5");
    const double comma = _wtof(u"1,5");
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(point, 1.5);
    EXPECT_EQ(comma, 1.0);
}

} // namespace

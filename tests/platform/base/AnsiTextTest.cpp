/*
 * Checks that UTF-16 text becomes one Windows-1252 byte per character, with '?' for a character
 * that has none.
 */
#include "platform/base/AnsiText.h"

#include <gtest/gtest.h>

namespace
{

TEST(AnsiTextTest, CharactersMapToTheirSingleBytes)
{
    // A surrogate pair counts as one character, so U+1F600 gives a single '?', and so does a lone
    // surrogate.
    const struct
    {
        std::u16string text;
        std::string bytes;
    } cases[] = {
        {u"Timestamp, 21.5\r\n", "Timestamp, 21.5\r\n"},
        {u"(\u00b0C) \u00b5m \u00ff", "(\xb0"
                                      "C) \xb5m \xff"},
        {u"\u20ac \u201c\u201d \u0178", "\x80 \x93\x94 \x9f"},
        {u"\u0081\u009d", "\x81\x9d"},
        {u"\u03a9 \u0100", "? ?"},
        {u"a\U0001F600b", "a?b"},
        {u"\xd800x", "?x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToAnsiText(CString(c.text)), c.bytes) << CString(c.text).ToUtf8();
}

} // namespace

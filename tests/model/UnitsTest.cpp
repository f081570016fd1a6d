/*
 * Pins down the unit table and the functions built on it: lookup by id and by name, parsing and
 * formatting of values with a unit, and the filling of combo boxes. A value typed with a unit is
 * multiplied by that unit's factor, and the conversions multiply or divide by the factor of a unit
 * id. The combo tests run against an in-memory fake that records what the fillers do.
 */
#include "model/Units.h"
#include "model/api/IComboBox.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace
{

TEST(UnitsTest, LookupsByIdFindTheFirstRowAndByNameTheExactOne)
{
    EXPECT_EQ(GetUnitName(0x2105), CString(u"inch/s[rms]"));
    EXPECT_EQ(GetUnitName(0x1104), CString(u"g[rms]"));
    EXPECT_EQ(GetUnitName(0x1107), CString(u"mm/s\u00B2[rms]"));
    EXPECT_EQ(GetUnitName(2), CString(u"\u00B0F"));
    EXPECT_EQ(GetUnitName(0x9999), CString());
    ASSERT_TRUE(FindUnitById(0));
    EXPECT_EQ(CString(FindUnitById(0)->name), CString(u"hidden"));
    EXPECT_EQ(FindUnitById(0x9999), nullptr);

    // The factors can be recomputed: 27.737 is 9.80665 times 2.828 (twice the root of 2), 13.868
    // is half of that, and 0.03937 is 1 / 25.4. Names must match in case, so "MM/S" gives 0.0.
    EXPECT_EQ(GetUnitFactorByName(u"mm/s2[p-p]"), 27.737394862892227);
    EXPECT_EQ(GetUnitFactorByName(u"mm/s\u00B2[peak]"), 13.868697431446114);
    EXPECT_EQ(GetUnitFactorByName(u"mil"), 0.03937007874015748);
    EXPECT_EQ(GetUnitFactorByName(u"MM/S"), 0.0);
    EXPECT_EQ(GetUnitFactorByName(u""), 0.0);
}

TEST(UnitsTest, ParseFormatAndConvert)
{
    const double root2 = 1.4142135623730951;
    // The text after the number must be a known unit name as a whole, or the result is 0.0, as for
    // "5 mm/s x"; "2,5" is the exception here and gives 2.0. For °F only the factor 1.8 counts,
    // without the offset of 32.
    const std::pair<const char16_t*, double> parsed[] = {
        {u"5", 5.0},
        {u"  \t5", 5.0},
        {u"5 mm/s[peak]", 5 * root2},
        {u"5mm/s[peak]", 5 * root2},
        {u"2.5 g[p-p]", 2.5 * 2.8284271247461903},
        {u"2,5", 2.0},
        {u"-5", -5.0},
        {u"-2.5 \u00B0F", -2.5 * 1.8},
        {u"+3", 3.0},
        {u"5 mm/s x", 0.0},
        {u"5 furlong", 0.0},
        {u"", 0.0},
        {u"   ", 0.0},
    };
    for (const auto& [text, value] : parsed)
        EXPECT_EQ(ParseValueWithUnit(text), value) << CString(text).ToUtf8();

    // Two factors apply: parsing turns 2 mm/s[peak] into 2 * 1.414, and the target unit multiplies
    // by 1.414 again, which gives about 4.
    EXPECT_EQ(ConvertToUnit(u"2 mm/s[peak]", 0x2202), 2 * root2 * root2);
    EXPECT_EQ(ConvertToUnit(u"2", 0), 0.0);
    EXPECT_EQ(ConvertToUnit(u"2", 0x9999), 2.0);
    EXPECT_EQ(ApplyUnitFactor(0x3106, 25.4), 25.4 * 0.03937007874015748);
    EXPECT_EQ(ApplyUnitFactor(0x9999, 3.0), 3.0);
    EXPECT_EQ(ConvertFromUnit(2.0, 0x2302), 2.0 / 2.8284271247461903);
    // Unit 0 gives 0.0 in both directions, not a division by zero; an unknown id leaves the value
    // as it is.
    EXPECT_EQ(ConvertFromUnit(5.0, 0), 0.0);
    EXPECT_EQ(ConvertFromUnit(5.0, 0x9999), 5.0);

    // Here °F does get its offset: 20 * 1.8 + 32 = 68. An unknown id has an empty name, but the
    // blank before it stays.
    const std::tuple<int32_t, double, const char16_t*> formatted[] = {
        {0x2202, 2.0, u"2.83 mm/s[peak]"}, {2, 20.0, u"68.00 \u00B0F"}, {1, -40.0, u"-40.00 \u00B0C"},
        {0x2102, -1.0, u"Undefined"},      {2, -1.0, u"Undefined"},     {0x9999, 1.234, u"1.23 "},
    };
    for (const auto& [id, value, text] : formatted)
        EXPECT_EQ(FormatValueWithUnit(id, value), CString(text)) << id;
    EXPECT_EQ(FormatValueWithUnitName(0x2202, 2.0), CString(u"2.000000 mm/s[peak]"));
}

TEST(UnitsTest, NumbersUseAPointUnderACommaLocale)
{
    // The returned string is copied because a later setlocale call may overwrite it.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not available";
    const CString formatted = FormatValueWithUnit(0x2202, 2.0);
    const double parsed = ParseValueWithUnit(u"2.5");
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(formatted, CString(u"2.83 mm/s[peak]"));
    EXPECT_EQ(parsed, 2.5);
}

// Keeps texts and data the same length, so the index that AddString returns is valid for
// SetItemData; at() throws for an index that was not added.
class CFakeCombo : public api::IComboBox
{
public:
    int AddString(const CString& text) override
    {
        texts.push_back(text);
        data.push_back(0);
        return static_cast<int>(texts.size()) - 1;
    }
    void SetItemData(int index, std::intptr_t value) override { data.at(static_cast<size_t>(index)) = value; }
    void SetCurSel(int index) override { selected = index; }

    std::vector<CString> texts;
    std::vector<std::intptr_t> data;
    int selected = -1;
};

TEST(UnitsTest, ComboFillersListTheOfferedUnitsAndSelectTheLastMatch)
{
    CFakeCombo combo;
    FillUnitCombo(combo, 0x2105);
    ASSERT_EQ(combo.texts.size(), 20u);
    EXPECT_EQ(combo.texts.front(), CString(u"g[rms]"));
    EXPECT_EQ(combo.texts.back(), CString(u"mV"));
    EXPECT_EQ(combo.data[3], 0x2102);
    // The id 0x2105 belongs to more than one row: the lookup by id finds "inch/s[rms]" first,
    // while the filler ends on the later "inch/s".
    EXPECT_EQ(combo.texts.at(static_cast<size_t>(combo.selected)), CString(u"inch/s"));

    // It appends: the list is not emptied first.
    FillUnitCombo(combo, 0x4106);
    EXPECT_EQ(combo.texts.size(), 40u);
    // The last row of the second batch is 20 + 19 = 39, so the selection counts the rows that were
    // already in the list.
    EXPECT_EQ(combo.selected, 39);

    CFakeCombo temperature;
    FillTemperatureUnitCombo(temperature, 2);
    ASSERT_EQ(temperature.texts.size(), 2u);
    EXPECT_EQ(temperature.texts[0], CString(u"\u00B0C"));
    EXPECT_EQ(temperature.data[1], 2);
    EXPECT_EQ(temperature.selected, 1);
}

} // namespace

/*
 * Converts, parses and labels engineering values from one table of unit names, ids, factors and
 * offsets. Lookups take the first match from the top, so row order matters where ids repeat:
 * 0x1104 gives "g[rms]", not the later "g". An empty name marks the end of the table, and the
 * "hidden" row ends the part that FillUnitCombo offers. Conversions use the factor alone; only
 * FormatValueWithUnit adds the offset.
 */
#include "model/Units.h"

#include "model/api/IComboBox.h"
#include "platform/base/Numbers.h"

#include <cstddef>

namespace
{

// The factors are the literals of the table, not computed expressions, so every digit stays as stored levels
// expect.
constexpr SUnitInfo kUnits[] = {
    {u"g[rms]", 0x1104, 1.0, 0.0},
    {u"g[peak]", 0x1204, 1.4142135623730951, 0.0},
    {u"g[p-p]", 0x1304, 2.8284271247461903, 0.0},
    {u"mm/s[rms]", 0x2102, 1.0, 0.0},
    {u"mm/s[peak]", 0x2202, 1.4142135623730951, 0.0},
    {u"mm/s[p-p]", 0x2302, 2.8284271247461903, 0.0},
    {u"mm/s\u00B2[rms]", 0x1107, 9.80665, 0.0},
    {u"mm/s\u00B2[peak]", 0x1207, 13.868697431446114, 0.0},
    {u"mm/s\u00B2[p-p]", 0x1307, 27.737394862892227, 0.0},
    {u"inch/s[rms]", 0x2105, 0.03937007874015748, 0.0},
    {u"inch/s", 0x2105, 0.03937007874015748, 0.0},
    {u"inch/s[peak]", 0x2205, 0.055677699306027374, 0.0},
    {u"inch/s[p-p]", 0x2305, 0.11135539861205475, 0.0},
    {u"um[rms]", 0x3103, 1.0, 0.0},
    {u"um[peak]", 0x3203, 1.4142135623730951, 0.0},
    {u"um[p-p]", 0x3303, 2.8284271247461903, 0.0},
    {u"mil[rms]", 0x3106, 0.03937007874015748, 0.0},
    {u"mil[peak]", 0x3206, 0.055677699306027374, 0.0},
    {u"mil[p-p]", 0x3306, 0.11135539861205475, 0.0},
    {u"mV", 0x4106, 1.0, 0.0},
    {u"hidden", 0, 0.0, 0.0},
    {u"g", 0x1104, 1.0, 0.0},
    {u"mm/s", 0x2102, 1.0, 0.0},
    {u"um", 0x3103, 1.0, 0.0},
    {u"mil", 0x3106, 0.03937007874015748, 0.0},
    {u"\u00B0C", 1, 1.0, 0.0},
    {u"\u00B0F", 2, 1.8, 32.0},
    {u"mm/s2[rms]", 0x1107, 9.80665, 0.0},
    {u"mm/s2[peak]", 0x1207, 13.868697431446114, 0.0},
    {u"mm/s2[p-p]", 0x1307, 27.737394862892227, 0.0},
    {u"", 0, 0.0, 0.0},
};

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// An unknown id gives 1.0 and so leaves a value unscaled, whereas id 0 finds the "hidden" row and
// gives 0.0, which a caller must test before dividing.
double FactorOf(int32_t id)
{
    const SUnitInfo* unit = FindUnitById(id);
    return unit ? unit->factor : 1.0;
}

// Rows that share an id are selected in turn, so for 0x2105 "inch/s" replaces "inch/s[rms]" as the
// selection.
void AddUnitItem(api::IComboBox& combo, const SUnitInfo& unit, int32_t selectedId)
{
    const int index = combo.AddString(CString(unit.name));
    if (index < 0)
        return;
    combo.SetItemData(index, unit.id);
    if (unit.id == selectedId)
        combo.SetCurSel(index);
}

} // namespace

const SUnitInfo* FindUnitById(int32_t id)
{
    for (const SUnitInfo& unit : kUnits)
    {
        if (unit.name[0] == u'\0')
            break;
        if (unit.id == id)
            return &unit;
    }
    return nullptr;
}

CString GetUnitName(int32_t id)
{
    const SUnitInfo* unit = FindUnitById(id);
    return unit ? CString(unit->name) : CString();
}

// The whole name must match exactly; an unknown one gives 0.0, not the 1.0 that FactorOf gives for
// an unknown id.
double GetUnitFactorByName(const CString& name)
{
    if (name.IsEmpty())
        return 0.0;
    for (const SUnitInfo& unit : kUnits)
    {
        if (unit.name[0] == u'\0')
            break;
        if (name == unit.name)
            return unit.factor;
    }
    return 0.0;
}

double ApplyUnitFactor(int32_t id, double value)
{
    return value * FactorOf(id);
}

// Reverses ApplyUnitFactor: 1.0 in unit 0x2105 becomes about 25.4. The zero factor of id 0 gives
// 0.0 instead of a division by zero.
double ConvertFromUnit(double value, int32_t id)
{
    const double factor = FactorOf(id);
    return factor == 0.0 ? 0.0 : value / factor;
}

// "12,5 mm" gives 5, the index of the unit name. A second separator ends the number, so "1.2.3"
// gives 3, and text without a number, such as "mm", gives 0.
int FindNumberEnd(const CString& text)
{
    const int length = text.GetLength();
    int pos = 0;
    while (pos < length && IsBlank(text[pos]))
        ++pos;
    // A leading sign belongs to the number, so scales below zero can be entered.
    if (pos < length && (text[pos] == u'-' || text[pos] == u'+'))
        ++pos;
    bool separatorSeen = false;
    for (; pos < length; ++pos)
    {
        const char16_t c = text[pos];
        if (IsDigit(c))
            continue;
        if ((c == u'.' || c == u',') && !separatorSeen)
        {
            separatorSeen = true;
            continue;
        }
        break;
    }
    while (pos < length && IsBlank(text[pos]))
        ++pos;
    return pos;
}

double ParseValueWithUnit(const CString& text)
{
    const int pos = FindNumberEnd(text);
    const double number = _wtof(text);
    // A bare number must return here: the factor of an empty name is 0.0 and would turn "5" into
    // 0.
    if (pos == text.GetLength())
        return number;
    return number * GetUnitFactorByName(text.Mid(pos));
}

double ConvertToUnit(const CString& text, int32_t id)
{
    const double factor = FactorOf(id);
    return factor == 0.0 ? 0.0 : ParseValueWithUnit(text) * factor;
}

CString FormatValueWithUnit(int32_t id, double value)
{
    // GetValue of both measurement nodes returns -1.0 when there is no reading, so this is tested
    // before scaling.
    if (value == -1.0)
        return CString(u"Undefined");
    const SUnitInfo* unit = FindUnitById(id);
    // A value of 100 with id 2 gives 100 * 1.8 + 32 = 212; an unknown id shows the value as it is.
    const double shown = unit ? value * unit->factor + unit->offset : value;
    CString result;
    result.Format(u"%.2f %s", shown, unit ? CString(unit->name) : CString());
    return result;
}

CString FormatValueWithUnitName(int32_t id, double value)
{
    CString result;
    result.Format(u"%f %s", value, GetUnitName(id));
    return result;
}

void FillUnitCombo(api::IComboBox& combo, int32_t id)
{
    for (const SUnitInfo& unit : kUnits)
    {
        if (unit.name[0] == u'\0' || CString(unit.name).CompareNoCase(u"hidden") == 0)
            break;
        AddUnitItem(combo, unit, id);
    }
}

void FillTemperatureUnitCombo(api::IComboBox& combo, int32_t id)
{
    for (const SUnitInfo& unit : kUnits)
    {
        // The scan has to pass the "hidden" row, because both temperature rows stand after it.
        if (unit.name[0] == u'\0')
            break;
        if (unit.id == UNIT_CELSIUS || unit.id == UNIT_FAHRENHEIT)
            AddUnitItem(combo, unit, id);
    }
}

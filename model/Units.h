#pragma once

#include "platform/base/String.h"

#include <cstdint>

namespace api
{
class IComboBox;
}

// One row of the engineering-unit table.
struct SUnitInfo
{
    const char16_t* name;
    int32_t id;
    double factor;
    double offset;
};

// Unit ids of vibration measurements are 0xQDUU; only the quantity nibble Q is ever taken apart.
constexpr int UnitQuantity(int32_t id)
{
    return (id >> 12) & 0xF;
}

constexpr int32_t UNIT_CELSIUS = 1;
constexpr int32_t UNIT_FAHRENHEIT = 2;

[[nodiscard]] const SUnitInfo* FindUnitById(int32_t id);
[[nodiscard]] CString GetUnitName(int32_t id);
[[nodiscard]] double GetUnitFactorByName(const CString& name);
[[nodiscard]] double ApplyUnitFactor(int32_t id, double value);
[[nodiscard]] double ConvertFromUnit(double value, int32_t id);
// Where the leading number of a text ends: blanks, a sign, digits with one decimal separator ("." or ","),
// and the blanks after them.
[[nodiscard]] int FindNumberEnd(const CString& text);
[[nodiscard]] double ParseValueWithUnit(const CString& text);
[[nodiscard]] double ConvertToUnit(const CString& text, int32_t id);
[[nodiscard]] CString FormatValueWithUnit(int32_t id, double value);
[[nodiscard]] CString FormatValueWithUnitName(int32_t id, double value);
void FillUnitCombo(api::IComboBox& combo, int32_t id);
void FillTemperatureUnitCombo(api::IComboBox& combo, int32_t id);

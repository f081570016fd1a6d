#include "app/instrument/MeasurmentData.h"

CMeasurmentData::CMeasurmentData()
    : m_timestamp(COleDateTime::GetCurrentTime())
{
}

void CMeasurmentData::SetValue(int index, double value)
{
    SetValueAt(value, index);
}

void CMeasurmentData::SetValueAt(double value, int index)
{
    if (index < 0)
        return;
    if (index >= kFoldedIndex)
        index = 4;
    const auto position = static_cast<size_t>(index);
    if (position >= m_values.size())
        m_values.resize(position + 1);
    m_values[position] = {value, index};
}

double CMeasurmentData::GetValueAt(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_values.size())
        return -1.0;
    return m_values[static_cast<size_t>(index)].value;
}

namespace
{

// The position that a unit code's quantity is read from.
int KeyOfUnit(int code)
{
    switch ((code >> 12) & 0xF)
    {
    case 0x1:
    case 0x5:
    case 0x6:
        return 0;
    case 0x2:
        return 1;
    case 0x3:
        return 2;
    case 0x4:
        return 3;
    default:
        return code & 0xF000;
    }
}

} // namespace

double CMeasurmentData::GetValueByKey(int key) const
{
    if (key > 4095)
        key = KeyOfUnit(key);
    for (const MeasurementValueEntry& entry : m_values)
    {
        if (entry.key == key)
            return entry.value;
    }
    return -1.0;
}

void CMeasurmentData::SetValueByKey(double value, int key)
{
    for (MeasurementValueEntry& entry : m_values)
    {
        if (entry.key == key)
        {
            entry.value = value;
            return;
        }
    }
    m_values.push_back({value, key});
}

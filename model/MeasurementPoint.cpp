/*
 * Carries data points between memory, a binary archive and XML, and turns their values into text
 * for display. Each derived point first lets its base class handle the timestamp, gives up if that
 * fails, and then adds its own fields. The archive form carries no field names, so the order of
 * the stream operators is the format, while the XML form goes by element and attribute names. The
 * same XML code serves both directions: the cursor decides whether a member is written or filled.
 */
#include "model/MeasurementPoint.h"

#include "core/lib/utils/StringUtils.h"
#include "core/stdex/xml/Serialize.h"
#include "model/ArchiveFormat.h"
#include "model/Units.h"
#include "platform/base/Archive.h"
#include "platform/base/Numbers.h"

#include <utility>

bool CMeasurementPoint::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        WriteArchiveTimestamp(ar, m_timestamp);
        return true;
    }
    // A false result also ends the derived Serialize, so no further fields are taken from a stream
    // that failed at its first one.
    if (!ReadArchiveTimestamp(ar, m_timestamp))
        return false;
    // Done on loading only; storing writes the timestamp as it stands.
    if (m_timestamp.GetStatus() == COleDateTime::invalid)
        m_timestamp = COleDateTime::GetCurrentTime();
    return true;
}

CString CMeasurementPoint::FormatTimestamp() const
{
    // The order and separators must match what ParseTimestamp cuts at. Fractions of a second are
    // not written, so the XML form keeps whole seconds.
    return m_timestamp.Format(u"%Y-%m-%d %H:%M:%S");
}

void CVibrationMeasurement::Serialize(CArchive& ar)
{
    // Both branches must list the fields in the same order. Nothing in the stream tells them
    // apart, so a swap in one branch would silently exchange two values.
    if (ar.IsStoring())
        ar << m_acceleration << m_velocity << m_displacement;
    else
        ar >> m_acceleration >> m_velocity >> m_displacement;
}

bool CVibDataPoint::Serialize(CArchive& ar)
{
    if (!CMeasurementPoint::Serialize(ar))
        return false;
    if (ar.IsStoring())
        ar << m_acceleration << m_velocity << m_displacement;
    else
        ar >> m_acceleration >> m_velocity >> m_displacement;
    return true;
}

namespace
{

// The stored value of the unit's quantity; the acceleration for quantities other than 1 to 3.
double StoredValue(const CVibDataPoint& point, int32_t unitId)
{
    switch (UnitQuantity(unitId))
    {
    case 2:
        return point.m_velocity;
    case 3:
        return point.m_displacement;
    default:
        return point.m_acceleration;
    }
}

} // namespace

double CVibDataPoint::GetValue(int32_t unitId) const
{
    const int quantity = UnitQuantity(unitId);
    // Without this test the acceleration that StoredValue falls back to would be scaled by the
    // factor of an unrelated quantity. For quantity 2, a velocity of 4.0 and a factor of 0.5 give
    // 2.0.
    if (quantity < 1 || quantity > 3)
        return m_acceleration;
    return ApplyUnitFactor(unitId, StoredValue(*this, unitId));
}

CString CVibDataPoint::FormatValue(int32_t unitId) const
{
    // FormatValueWithUnit applies the unit's factor itself, so it gets the stored value, scaled once.
    return FormatValueWithUnit(unitId, StoredValue(*this, unitId));
}

bool CTemperatureDataPoint::Serialize(CArchive& ar)
{
    if (!CMeasurementPoint::Serialize(ar))
        return false;
    if (ar.IsStoring())
        ar << m_temperature;
    else
        ar >> m_temperature;
    return true;
}

CString CTemperatureDataPoint::FormatValue(int32_t unitId) const
{
    return FormatValueWithUnit(unitId, m_temperature);
}

bool CBalanceDataPoint::Serialize(CArchive& ar)
{
    if (!CMeasurementPoint::Serialize(ar))
        return false;
    // The five runs come before the other fields, three doubles each, so 15 doubles precede the
    // frequency. Their order in this list is part of the archive format.
    for (CVibrationMeasurement* run : {&m_initial, &m_trial1, &m_trial2, &m_trial3, &m_final})
        run->Serialize(ar);
    if (ar.IsStoring())
    {
        ar << m_frequency << m_trialWeight << m_shaftDiameter << m_weight << m_angle << m_improvement;
        ar << m_position << m_binNumber << m_frequencyRange;
    }
    else
    {
        ar >> m_frequency >> m_trialWeight >> m_shaftDiameter >> m_weight >> m_angle >> m_improvement;
        ar >> m_position >> m_binNumber >> m_frequencyRange;
    }
    return true;
}

namespace
{

using stdex::xml::CSelect;
using stdex::xml::CSerialize;

// Integers go through the unsigned accessor, which writes and reads them as signed decimals.
void SerializeInt(CSerialize* cursor, const char16_t* name, int32_t& value)
{
    // The cast keeps the bits both ways: -1 goes through as 4294967295 and comes back as -1. A
    // result of 0 leaves the value as it was.
    auto raw = static_cast<unsigned>(value);
    if (cursor->SerializeUInt(name, raw) != 0)
        value = static_cast<int32_t>(raw);
}

void SerializeTriple(CSerialize* cursor, double& a, double& s, double& d)
{
    cursor->SerializeDouble(u"a", a);
    cursor->SerializeDouble(u"s", s);
    cursor->SerializeDouble(u"d", d);
}

// "YYYY-MM-DD HH:MM:SS", cut at the first "-", the next "-", a blank and two ":"; a missing part reads as 0.
COleDateTime ParseTimestamp(CString text)
{
    // Each call takes one part off the front of the text, so the calls must stay separate
    // statements in this order. "2024-03-05 14:07:09" gives 2024, 3, 5, 14, 7 and 9. The text is a
    // by-value copy, so the caller's string is not cut.
    const int year = _wtoi(SplitAtFirst(u"-", text));
    const int month = _wtoi(SplitAtFirst(u"-", text));
    const int day = _wtoi(SplitAtFirst(u" ", text));
    const int hour = _wtoi(SplitAtFirst(u":", text));
    const int minute = _wtoi(SplitAtFirst(u":", text));
    const int second = _wtoi(text);
    return COleDateTime(year, month, day, hour, minute, second);
}

} // namespace

int CMeasurementPoint::Serialize(CSerialize* cursor)
{
    if (cursor == nullptr || cursor->GetCurrent() == nullptr)
        return 0;
    if (cursor->IsLoading())
        return SerializeXmlAttributes(cursor);
    // The selection has to last while the attributes are written, or they would land on the parent
    // element. The virtual call lets the derived class add its own values.
    const CSelect element(cursor, u"mpoint");
    return element.IsSelected() ? SerializeXmlAttributes(cursor) : 0;
}

int CMeasurementPoint::SerializeXmlAttributes(CSerialize* cursor)
{
    if (cursor == nullptr || cursor->GetCurrent() == nullptr)
        return 0;
    CString text;
    if (cursor->IsStoring())
    {
        text = FormatTimestamp();
        return cursor->SerializeString(u"timestamp", text);
    }
    // A point without the attribute keeps the time it had and still counts as read.
    if (cursor->SerializeString(u"timestamp", text) != 0)
        m_timestamp = ParseTimestamp(text);
    return 1;
}

int CVibrationMeasurement::Serialize(CSerialize* cursor)
{
    if (cursor == nullptr || cursor->GetCurrent() == nullptr)
        return 0;
    const CSelect element(cursor, u"VIBMeasurment");
    if (element.IsSelected())
        SerializeTriple(cursor, m_acceleration, m_velocity, m_displacement);
    // Only storing without an element is a failure. When loading, a missing element keeps the
    // three values and returns 1.
    return cursor->IsStoring() && !element.IsSelected() ? 0 : 1;
}

int CVibDataPoint::SerializeXmlAttributes(CSerialize* cursor)
{
    if (CMeasurementPoint::SerializeXmlAttributes(cursor) == 0)
        return 0;
    SerializeTriple(cursor, m_acceleration, m_velocity, m_displacement);
    return 1;
}

int CTemperatureDataPoint::SerializeXmlAttributes(CSerialize* cursor)
{
    if (CMeasurementPoint::SerializeXmlAttributes(cursor) == 0)
        return 0;
    cursor->SerializeDouble(u"temperature", m_temperature);
    return 1;
}

int CBalanceDataPoint::SerializeXmlAttributes(CSerialize* cursor)
{
    if (CMeasurementPoint::SerializeXmlAttributes(cursor) == 0)
        return 0;
    const CSelect balancing(cursor, u"Balancing");
    // A stored point may lack this element: loading then keeps the balancing fields as they are
    // and succeeds, while storing cannot go on without it. The same holds for "Result" below.
    if (!balancing.IsSelected())
        return cursor->IsStoring() ? 0 : 1;
    const std::pair<const char16_t*, CVibrationMeasurement*> runs[] = {{u"Initial", &m_initial},
                                                                       {u"Trial1", &m_trial1},
                                                                       {u"Trial2", &m_trial2},
                                                                       {u"Trial3", &m_trial3},
                                                                       {u"Final", &m_final}};
    for (const auto& [name, run] : runs)
    {
        // Selected inside the loop, so each run's selection ends before the next one starts and
        // the runs become siblings. The first run's values end up in Balancing, Initial,
        // VIBMeasurment.
        const CSelect element(cursor, name);
        if (element.IsSelected() && run->Serialize(cursor) == 0)
            return 0;
    }
    const CSelect result(cursor, u"Result");
    if (!result.IsSelected())
        return cursor->IsStoring() ? 0 : 1;
    // These names are the stored form. Changing one, even just its spelling, would leave that
    // value unread in existing files.
    cursor->SerializeDouble(u"Frequnecy", m_frequency);
    cursor->SerializeDouble(u"TrialWeight", m_trialWeight);
    cursor->SerializeDouble(u"ShaftDiamter", m_shaftDiameter);
    cursor->SerializeDouble(u"Weight", m_weight);
    cursor->SerializeDouble(u"Angle", m_angle);
    cursor->SerializeDouble(u"Improvment", m_improvement);
    SerializeInt(cursor, u"Position", m_position);
    SerializeInt(cursor, u"BinNumber", m_binNumber);
    cursor->SerializeDouble(u"FrequencyRange", m_frequencyRange);
    return 1;
}

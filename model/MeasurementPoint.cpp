#include "model/MeasurementPoint.h"

#include "model/ArchiveFormat.h"
#include "model/Units.h"
#include "platform/base/Archive.h"

bool CMeasurementPoint::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        WriteArchiveTimestamp(ar, m_timestamp);
        return true;
    }
    if (!ReadArchiveTimestamp(ar, m_timestamp))
        return false;
    if (m_timestamp.GetStatus() == COleDateTime::invalid)
        m_timestamp = COleDateTime::GetCurrentTime();
    return true;
}

CString CMeasurementPoint::FormatTimestamp() const
{
    return m_timestamp.Format(u"%Y-%m-%d %H:%M:%S");
}

void CVibrationMeasurement::Serialize(CArchive& ar)
{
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

#include "model/TemperatureMeasurementNode.h"

#include "model/Units.h"
#include "platform/base/Archive.h"

CTemperatureMeasurementNode::CTemperatureMeasurementNode()
    : CMeasurementNode(NODE_TEMPERATURE)
{
}

CMeasurementNode* CTemperatureMeasurementNode::Clone() const
{
    auto* clone = new CTemperatureMeasurementNode();
    CloneBaseInto(*clone);
    clone->m_alarmLow = m_alarmLow;
    clone->m_alarmHigh = m_alarmHigh;
    clone->m_warningLow = m_warningLow;
    clone->m_warningHigh = m_warningHigh;
    clone->m_unit = m_unit;
    return clone;
}

bool CTemperatureMeasurementNode::IsModified()
{
    return IsDataModified() || CMeasurementNode::IsModified();
}

bool CTemperatureMeasurementNode::Serialize(CArchive& ar)
{
    return SerializeRecord(ar, 0);
}

void CTemperatureMeasurementNode::SetUnit(int32_t unitId)
{
    if (unitId == m_unit)
        return;
    m_unit = unitId;
    SetModifiedFlag(true);
}

double CTemperatureMeasurementNode::GetValue(int index) const
{
    const CTemperatureDataPoint* point = GetAt(index);
    return point ? point->m_temperature : -1.0;
}

void CTemperatureMeasurementNode::SetLevel(double& field, double level)
{
    if (field == level)
        return;
    field = level;
    SetModifiedFlag(true);
}

bool CTemperatureMeasurementNode::SerializeRecord(CArchive& ar, int depth)
{
    if (!CMeasurementNode::SerializeRecord(ar, depth))
        return false;
    if (ar.IsStoring())
    {
        ar << m_unit << m_alarmLow << m_alarmHigh << m_warningLow << m_warningHigh;
    }
    else
    {
        ar >> m_unit >> m_alarmLow >> m_alarmHigh >> m_warningLow >> m_warningHigh;
        if (m_unit == 0 || m_unit > UNIT_FAHRENHEIT)
            m_unit = UNIT_CELSIUS;
    }
    return CImplMeasurementDataSet<CTemperatureDataPoint>::Serialize(ar);
}

/*
 * Copies, stores and reads back a temperature measurement, which joins the shared state of
 * CMeasurementNode to a set of readings. Both storage forms run in one order, base state, then
 * unit and levels, then readings, and stop when the base step fails. The setters raise the
 * modified flag only on a real change, while cloning and loading write the unit and levels
 * directly.
 */
#include "model/TemperatureMeasurementNode.h"

#include "core/stdex/xml/Serialize.h"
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
    // Readings and node state are marked as modified separately, so either one is enough.
    return IsDataModified() || CMeasurementNode::IsModified();
}

bool CTemperatureMeasurementNode::Serialize(CArchive& ar)
{
    return SerializeRecord(ar, 0);
}

int CTemperatureMeasurementNode::SerializeXml(stdex::xml::CSerialize* cursor)
{
    if (CMeasurementNode::SerializeXml(cursor) == 0)
        return 0;
    auto unit = static_cast<unsigned>(m_unit);
    // m_unit is assigned only after a non-zero result; otherwise the node keeps the unit it had.
    if (cursor->SerializeUInt(u"Unit", unit) != 0)
        m_unit = static_cast<int32_t>(unit);
    {
        // The block ends the life of the selection before the readings are serialized.
        const stdex::xml::CSelect alarm(cursor, u"alarm");
        if (alarm.IsSelected())
        {
            cursor->SerializeDouble(u"alow", m_alarmLow);
            cursor->SerializeDouble(u"ahigh", m_alarmHigh);
            cursor->SerializeDouble(u"wlow", m_warningLow);
            cursor->SerializeDouble(u"whigh", m_warningHigh);
        }
    }
    return CImplMeasurementDataSet<CTemperatureDataPoint>::SerializeXml(cursor);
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
        // Zero and ids above 2 fall back to Celsius: a stored 3 becomes 1, while 2 stays
        // Fahrenheit.
        if (m_unit == 0 || m_unit > UNIT_FAHRENHEIT)
            m_unit = UNIT_CELSIUS;
    }
    return CImplMeasurementDataSet<CTemperatureDataPoint>::Serialize(ar);
}

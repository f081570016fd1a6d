/*
 * Keeps the levels, unit, type and direction of a vibration measurement and stores them between
 * the base node state and the readings, in archives and in XML. The unit also decides which of a
 * reading's three stored quantities GetValue returns. Archive records are read in two forms: one
 * carries a direction, the other does not, and then the direction is derived from the node's name.
 */
#include "model/VibrationMeasurementNode.h"

#include "core/lib/translate/Translate.h"
#include "core/stdex/xml/Serialize.h"
#include "model/Units.h"
#include "platform/base/Archive.h"

#include <utility>

namespace
{

// Files written by this program set this marker in the measurement type's top byte; a direction follows it.
constexpr int32_t kDirectionMarker = 0x01000000;
// Covers the whole top byte, so any non-zero value there announces a direction, not just the
// marker written here.
constexpr uint32_t kMarkerMask = 0xFF000000u;

} // namespace

CVibrationMeasurementNode::CVibrationMeasurementNode()
    : CMeasurementNode(NODE_VIBRATION)
{
}

CMeasurementNode* CVibrationMeasurementNode::Clone() const
{
    auto* clone = new CVibrationMeasurementNode();
    CloneBaseInto(*clone);
    clone->m_warning = m_warning;
    clone->m_worn = m_worn;
    clone->m_alarm = m_alarm;
    clone->m_unit = m_unit;
    clone->m_measurementType = m_measurementType;
    clone->m_direction = m_direction;
    return clone;
}

bool CVibrationMeasurementNode::IsModified()
{
    return IsDataModified() || CMeasurementNode::IsModified();
}

bool CVibrationMeasurementNode::Serialize(CArchive& ar)
{
    return SerializeRecord(ar, 0);
}

CString CVibrationMeasurementNode::GetUnitText() const
{
    return GetUnitName(m_unit);
}

int CVibrationMeasurementNode::SerializeXml(stdex::xml::CSerialize* cursor)
{
    if (CMeasurementNode::SerializeXml(cursor) == 0)
        return 0;
    // A field changes only after a non-zero result. The key "tupe" is part of the stored form, so
    // respelling it would miss values saved under it.
    for (const auto& [name, field] : {std::pair{u"unit", &m_unit}, std::pair{u"tupe", &m_measurementType},
                                      std::pair{u"direction", &m_direction}})
    {
        auto value = static_cast<unsigned>(*field);
        if (cursor->SerializeUInt(name, value) != 0)
            *field = static_cast<int32_t>(value);
    }
    {
        const stdex::xml::CSelect alarm(cursor, u"alarm");
        if (alarm.IsSelected())
        {
            cursor->SerializeDouble(u"warning", m_warning);
            cursor->SerializeDouble(u"worn", m_worn);
            cursor->SerializeDouble(u"alarm", m_alarm);
        }
    }
    return CImplMeasurementDataSet<CVibDataPoint>::SerializeXml(cursor);
}

void CVibrationMeasurementNode::SetUnit(int32_t unitId)
{
    SetField(m_unit, unitId);
}

double CVibrationMeasurementNode::GetValue(int index) const
{
    const CVibDataPoint* point = GetAt(index);
    if (!point)
        return -1.0;
    // Unit 0x2102 has quantity 2 and selects the velocity; 0x4106 has quantity 4, which no case
    // covers, and gives -1.0.
    switch (UnitQuantity(m_unit))
    {
    case 1:
        return point->m_acceleration;
    case 2:
        return point->m_velocity;
    case 3:
        return point->m_displacement;
    default:
        return -1.0;
    }
}

CString CVibrationMeasurementNode::GetDirectionText() const
{
    switch (m_direction)
    {
    case DIRECTION_AXIAL:
        return TranslateText(u"[T_AXIAL]", u"Axial");
    case DIRECTION_HORIZONTAL:
        return TranslateText(u"[T_HORIZONTAL]", u"Horizontal");
    case DIRECTION_VERTICAL:
        return TranslateText(u"[T_VERTICAL]", u"Vertical");
    default:
        return TranslateText(u"[_FREE]", u"Free");
    }
}

// Looks for parts of words, ignoring case, in a fixed order: "Motor VERT 2" gives vertical, and
// "Axial horizontal" gives horizontal because that test comes first.
int32_t CVibrationMeasurementNode::DirectionFromName(const CString& name)
{
    CString lower = name;
    lower.MakeLower();
    if (lower.Find(u"horiz") >= 0)
        return DIRECTION_HORIZONTAL;
    if (lower.Find(u"vert") >= 0)
        return DIRECTION_VERTICAL;
    if (lower.Find(u"axial") >= 0)
        return DIRECTION_AXIAL;
    return DIRECTION_FREE;
}

bool CVibrationMeasurementNode::SerializeRecord(CArchive& ar, int depth)
{
    if (!CMeasurementNode::SerializeRecord(ar, depth))
        return false;
    if (ar.IsStoring())
    {
        ar << m_unit << m_warning << m_worn << m_alarm;
        // Type 1 is written as 0x01000001, which tells the reader that a direction follows.
        ar << static_cast<int32_t>(m_measurementType | kDirectionMarker) << m_direction;
    }
    else
    {
        ar >> m_unit >> m_warning >> m_worn >> m_alarm >> m_measurementType;
        // The direction is read only when the marker announces it; otherwise the read would
        // consume the start of the readings.
        if ((static_cast<uint32_t>(m_measurementType) & kMarkerMask) != 0)
            ar >> m_direction;
        else
            m_direction = DirectionFromName(GetName());
        // The top byte is cleared only after the test above has used it. Left in place, 0x01000001
        // would satisfy neither IsStandard nor IsBearingCondition.
        m_measurementType = static_cast<int32_t>(static_cast<uint32_t>(m_measurementType) & ~kMarkerMask);
    }
    return CImplMeasurementDataSet<CVibDataPoint>::Serialize(ar);
}

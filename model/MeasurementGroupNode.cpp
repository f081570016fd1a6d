/*
 * Adds a kind to a tree node, which picks its image and is stored with it.
 */
#include "model/MeasurementGroupNode.h"

#include "platform/base/Archive.h"

CMeasurementGroupNode::CMeasurementGroupNode()
    : CMeasurementNode(NODE_GROUP)
{
}

CMeasurementGroupNode::CMeasurementGroupNode(int32_t groupKind)
    : CMeasurementNode(NODE_GROUP)
    , m_groupKind(groupKind)
{
}

CMeasurementNode* CMeasurementGroupNode::Clone() const
{
    auto* clone = new CMeasurementGroupNode(m_groupKind);
    CloneBaseInto(*clone);
    return clone;
}

void CMeasurementGroupNode::SetGroupType(int32_t groupKind)
{
    // Setting the same kind again must not mark the project as modified.
    if (groupKind == m_groupKind)
        return;
    m_groupKind = groupKind;
    SetModifiedFlag(true);
}

int CMeasurementGroupNode::GetImage() const
{
    switch (m_groupKind)
    {
    case GROUP_PLANT:
        return 4;
    case GROUP_BUILDING:
        return 5;
    case GROUP_DEPARTMENT:
        return 6;
    case GROUP_MEASUREMENT_GROUP:
        return 1;
    case GROUP_MACHINE:
        return 2;
    case GROUP_BALANCING_REPORTS:
        return 14;
    default:
        // Generic groups end here, as do unknown kinds, which reading accepts unchecked.
        return 7;
    }
}

bool CMeasurementGroupNode::SerializeRecord(CArchive& ar, int depth)
{
    // The base record includes the whole subtree, so a group's kind comes after its last
    // descendant in the archive. Moving it forward would break the reading of stored files.
    if (!CMeasurementNode::SerializeRecord(ar, depth))
        return false;
    if (ar.IsStoring())
        ar << m_groupKind;
    else
        ar >> m_groupKind;
    return true;
}

/*
 * Joins a tree node with its balancing runs: a record holds the node and its children first, then
 * the points, and reading must keep that order.
 */
#include "model/BalanceMeasurementNode.h"

CBalanceMeasurementNode::CBalanceMeasurementNode()
    : CMeasurementNode(NODE_BALANCE)
{
}

CMeasurementNode* CBalanceMeasurementNode::Clone() const
{
    auto* clone = new CBalanceMeasurementNode();
    CloneBaseInto(*clone);
    return clone;
}

bool CBalanceMeasurementNode::Serialize(CArchive& ar)
{
    return SerializeRecord(ar, 0);
}

bool CBalanceMeasurementNode::SerializeRecord(CArchive& ar, int depth)
{
    if (!CMeasurementNode::SerializeRecord(ar, depth))
        return false;
    return CImplMeasurementDataSet<CBalanceDataPoint>::Serialize(ar);
}

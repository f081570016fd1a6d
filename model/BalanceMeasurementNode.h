#pragma once

#include "model/MeasurementDataSet.h"
#include "model/MeasurementNode.h"
#include "model/MeasurementPoint.h"

// A balancing report: each point is one balancing run. Its modified state is the node's alone.
class CBalanceMeasurementNode : public CMeasurementNode, public CImplMeasurementDataSet<CBalanceDataPoint>
{
public:
    CBalanceMeasurementNode();

    [[nodiscard]] CMeasurementNode* Clone() const override;
    // The node record followed by the data set.
    bool Serialize(CArchive& ar) override;
    // The node's attributes only; the points have the data set's own operation.
    using CMeasurementNode::SerializeXml;

protected:
    bool SerializeRecord(CArchive& ar, int depth) override;
};

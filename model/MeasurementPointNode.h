#pragma once

#include "model/MeasurementNode.h"

// A measurement point of the older tree form; made only when a stored tree is read.
class CMeasurementPointNode : public CMeasurementNode
{
public:
    CMeasurementPointNode()
        : CMeasurementNode(NODE_MEASUREMENT_POINT)
    {
    }
};

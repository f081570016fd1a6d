#pragma once

#include "model/MeasurementNode.h"

// A machine of the older tree form; made only when a stored tree is read.
class CMachineNode : public CMeasurementNode
{
public:
    CMachineNode()
        : CMeasurementNode(NODE_MACHINE)
    {
    }
};

#pragma once

#include "model/MeasurementNode.h"

// Group kinds; machines are groups of kind 5, new measurement points groups of kind 3.
enum GroupKind : int32_t
{
    GROUP_PLANT = 0,
    GROUP_BUILDING = 1,
    GROUP_DEPARTMENT = 2,
    GROUP_MEASUREMENT_GROUP = 3,
    GROUP_GENERIC = 4,
    GROUP_MACHINE = 5,
    GROUP_BALANCING_REPORTS = 6,
};

// A group of any kind: locations, machines, measurement points and the "Balancing reports" group.
class CMeasurementGroupNode : public CMeasurementNode
{
public:
    CMeasurementGroupNode();
    explicit CMeasurementGroupNode(int32_t groupKind);

    [[nodiscard]] CMeasurementNode* Clone() const override;
    [[nodiscard]] virtual int GetImage() const;
    [[nodiscard]] virtual int32_t GetGroupType() const { return m_groupKind; }
    void SetGroupType(int32_t groupKind);

protected:
    bool SerializeRecord(CArchive& ar, int depth) override;

private:
    int32_t m_groupKind = GROUP_PLANT;
};

// Named by the tree fill's admit rule only; no such node is ever made.
class CTemplateGroupNode : public CMeasurementGroupNode
{
};

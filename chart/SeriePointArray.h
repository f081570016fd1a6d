#pragma once

#include "chart/ChartTypes.h"

#include <cstddef>
#include <vector>

// The points of a serie in one contiguous block, kept in the chosen order,
// with the running extents of every point added since the store was last empty.
class SeriePointArray
{
public:
    static constexpr size_t GrowthStep = 1000;

    SeriePointArray();

    // Non-finite points are refused: they have no place on an axis and would
    // break the order that the visible-range search relies on.
    [[nodiscard]] bool Insert(const SChartXYPoint& point);
    void Reset();
    void SetOrder(PointOrder order);

    [[nodiscard]] PointOrder GetOrder() const { return m_order; }
    [[nodiscard]] size_t GetCount() const { return m_items.size(); }
    [[nodiscard]] size_t GetCapacity() const { return m_capacity; }
    [[nodiscard]] const SChartXYPoint& operator[](size_t index) const { return m_items[index]; }
    [[nodiscard]] const SChartXYPoint* Data() const { return m_items.data(); }

    [[nodiscard]] double GetXMin() const { return m_xMin; }
    [[nodiscard]] double GetXMax() const { return m_xMax; }
    [[nodiscard]] double GetYMin() const { return m_yMin; }
    [[nodiscard]] double GetYMax() const { return m_yMax; }
    // Whether the points stand in ascending X whatever the chosen order, so
    // that a range of X can be found by bisection.
    [[nodiscard]] bool IsAscendingX() const { return m_ascendingX; }

private:
    void Grow();
    void Widen(const SChartXYPoint& point);
    void FollowAscendingX(size_t index);

    double m_xMin = 0.0;
    double m_xMax = 0.0;
    double m_yMin = 0.0;
    double m_yMax = 0.0;
    std::vector<SChartXYPoint> m_items;
    size_t m_capacity = GrowthStep;
    PointOrder m_order = PointOrder::AscendingX;
    bool m_ascendingX = true;
};

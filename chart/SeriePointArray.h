#pragma once

#include "chart/ChartTypes.h"

#include <cmath>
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
    // Adds the points that source(i, point) gives for i in [0, count), as
    // Insert would one by one, but with room made once and the extents, the
    // blocks' extents and the ascent of X followed in the same pass. A source
    // giving false skips that i. Returns the number of points added.
    template <class Source>
    size_t Append(size_t count, Source&& source);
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
    // The lowest and highest Y of the points [from, to) folded into low and
    // high: from kept extents of whole blocks of points, so that a dense pixel
    // column reads a few of its points and not all of them.
    void SpanY(size_t from, size_t to, double& low, double& high) const;
    // The first of the points [from, to) whose X is above the limit, or to;
    // only while X ascends. Searched on the blocks' last X first, so that it
    // reads one block of points.
    [[nodiscard]] size_t UpperBoundX(size_t from, size_t to, double limit) const;

    static constexpr size_t SpanBlock = 64;

private:
    struct Span
    {
        double low;
        double high;
        double lastX;
    };

    void RebuildSpans(size_t from);
    void ScanY(size_t from, size_t to, double& low, double& high) const;

    void Grow();
    void Reserve(size_t count);
    void AppendInOrder(const SChartXYPoint& point);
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
    std::vector<Span> m_spans; // of each block of SpanBlock points, the last one partly filled
};

// Inlined into the append loop: a call per point costs as much as its work.
[[gnu::always_inline]] inline void SeriePointArray::AppendInOrder(const SChartXYPoint& point)
{
    const size_t index = m_items.size();
    if (index == 0)
    {
        m_xMin = m_xMax = point.X;
        m_yMin = m_yMax = point.Y;
    }
    else
    {
        m_xMin = m_xMin < point.X ? m_xMin : point.X;
        m_xMax = m_xMax > point.X ? m_xMax : point.X;
        m_yMin = m_yMin < point.Y ? m_yMin : point.Y;
        m_yMax = m_yMax > point.Y ? m_yMax : point.Y;
        if (m_items[index - 1].X > point.X)
            m_ascendingX = false;
    }
    if (index % SpanBlock == 0)
        m_spans.push_back({point.Y, point.Y, point.X});
    else
    {
        Span& span = m_spans.back();
        span.low = span.low < point.Y ? span.low : point.Y;
        span.high = span.high > point.Y ? span.high : point.Y;
        span.lastX = point.X;
    }
    m_items.push_back(point);
}

template <class Source>
size_t SeriePointArray::Append(size_t count, Source&& source)
{
    Reserve(m_items.size() + count);
    size_t added = 0;
    SChartXYPoint point{};
    for (size_t i = 0; i < count; ++i)
    {
        if (!source(i, point) || !std::isfinite(point.X) || !std::isfinite(point.Y))
            continue;
        ++added;
        const bool inOrder =
            m_order == PointOrder::None || m_items.empty() ||
            (m_order == PointOrder::AscendingY ? point.Y >= m_items.back().Y : point.X >= m_items.back().X);
        if (inOrder)
            AppendInOrder(point);
        else
            (void)Insert(point); // its place lies among the held points
    }
    return added;
}

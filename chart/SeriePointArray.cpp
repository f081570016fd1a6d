#include "chart/SeriePointArray.h"

#include <algorithm>
#include <cmath>

namespace
{

double KeyOf(const SChartXYPoint& point, PointOrder order)
{
    return order == PointOrder::AscendingY ? point.Y : point.X;
}

} // namespace

SeriePointArray::SeriePointArray()
{
    m_items.reserve(m_capacity);
}

void SeriePointArray::Grow()
{
    // Whole growth steps, but at least half again, so that loading millions
    // of points does not copy the block a thousand times.
    const size_t wanted = std::max(m_capacity + GrowthStep, m_capacity + m_capacity / 2);
    const size_t capacity = (wanted + GrowthStep - 1) / GrowthStep * GrowthStep;
    m_items.reserve(capacity); // strong guarantee: on failure the old block stays
    m_capacity = capacity;
}

void SeriePointArray::Widen(const SChartXYPoint& point)
{
    if (m_items.empty())
    {
        m_xMin = m_xMax = point.X;
        m_yMin = m_yMax = point.Y;
        return;
    }
    m_xMin = std::min(m_xMin, point.X);
    m_xMax = std::max(m_xMax, point.X);
    m_yMin = std::min(m_yMin, point.Y);
    m_yMax = std::max(m_yMax, point.Y);
}

// The point at index was just placed: X stays ascending if it fits between its neighbours.
void SeriePointArray::FollowAscendingX(size_t index)
{
    const double x = m_items[index].X;
    if (index > 0 && m_items[index - 1].X > x)
        m_ascendingX = false;
    if (index + 1 < m_items.size() && x > m_items[index + 1].X)
        m_ascendingX = false;
}

bool SeriePointArray::Insert(const SChartXYPoint& point)
{
    if (!std::isfinite(point.X) || !std::isfinite(point.Y))
        return false;
    if (m_items.size() == m_capacity)
        Grow();
    Widen(point);
    if (m_order == PointOrder::None || m_items.empty() ||
        KeyOf(point, m_order) >= KeyOf(m_items.back(), m_order))
    {
        m_items.push_back(point);
        FollowAscendingX(m_items.size() - 1);
        return true;
    }
    const double key = KeyOf(point, m_order);
    const auto at =
        std::upper_bound(m_items.begin(), m_items.end(), key,
                         [this](double k, const SChartXYPoint& p) { return k < KeyOf(p, m_order); });
    FollowAscendingX(static_cast<size_t>(m_items.insert(at, point) - m_items.begin()));
    return true;
}

void SeriePointArray::Reset()
{
    std::vector<SChartXYPoint> fresh;
    fresh.reserve(GrowthStep);
    m_items.swap(fresh);
    m_capacity = GrowthStep;
    m_xMin = m_xMax = m_yMin = m_yMax = 0.0;
    m_ascendingX = true;
}

void SeriePointArray::SetOrder(PointOrder order)
{
    m_order = order;
    if (order != PointOrder::None)
        std::stable_sort(m_items.begin(), m_items.end(),
                         [order](const SChartXYPoint& a, const SChartXYPoint& b)
                         { return KeyOf(a, order) < KeyOf(b, order); });
    m_ascendingX = std::is_sorted(m_items.begin(), m_items.end(),
                                  [](const SChartXYPoint& a, const SChartXYPoint& b) { return a.X < b.X; });
}

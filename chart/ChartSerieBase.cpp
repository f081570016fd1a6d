/*
 * Stores a serie's points and answers what part of them the axes show. The store's order decides
 * the path: with sorted X or Y, the matching axis range is bisected into an index range, from
 * which the visible extent of the other coordinate is taken. Adding or removing points refits both
 * axes under a repaint suspension before anything is drawn. Labels are kept by point index, apart
 * from the points.
 */
#include "chart/ChartSerieBase.h"

#include "chart/ChartAxis.h"
#include "chart/ChartHost.h"

#include <algorithm>

template <class PointType>
CChartSerieBase<PointType>::CChartSerieBase(IChartHost* chart)
    : CChartSerie(chart)
{
}

template <class PointType>
CPoint CChartSerieBase<PointType>::GetScreenPoint(size_t index) const
{
    // The index is not checked here and must be below GetPointCount().
    const PointType& point = m_points[index];
    const auto map = [](const CChartAxis* axis, double value)
    {
        if (axis == nullptr)
            return 0;
        // A range of zero width gives no scale, so the point goes to the middle of the axis span.
        if (axis->GetMin() == axis->GetMax())
            return axis->SpanMiddle();
        return axis->IsDiscrete() ? axis->ValueToPixelDiscrete(value) : axis->ValueToPixel(value);
    };
    return {map(m_horizontalAxis, point.X), map(m_verticalAxis, point.Y)};
}

template <class PointType>
bool CChartSerieBase<PointType>::GetSerieYMinMax(double& minimum, double& maximum) const
{
    // A hidden or empty serie returns false and leaves the outputs as they were, so it has no say
    // in a fit.
    if (!m_visible || m_points.GetCount() == 0)
        return false;
    minimum = m_points.GetYMin();
    maximum = m_points.GetYMax();
    return true;
}

template <class PointType>
bool CChartSerieBase<PointType>::GetSerieXMinMax(double& minimum, double& maximum) const
{
    if (!m_visible || m_points.GetCount() == 0)
        return false;
    minimum = m_points.GetXMin();
    maximum = m_points.GetXMax();
    return true;
}

// Needs lo <= hi, both valid indices, and sorted keys; the result stays within [lo, hi]. With keys
// 1, 3, 5, 7, 9 over 0 to 4, value 4 returns index 1 (key 3, below it) while value 6 returns index
// 3 (key 7, above it).
template <class PointType>
size_t CChartSerieBase<PointType>::Search(double value, size_t lo, size_t hi) const
{
    const bool byY = m_points.GetOrder() == PointOrder::AscendingY;
    const auto key = [&](size_t i) { return byY ? m_points[i].Y : m_points[i].X; };
    for (;;)
    {
        const size_t mid = lo + (hi - lo) / 2;
        if (key(mid) > value)
        {
            // Tested before mid - 1, which would wrap around for the unsigned index 0.
            if (lo >= mid)
                return lo;
            hi = mid - 1;
        }
        else
        {
            if (mid >= hi)
                return hi;
            lo = mid + 1;
        }
    }
}

template <class PointType>
bool CChartSerieBase<PointType>::GetVisibleIndexRange(size_t& first, size_t& last) const
{
    const size_t count = m_points.GetCount();
    // Checked first because count - 1 would wrap around on an empty store.
    if (count == 0)
        return false;
    const CChartAxis* axis = nullptr;
    switch (m_points.GetOrder())
    {
    case PointOrder::None:
        first = 0;
        last = count - 1;
        return true;
    case PointOrder::AscendingX:
        axis = m_horizontalAxis;
        break;
    case PointOrder::AscendingY:
        axis = m_verticalAxis;
        break;
    }
    if (axis == nullptr)
        return false;
    first = Search(axis->GetMin(), 0, count - 1);
    // Starting at first guarantees last >= first. Either end may lie one point outside the axis
    // range.
    last = Search(axis->GetMax(), first, count - 1);
    return true;
}

template <class PointType>
bool CChartSerieBase<PointType>::GetVisibleYMinMax(double& minimum, double& maximum) const
{
    size_t first = 0;
    size_t last = 0;
    // Only points sorted by X make the visible X range one run of indices, whose Y values can then
    // be scanned.
    if (!m_visible || m_points.GetOrder() != PointOrder::AscendingX || !GetVisibleIndexRange(first, last))
        return false;
    minimum = maximum = m_points[first].Y;
    // last is inclusive, hence last + 1 as the end.
    m_points.SpanY(first, last + 1, minimum, maximum);
    return true;
}

template <class PointType>
bool CChartSerieBase<PointType>::GetVisibleXMinMax(double& minimum, double& maximum) const
{
    size_t first = 0;
    size_t last = 0;
    if (!m_visible || m_points.GetOrder() != PointOrder::AscendingY || !GetVisibleIndexRange(first, last))
        return false;
    // Seeded from a real point, as a start at zero would stretch a range lying wholly above or
    // below it.
    minimum = maximum = m_points[first].X;
    for (size_t i = first; i <= last; ++i)
    {
        minimum = std::min(minimum, m_points[i].X);
        maximum = std::max(maximum, m_points[i].X);
    }
    return true;
}

template <class PointType>
void CChartSerieBase<PointType>::SetPointOrder(PointOrder order)
{
    m_points.SetOrder(order);
}

template <class PointType>
void CChartSerieBase<PointType>::AddPoint(const PointType& point)
{
    if (!m_points.Insert(point))
        return;
    {
        // The block ends the suspension before the new points are drawn below.
        const CRepaintSuspension suspension(m_chart);
        RefitAxes();
    }
    if (m_chart == nullptr)
        return;
    // Adds just the new points to the kept picture, which is cheaper than redrawing the whole
    // chart for each one.
    if (CDC* dc = m_chart->GetMemoryDC())
        DrawNewPoints(*dc);
    m_chart->InvalidateChart();
}

template <class PointType>
void CChartSerieBase<PointType>::RemoveAllPoints()
{
    m_points.Reset();
    // Labels are keyed by index and would otherwise attach themselves to unrelated new points.
    m_pointLabels.clear();
    // A stale index would skip or misplace the next incremental segments.
    m_lastDrawnIndex = 0;
    const CRepaintSuspension suspension(m_chart);
    RefitAxes();
    RepaintChart();
}

template <class PointType>
void CChartSerieBase<PointType>::RefitAxes()
{
    if (m_horizontalAxis != nullptr)
        m_horizontalAxis->RefitToSeries();
    if (m_verticalAxis != nullptr)
        m_verticalAxis->RefitToSeries();
}

// Takes ownership and replaces a label already at that index. The label must not be null, since
// DrawPointLabels calls Draw on each entry. No repaint is requested.
template <class PointType>
void CChartSerieBase<PointType>::SetPointLabel(size_t index, std::unique_ptr<IChartPointLabel> label)
{
    m_pointLabels[index] = std::move(label);
}

template <class PointType>
void CChartSerieBase<PointType>::DrawPointLabels(CDC& dc)
{
    for (const auto& [index, label] : m_pointLabels)
        label->Draw(dc, index);
}

template <class PointType>
bool CChartSerieBase<PointType>::OnMouseEvent(ChartMouseEvent event, const CPoint& point)
{
    if (m_mouseListener == nullptr)
        return false;
    // The cheap checks come before the hit test, which keeps frequent mouse moves inexpensive.
    const bool wanted = event == ChartMouseEvent::Move ? m_notifyOnMove : m_notifyOnClick;
    if (!wanted)
        return false;
    int index = -1;
    if (!HitTest(point, index))
        return false;
    m_mouseListener->OnMouseEventSerie(event, point.x, point.y, this, index);
    return true;
}

// The member functions are defined in this source file, so another point type needs its own
// instantiation here.
template class CChartSerieBase<SChartXYPoint>;

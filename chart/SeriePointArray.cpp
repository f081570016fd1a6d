/*
 * Keeps a serie's points in one contiguous block and lets ranges of them be searched without
 * reading every point. Each point stored updates the extents, the ascending-X flag and the spans,
 * which hold the low Y, high Y and last X of each run of 64 points. SpanY and UpperBoundX answer
 * from those spans, so code that moves points has to call RebuildSpans from the first moved index
 * before either is used again.
 */
#include "chart/SeriePointArray.h"

#include <algorithm>
#include <cmath>

namespace
{

// For PointOrder::None this gives X, but Insert and SetOrder test for None before a key decides
// anything.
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
    // From 1000 this gives 2000; from 3000 the half-again rule wins with 4500, rounded up to 5000.
    // m_capacity is set only after the reserve succeeded, so it never promises room that is not
    // there.
    const size_t capacity = (wanted + GrowthStep - 1) / GrowthStep * GrowthStep;
    m_items.reserve(capacity); // strong guarantee: on failure the old block stays
    m_capacity = capacity;
}

// Room for count points in whole growth steps, and for their blocks; at
// least half again, so that many small appends do not copy the block each time.
void SeriePointArray::Reserve(size_t count)
{
    if (count <= m_capacity)
        return;
    const size_t wanted = std::max(count, m_capacity + m_capacity / 2);
    // A request for 2500 at capacity 1000 gives 3000, and the spans then get room for 47 blocks.
    const size_t capacity = (wanted + GrowthStep - 1) / GrowthStep * GrowthStep;
    m_items.reserve(capacity);
    m_spans.reserve((capacity + SpanBlock - 1) / SpanBlock);
    m_capacity = capacity;
}

void SeriePointArray::Widen(const SChartXYPoint& point)
{
    // Must run before the point is stored: an empty store means the extents still hold placeholder
    // zeros, which would otherwise stay in the range of data such as 5 to 9.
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
    // The flag is only lowered here, since adding a point cannot mend a descent elsewhere. Reset
    // and SetOrder are what raise it again.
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
    // Grown before Widen, so that a failed allocation here leaves the extents as they were.
    if (m_items.size() == m_capacity)
        Grow();
    Widen(point);
    if (m_order == PointOrder::None || m_items.empty() ||
        KeyOf(point, m_order) >= KeyOf(m_items.back(), m_order))
    {
        // The size is read before the point is stored, so it is the new point's index: 0, 64, 128
        // and so on open a new span.
        if (m_items.size() % SpanBlock == 0)
            m_spans.push_back({point.Y, point.Y, point.X});
        else
        {
            Span& span = m_spans.back();
            span.low = std::min(span.low, point.Y);
            span.high = std::max(span.high, point.Y);
            span.lastX = point.X;
        }
        m_items.push_back(point);
        FollowAscendingX(m_items.size() - 1);
        return true;
    }
    const double key = KeyOf(point, m_order);
    // Equal keys go after those already held, as on the append path, so duplicates keep their
    // order of arrival: a 2 put into 1, 2, 2, 5 lands at index 3.
    const auto at =
        std::upper_bound(m_items.begin(), m_items.end(), key,
                         [this](double k, const SChartXYPoint& p) { return k < KeyOf(p, m_order); });
    const auto index = static_cast<size_t>(m_items.insert(at, point) - m_items.begin());
    FollowAscendingX(index);
    // Every point behind the new one moved up by one, so the spans from its block to the end are
    // stale.
    RebuildSpans(index);
    return true;
}

void SeriePointArray::Reset()
{
    // Swapping in a fresh vector gives the large block back, where clear() would keep it. The
    // chosen order survives a reset.
    std::vector<SChartXYPoint> fresh;
    fresh.reserve(GrowthStep);
    m_items.swap(fresh);
    m_capacity = GrowthStep;
    m_xMin = m_xMax = m_yMin = m_yMax = 0.0;
    m_ascendingX = true;
    m_spans.clear();
}

void SeriePointArray::SetOrder(PointOrder order)
{
    m_order = order;
    // None leaves the points as they stand; it does not bring back the order of arrival after an
    // earlier sort.
    if (order != PointOrder::None)
        std::stable_sort(m_items.begin(), m_items.end(),
                         [order](const SChartXYPoint& a, const SChartXYPoint& b)
                         { return KeyOf(a, order) < KeyOf(b, order); });
    RebuildSpans(0);
    m_ascendingX = std::is_sorted(m_items.begin(), m_items.end(),
                                  [](const SChartXYPoint& a, const SChartXYPoint& b) { return a.X < b.X; });
}

// The blocks from the one holding index on, the points having moved.
void SeriePointArray::RebuildSpans(size_t index)
{
    const size_t blocks = (m_items.size() + SpanBlock - 1) / SpanBlock;
    m_spans.resize(blocks);
    // With 200 points and index 130, blocks 2 and 3 are rebuilt, the last from points 192 to 199.
    // An empty store has no blocks and skips the loop.
    for (size_t block = index / SpanBlock; block < blocks; ++block)
    {
        const size_t from = block * SpanBlock;
        const size_t to = std::min(from + SpanBlock, m_items.size());
        Span span{m_items[from].Y, m_items[from].Y, m_items[to - 1].X};
        ScanY(from + 1, to, span.low, span.high);
        m_spans[block] = span;
    }
}

void SeriePointArray::ScanY(size_t from, size_t to, double& low, double& high) const
{
    // Four lanes, each kept as "lane < y ? lane : y" so that one instruction updates it.
    double lows[4] = {low, low, low, low};
    double highs[4] = {high, high, high, high};
    const SChartXYPoint* points = m_items.data();
    size_t i = from;
    for (; i + 4 <= to; i += 4)
    {
        for (size_t lane = 0; lane < 4; ++lane)
        {
            const double y = points[i + lane].Y;
            lows[lane] = lows[lane] < y ? lows[lane] : y;
            highs[lane] = highs[lane] > y ? highs[lane] : y;
        }
    }
    // The up to three points left over go into lane 0; an empty range leaves low and high
    // unchanged.
    for (; i < to; ++i)
    {
        const double y = points[i].Y;
        lows[0] = lows[0] < y ? lows[0] : y;
        highs[0] = highs[0] > y ? highs[0] : y;
    }
    low = std::min({lows[0], lows[1], lows[2], lows[3]});
    high = std::max({highs[0], highs[1], highs[2], highs[3]});
}

void SeriePointArray::SpanY(size_t from, size_t to, double& low, double& high) const
{
    // For [10, 200) the whole blocks are 1 and 2: points 10 to 63 and 192 to 199 are scanned, the
    // rest comes from two spans. [10, 60) holds no whole block and is scanned directly.
    const size_t firstWhole = (from + SpanBlock - 1) / SpanBlock;
    const size_t endWhole = to / SpanBlock;
    if (firstWhole >= endWhole)
    {
        ScanY(from, to, low, high);
        return;
    }
    ScanY(from, firstWhole * SpanBlock, low, high);
    for (size_t block = firstWhole; block < endWhole; ++block)
    {
        low = std::min(low, m_spans[block].low);
        high = std::max(high, m_spans[block].high);
    }
    ScanY(endWhole * SpanBlock, to, low, high);
}

size_t SeriePointArray::UpperBoundX(size_t from, size_t to, double limit) const
{
    // Also keeps to - 1 below from wrapping around when to is 0.
    if (from >= to)
        return to;
    const size_t lastBlock = (to - 1) / SpanBlock;
    size_t block = from / SpanBlock;
    if (m_spans[block].lastX <= limit)
    {
        // Galloping from the block, then bisection: the first block ending above the limit.
        size_t step = 1;
        while (block + step <= lastBlock && m_spans[block + step].lastX <= limit)
        {
            block += step;
            step *= 2;
        }
        // The galloping stopped because block + step ends above the limit or lies past the last
        // block, so the answer is after block and no later than this end.
        const auto end = m_spans.begin() + static_cast<std::ptrdiff_t>(std::min(block + step, lastBlock + 1));
        const auto found = std::partition_point(m_spans.begin() + static_cast<std::ptrdiff_t>(block + 1), end,
                                                [limit](const Span& span) { return span.lastX <= limit; });
        block = static_cast<size_t>(found - m_spans.begin());
        if (block > lastBlock)
            return to;
    }
    const SChartXYPoint* points = m_items.data();
    // The first and last blocks may reach outside [from, to), so the bisection is clamped to the
    // range.
    const size_t first = std::max(from, block * SpanBlock);
    const size_t last = std::min(to, (block + 1) * SpanBlock);
    return static_cast<size_t>(std::upper_bound(points + first, points + last, limit,
                                                [](double value, const SChartXYPoint& point)
                                                { return value < point.X; }) -
                               points);
}

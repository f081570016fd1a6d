#include "chart/ChartLineSerie.h"

#include "chart/ChartAxis.h"
#include "chart/ChartHost.h"

#include "platform/ui/DC.h"

#include <algorithm>
#include <cmath>

namespace
{

// Far outside any device, yet small enough that a device can add offsets to it.
constexpr double ScreenLimit = 1 << 28;

// Screen coordinates of one axis in double precision, as ValueToScreen maps
// them but with the division taken out of the per-point work.
class CScreenMap
{
public:
    explicit CScreenMap(const CChartAxis* axis)
        : m_axis(axis)
    {
        if (axis == nullptr || axis->GetMin() == axis->GetMax())
        {
            m_constant = true;
            m_base = axis == nullptr ? 0 : axis->SpanMiddle();
            return;
        }
        m_discrete = axis->IsDiscrete();
        const int length = std::abs(axis->GetSpanEnd() - axis->GetSpanStart());
        m_minimum = axis->GetMin();
        m_scale = length / (axis->GetMax() - axis->GetMin());
        const bool forward = axis->IsHorizontal() != axis->IsInverted();
        m_base = axis->IsInverted() ? axis->GetSpanEnd() : axis->GetSpanStart();
        m_sign = forward ? 1.0 : -1.0;
    }

    // The plain map without the per-point checks, for a tight loop.
    struct Linear
    {
        double base;
        double sign;
        double minimum;
        double scale;
        [[nodiscard]] double operator()(double value) const
        {
            return base + sign * CChartAxis::Floor((value - minimum) * scale);
        }
    };
    [[nodiscard]] bool IsLinear() const { return !m_constant && !m_discrete; }
    [[nodiscard]] Linear GetLinear() const { return {m_base, m_sign, m_minimum, m_scale}; }

    [[nodiscard]] double operator()(double value) const
    {
        if (m_constant)
            return m_base;
        if (m_discrete)
            return m_axis->ValueToPixelDiscrete(value);
        return m_base + m_sign * CChartAxis::Floor((value - m_minimum) * m_scale);
    }

private:
    const CChartAxis* m_axis;
    bool m_constant = false;
    bool m_discrete = false;
    double m_base = 0.0;
    double m_sign = 1.0;
    double m_minimum = 0.0;
    double m_scale = 0.0;
};

struct Segment
{
    double x0, y0, x1, y1;
};

// Liang-Barsky: cuts the segment to the box; false when nothing of it is inside.
bool ClipSegment(Segment& s, double left, double top, double right, double bottom)
{
    const bool inside0 = s.x0 >= left && s.x0 <= right && s.y0 >= top && s.y0 <= bottom;
    const bool inside1 = s.x1 >= left && s.x1 <= right && s.y1 >= top && s.y1 <= bottom;
    if (inside0 && inside1)
        return true;
    const double dx = s.x1 - s.x0;
    const double dy = s.y1 - s.y0;
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {s.x0 - left, right - s.x0, s.y0 - top, bottom - s.y0};
    for (int i = 0; i < 4; ++i)
    {
        if (p[i] == 0.0)
        {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    const Segment cut{s.x0 + t0 * dx, s.y0 + t0 * dy, s.x0 + t1 * dx, s.y0 + t1 * dy};
    s = cut;
    return true;
}

LONG Round(double value)
{
    return static_cast<LONG>(CChartAxis::Floor(std::clamp(value, -ScreenLimit, ScreenLimit) + 0.5));
}

// Values of an axis that all map into a range of pixels: found through the
// inverse of the map and confirmed by the map itself at both ends, which
// covers every value between them since the map is monotonic. Empty (and so
// left to the exact per-point work) where doubles cannot tell the edges.
struct RawRange
{
    double low = 1.0;
    double high = 0.0;
    [[nodiscard]] bool Contains(double value) const { return value >= low && value <= high; }
};

RawRange Preimage(const CScreenMap::Linear& map, double pixelLow, double pixelHigh)
{
    const double k1 = (pixelLow - map.base) * map.sign;
    const double k2 = (pixelHigh - map.base) * map.sign;
    double low = map.minimum + std::min(k1, k2) / map.scale;
    double high = map.minimum + (std::max(k1, k2) + 1.0) / map.scale;
    if (low > high)
        std::swap(low, high);
    // A thousandth of a pixel off each edge, where rounding decides.
    const double inset = 1e-3 / std::abs(map.scale);
    low += inset;
    high -= inset;
    const auto inside = [&](double value)
    {
        const double pixel = map(value);
        return pixel >= pixelLow && pixel <= pixelHigh;
    };
    if (!(low <= high) || !std::isfinite(low) || !std::isfinite(high) || !inside(low) || !inside(high))
        return {};
    return {low, high};
}

// One past the last of the points from `from` on whose X lies in the column,
// the points being in ascending X.
size_t ColumnEnd(const SeriePointArray& points, size_t from, size_t end, const RawRange& column)
{
    if (!column.Contains(points[from].X))
        return from;
    return points.UpperBoundX(from + 1, end, column.high);
}

// The points [from, end) inside the rows, with the lowest and highest Y of
// [from, end - 1) folded into low and high: false when one is outside.
bool SpanY(const SeriePointArray& points, size_t from, size_t end, const RawRange& rows, double& low,
           double& high)
{
    double passedLow = low;
    double passedHigh = high;
    points.SpanY(from, end - 1, passedLow, passedHigh);
    const double exit = points[end - 1].Y;
    if (!rows.Contains(std::min(exit, passedLow)) || !rows.Contains(std::max(exit, passedHigh)))
        return false;
    low = passedLow;
    high = passedHigh;
    return true;
}

// Collects runs of connected points. Within one pixel column only the entry
// and exit points stay in the run; the column's other points become one
// vertical stroke over the pixels that the strokes between all of them cover:
// every pixel from the lowest to the highest point, except the exit point when
// the walk reaches it only at its end (a line's end point is not drawn).
class CPolylineBuilder
{
public:
    explicit CPolylineBuilder(bool decimate)
        : m_decimate(decimate)
    {
    }

    void Add(POINT from, POINT to)
    {
        if (m_run.empty() || !Same(m_last, from))
        {
            EndRun();
            Start(from);
        }
        Append(to);
    }

    // The points after the last one added, all in its column, taken at once:
    // low and high bound the pixels of all but the last of them (the last added
    // one included), exit is the last one's pixel. The walk has passed every
    // pixel from low to high before the final stretch at the exit unless the
    // exit is at one of those bounds; such points are added one by one instead.
    [[nodiscard]] bool ContinueColumn(LONG low, LONG high, LONG exit)
    {
        if (low == high && high == exit)
            return true; // still on the last point's pixel
        if (exit == low || exit == high)
            return false;
        m_passedLow = m_pending ? std::min(m_passedLow, low) : low;
        m_passedHigh = m_pending ? std::max(m_passedHigh, high) : high;
        m_last.y = exit;
        m_pending = true;
        return true;
    }

    CChartLineSerie::Polylines Finish()
    {
        EndRun();
        return std::move(m_result);
    }

private:
    static bool Same(POINT a, POINT b) { return a.x == b.x && a.y == b.y; }

    void Push(POINT p)
    {
        if (m_run.empty() || !Same(m_run.back(), p))
            m_run.push_back(p);
    }

    void Start(POINT p)
    {
        Push(p);
        EnterColumn(p);
    }

    void EnterColumn(POINT p)
    {
        m_last = p;
        m_columnX = p.x;
        m_pending = false;
    }

    void Append(POINT p)
    {
        if (Same(p, m_last))
            return; // a segment of no length draws nothing
        if (!m_decimate)
        {
            m_last = p;
            Push(p);
            return;
        }
        if (p.x == m_columnX)
        {
            // The point that was last becomes one the walk has passed.
            m_passedLow = m_pending ? std::min(m_passedLow, m_last.y) : m_last.y;
            m_passedHigh = m_pending ? std::max(m_passedHigh, m_last.y) : m_last.y;
            m_last = p;
            m_pending = true;
            return;
        }
        FlushColumn();
        Push(p);
        EnterColumn(p);
    }

    void FlushColumn()
    {
        if (!m_pending)
            return;
        const LONG exit = m_last.y;
        LONG low = std::min(m_passedLow, exit);
        LONG high = std::max(m_passedHigh, exit);
        if (exit < m_passedLow)
            low = exit + 1;
        if (exit > m_passedHigh)
            high = exit - 1;
        if (high >= low)
            m_result.strokes.push_back({m_columnX, low, high});
        Push(m_last);
        m_pending = false;
    }

    void EndRun()
    {
        FlushColumn();
        if (m_run.size() >= 2)
            m_result.runs.push_back(std::move(m_run));
        m_run.clear();
    }

    bool m_decimate;
    CChartLineSerie::Polylines m_result;
    std::vector<POINT> m_run;
    POINT m_last{};
    LONG m_columnX = 0;
    LONG m_passedLow = 0;
    LONG m_passedHigh = 0;
    bool m_pending = false;
};

// Line by line: the device strokes a long polyline as one path, far slower
// than its segments, and the pixels are the same.
void DrawPolylines(CDC& dc, const CChartLineSerie::Polylines& lines, int offset)
{
    for (const std::vector<POINT>& run : lines.runs)
    {
        dc.MoveTo(run.front().x + offset, run.front().y + offset);
        for (size_t i = 1; i < run.size(); ++i)
            dc.LineTo(run[i].x + offset, run[i].y + offset);
    }
    for (const CChartLineSerie::Stroke& stroke : lines.strokes)
    {
        // The end point of a line is not drawn: one past the highest pixel.
        dc.MoveTo(stroke.x + offset, stroke.low + offset);
        dc.LineTo(stroke.x + offset, stroke.high + 1 + offset);
    }
}

} // namespace

CChartLineSerie::CChartLineSerie(IChartHost* chart)
    : CChartXYSerie(chart)
{
}

void CChartLineSerie::SetWidth(int width)
{
    m_penWidth = width;
    RepaintChart();
}

void CChartLineSerie::SetPenStyle(int style)
{
    m_penStyle = style;
    RepaintChart();
}

void CChartLineSerie::SetSmooth(bool smooth)
{
    m_smooth = smooth;
    RepaintChart();
}

bool CChartLineSerie::ExtendedRange(size_t& first, size_t& last) const
{
    if (!GetVisibleIndexRange(first, last))
        return false;
    if (first > 0)
        --first;
    if (last + 1 < m_points.GetCount())
        ++last;
    return first != last;
}

CChartLineSerie::Polylines CChartLineSerie::BuildPolylines(size_t first, size_t last, const CRect& clip,
                                                           bool decimate) const
{
    const CScreenMap mapX(m_horizontalAxis);
    const CScreenMap mapY(m_verticalAxis);
    // Lines leaving the box are cut a little outside it, so that the pen's
    // width and the device's own clipping still draw their ends.
    const double margin = m_penWidth + 2.0 + (m_shadow ? m_shadowDepth : 0);
    const double left = clip.left - margin;
    const double top = clip.top - margin;
    const double right = clip.right + margin;
    const double bottom = clip.bottom + margin;

    CPolylineBuilder builder(decimate);
    const SChartXYPoint* points = m_points.Data();
    const auto inside = [&](double x, double y)
    { return x >= left && x <= right && y >= top && y <= bottom; };
    const auto walk = [&](const auto& toX, const auto& toY, size_t from, size_t to, double& px, double& py)
    {
        for (size_t i = from; i <= to; ++i)
        {
            const double x = toX(points[i].X);
            const double y = toY(points[i].Y);
            if (inside(px, py) && inside(x, y))
            {
                // Unclipped screen points are whole pixels already.
                builder.Add({static_cast<LONG>(px), static_cast<LONG>(py)},
                            {static_cast<LONG>(x), static_cast<LONG>(y)});
            }
            else
            {
                Segment s{px, py, x, y};
                if (ClipSegment(s, left, top, right, bottom))
                    builder.Add({Round(s.x0), Round(s.y0)}, {Round(s.x1), Round(s.y1)});
            }
            px = x;
            py = y;
        }
    };
    if (!mapX.IsLinear() || !mapY.IsLinear())
    {
        double px = mapX(points[first].X);
        double py = mapY(points[first].Y);
        walk(mapX, mapY, first + 1, last, px, py);
        return builder.Finish();
    }
    const CScreenMap::Linear toX = mapX.GetLinear();
    const CScreenMap::Linear toY = mapY.GetLinear();
    double px = toX(points[first].X);
    double py = toY(points[first].Y);
    if (!decimate)
    {
        walk(toX, toY, first + 1, last, px, py);
        return builder.Finish();
    }
    // Where many points share a pixel column, the points inside the box are
    // taken on their values: only whether they stay in the column and the
    // lowest and highest value, mapped once when the column is left.
    const RawRange rows = Preimage(toY, top, bottom);
    const bool ascendingX = m_points.IsAscendingX();
    RawRange column;
    double columnPixel = 0.0;
    size_t i = first + 1;
    while (i <= last)
    {
        walk(toX, toY, i, i, px, py);
        ++i;
        if (i > last || !inside(px, py))
            continue;
        // A second point in one column: the rest of the column goes by values.
        if (i < first + 2 || toX(points[i - 2].X) != px)
            continue;
        if (px != columnPixel || column.low > column.high)
        {
            column = Preimage(toX, px, px);
            columnPixel = px;
        }
        const size_t taken = i - 1;
        double low = points[taken].Y;
        double high = low;
        double exit = low;
        const size_t end = ascendingX ? ColumnEnd(m_points, i, last + 1, column) : i;
        if (end > i && SpanY(m_points, i, end, rows, low, high))
        {
            exit = points[end - 1].Y;
            i = end;
        }
        else
        {
            for (; i <= last && column.Contains(points[i].X) && rows.Contains(points[i].Y); ++i)
            {
                low = std::min(low, exit);
                high = std::max(high, exit);
                exit = points[i].Y;
            }
        }
        if (i == taken + 1)
            continue;
        const double lowPixel = toY(low);
        const double highPixel = toY(high);
        const double exitPixel = toY(exit);
        if (!builder.ContinueColumn(static_cast<LONG>(std::min(lowPixel, highPixel)),
                                    static_cast<LONG>(std::max(lowPixel, highPixel)),
                                    static_cast<LONG>(exitPixel)))
            walk(toX, toY, taken + 1, i - 1, px, py);
        py = exitPixel;
    }
    return builder.Finish();
}

void CChartLineSerie::MakePens(CPen& line, CPen& shadow) const
{
    if (m_penStyle == PS_SOLID)
    {
        (void)line.CreatePen(PS_SOLID, m_penWidth, m_colour);
        (void)shadow.CreatePen(PS_SOLID, m_penWidth, m_shadowColour);
        return;
    }
    const LOGBRUSH lineBrush{BS_SOLID, m_colour, 0};
    const LOGBRUSH shadowBrush{BS_SOLID, m_shadowColour, 0};
    (void)line.CreatePen(PS_GEOMETRIC | m_penStyle, m_penWidth, &lineBrush);
    (void)shadow.CreatePen(PS_GEOMETRIC | m_penStyle, m_penWidth, &shadowBrush);
}

void CChartLineSerie::DrawAll(CDC& dc)
{
    if (!m_visible || dc.GetSafeHdc() == nullptr)
        return;
    size_t first = 0;
    size_t last = 0;
    if (!ExtendedRange(first, last))
        return;
    CPen line;
    CPen shadow;
    MakePens(line, shadow);
    const int saved = dc.SaveDC();
    dc.SetBkMode(TRANSPARENT);
    dc.IntersectClipRect(&m_drawingRect);
    CPen* oldPen = dc.SelectObject(&line);
    if (m_smooth)
        DrawSmooth(dc, line, shadow);
    else
    {
        const auto runs = BuildPolylines(first, last, m_drawingRect, m_decimate && m_penStyle == PS_SOLID);
        if (m_shadow)
        {
            dc.SelectObject(&shadow);
            DrawPolylines(dc, runs, m_shadowDepth);
            dc.SelectObject(&line);
        }
        DrawPolylines(dc, runs, 0);
        m_lastDrawnIndex = last;
    }
    dc.SelectObject(oldPen);
    dc.RestoreDC(saved);
}

void CChartLineSerie::DrawSmooth(CDC& dc, CPen& line, CPen& shadow)
{
    const size_t count = m_points.GetCount();
    if (count < 2)
        return;
    const CScreenMap mapX(m_horizontalAxis);
    const CScreenMap mapY(m_verticalAxis);
    std::vector<double> knotsX(count);
    std::vector<double> knotsY(count);
    for (size_t i = 0; i < count; ++i)
    {
        knotsX[i] = std::clamp(mapX(m_points[i].X), -ScreenLimit, ScreenLimit);
        knotsY[i] = std::clamp(mapY(m_points[i].Y), -ScreenLimit, ScreenLimit);
    }
    const std::vector<double> controlX = ComputeBezierControlPoints(knotsX);
    const std::vector<double> controlY = ComputeBezierControlPoints(knotsY);
    std::vector<POINT> curve;
    curve.reserve(3 * count);
    curve.push_back({Round(knotsX[0]), Round(knotsY[0])});
    for (size_t i = 0; i + 1 < count; ++i)
    {
        curve.push_back({Round(controlX[2 * i]), Round(controlY[2 * i])});
        curve.push_back({Round(controlX[2 * i + 1]), Round(controlY[2 * i + 1])});
        curve.push_back({Round(knotsX[i + 1]), Round(knotsY[i + 1])});
    }
    if (m_shadow)
    {
        std::vector<POINT> moved = curve;
        for (POINT& p : moved)
        {
            p.x += m_shadowDepth;
            p.y += m_shadowDepth;
        }
        dc.SelectObject(&shadow);
        dc.PolyBezier(moved.data(), static_cast<int>(moved.size()));
        dc.SelectObject(&line);
    }
    dc.PolyBezier(curve.data(), static_cast<int>(curve.size()));
}

std::vector<double> CChartLineSerie::ComputeBezierControlPoints(const std::vector<double>& knots)
{
    if (knots.size() < 2)
        return {};
    const size_t n = knots.size() - 1;
    if (n == 1)
    {
        // One segment: a straight line through both knots.
        const double d = knots[1] - knots[0];
        return {knots[0] + d / 3, knots[0] + 2 * d / 3};
    }
    std::vector<double> rhs(n);
    rhs[0] = knots[0] + 2 * knots[1];
    for (size_t i = 1; i + 1 < n; ++i)
        rhs[i] = 4 * knots[i] + 2 * knots[i + 1];
    rhs[n - 1] = 3 * knots[n - 1];

    std::vector<double> x(n);
    std::vector<double> t(n);
    double pivot = 2.0;
    x[0] = rhs[0] / pivot;
    for (size_t i = 1; i < n; ++i)
    {
        t[i] = 1 / pivot;
        pivot = (i + 1 < n ? 4.0 : 2.0) - t[i];
        x[i] = (rhs[i] - x[i - 1]) / pivot;
    }
    for (size_t i = n - 1; i-- > 0;)
        x[i] -= t[i + 1] * x[i + 1];

    std::vector<double> controls(2 * n);
    for (size_t i = 0; i < n; ++i)
    {
        controls[2 * i] = x[i];
        controls[2 * i + 1] = i + 1 < n ? 2 * knots[i + 1] - x[i + 1] : (knots[n] + x[n - 1]) / 2;
    }
    return controls;
}

void CChartLineSerie::DrawNewPoints(CDC& dc)
{
    if (!m_visible)
        return;
    if (m_shadow || m_smooth)
    {
        DrawAll(dc);
        return;
    }
    if (dc.GetSafeHdc() == nullptr || m_chart == nullptr)
        return;
    const size_t count = m_points.GetCount();
    if (count == 0 || m_lastDrawnIndex + 1 >= count)
        return;
    CPen line;
    CPen shadow;
    MakePens(line, shadow);
    const CRect plot = m_chart->GetPlotRect();
    const int saved = dc.SaveDC();
    dc.SetBkMode(TRANSPARENT);
    dc.IntersectClipRect(&plot);
    CPen* oldPen = dc.SelectObject(&line);
    DrawPolylines(dc, BuildPolylines(m_lastDrawnIndex, count - 1, plot, false), 0);
    m_lastDrawnIndex = count - 1;
    dc.SelectObject(oldPen);
    dc.RestoreDC(saved);
}

bool CChartLineSerie::HitTest(const CPoint& point, int& index) const
{
    index = -1;
    size_t first = 0;
    size_t last = 0;
    if (!m_visible || !GetVisibleIndexRange(first, last))
        return false;
    if (first > 0)
        --first;
    if (last + 1 < m_points.GetCount())
        ++last;
    for (size_t i = first; i < last; ++i)
    {
        const CPoint a = GetScreenPoint(i);
        const CPoint b = GetScreenPoint(i + 1);
        const double dx = static_cast<double>(b.x) - a.x;
        const double dy = static_cast<double>(b.y) - a.y;
        const double length2 = dx * dx + dy * dy;
        if (length2 == 0.0)
            continue;
        const double t = ((point.x - a.x) * dx + (point.y - a.y) * dy) / length2;
        if (t < 0.0 || t > 1.0)
            continue;
        if (std::abs(point.x - (a.x + t * dx)) > 3.0 || std::abs(point.y - (a.y + t * dy)) > 3.0)
            continue;
        const auto near = [&point](const CPoint& p)
        { return std::abs(point.x - p.x) <= 5 && std::abs(point.y - p.y) <= 5; };
        if (near(a))
            index = static_cast<int>(i);
        if (near(b))
            index = static_cast<int>(i + 1);
        return true;
    }
    return false;
}

void CChartLineSerie::DrawLegendSymbol(CDC& dc, const CRect& rect)
{
    if (m_name.empty() || dc.GetSafeHdc() == nullptr)
        return;
    const LOGBRUSH brush{BS_SOLID, m_colour, 0};
    CPen pen;
    (void)pen.CreatePen(PS_GEOMETRIC | m_penStyle, m_penWidth, &brush);
    CPen* oldPen = dc.SelectObject(&pen);
    const int y = (rect.top + rect.bottom) / 2;
    dc.MoveTo(rect.left, y);
    dc.LineTo(rect.right, y);
    dc.SelectObject(oldPen);
}

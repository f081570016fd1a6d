/*
 * Changes the range an axis shows and lays the axis out on a device context. SetMinMax and
 * automatic fits also set the range to go back to; zoom, pan and scroll steps end in SetZoomRange,
 * which leaves that range alone and does not repaint. Before ReserveMargin or Draw, the chart must
 * set span and area and update the first tick. Both then walk the same ticks, one to measure their
 * text and one to paint it.
 */
#include "chart/ChartAxis.h"

#include "chart/ChartAxisLabel.h"
#include "chart/ChartGrid.h"
#include "chart/ChartHost.h"
#include "chart/ChartScrollBar.h"
#include "chart/ChartSerie.h"

#include "platform/ui/DC.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

// Far beyond any screen, yet safe to add small offsets to as an int.
constexpr double PixelLimit = 1 << 28;

// Casting a double outside the int range is undefined, so the value is pinned first. Infinity
// becomes the limit, but clamp lets NaN through, which is why ValueToPixel tests for it
// beforehand.
int ToPixel(double screen)
{
    return static_cast<int>(std::clamp(screen, -PixelLimit, PixelLimit));
}

// Caps scroll step counts, which grow without bound as the shown range shrinks. NaN and infinity
// give 0, not the cap.
int ClampToInt(double value)
{
    if (!std::isfinite(value))
        return 0;
    constexpr double limit = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(value, -limit, limit));
}

} // namespace

CChartAxis::CChartAxis()
    : m_grid(std::make_unique<CChartGrid>())
    , m_label(std::make_unique<CChartAxisLabel>())
{
}

// Defined here because the unique_ptr members need the complete grid, label and scroll bar types
// to delete them. The series are borrowed, so clearing the list deletes none.
CChartAxis::~CChartAxis()
{
    m_series.clear();
}

void CChartAxis::SetDiscrete(bool discrete)
{
    m_discrete = discrete;
    RepaintChart();
}

void CChartAxis::RepaintChart()
{
    if (m_chart != nullptr)
        m_chart->Repaint();
}

int CChartAxis::SpanMiddle() const
{
    const int half = static_cast<int>(std::abs(m_spanEnd - m_spanStart) * 0.5);
    // The start of a vertical span is its larger pixel, hence the subtraction: 100 to 301 across
    // and 300 to 100 upwards both give 200.
    return m_horizontal ? m_spanStart + half : m_spanStart - half;
}

int CChartAxis::ValueToPixel(double value) const
{
    // ValueToScreen divides by the width of the range, so an empty one must not reach it.
    if (HasEmptyRange())
        return SpanMiddle();
    const double screen = ValueToScreen(value);
    if (std::isnan(screen))
        return SpanMiddle();
    return ToPixel(screen);
}

int CChartAxis::GetTickPixel(double value) const
{
    return ValueToPixel(value);
}

double CChartAxis::PixelToValue(int pixel) const
{
    const int length = SpanLength();
    if (HasEmptyRange() || length == 0)
        return m_minimum;
    int offset = 0;
    if (m_horizontal)
        offset = m_inverted ? m_spanEnd - pixel : pixel - m_spanStart;
    else
        offset = m_inverted ? pixel - m_spanEnd : m_spanStart - pixel;
    // The cast comes first so that the division keeps its fraction. On a horizontal span of 100 to
    // 500 showing 0 to 10, pixel 200 has offset 100 and gives 2.5; inverted, its offset is 300 and
    // it gives 7.5.
    return static_cast<double>(offset) / length * (m_maximum - m_minimum) + m_minimum;
}

// On a discrete axis the text has a position of its own, apart from the pixel of the tick mark;
// IsValueInside tests this text position.
int CChartAxis::TextPosition(double value) const
{
    if (HasEmptyRange())
        return SpanMiddle();
    return m_discrete ? ValueToPixelDiscrete(value) : ValueToPixel(value);
}

bool CChartAxis::IsValueInside(double value) const
{
    const int position = TextPosition(value);
    if (m_horizontal)
        return position >= m_spanStart && position <= m_spanEnd;
    return position >= m_spanEnd && position <= m_spanStart;
}

void CChartAxis::SetScrollBar(std::unique_ptr<CChartScrollBar> bar)
{
    m_scrollBar = std::move(bar);
}

void CChartAxis::SyncScrollBar()
{
    if (m_scrollBar != nullptr)
        m_scrollBar->SyncToAxis();
}

void CChartAxis::SetSpan(int start, int end)
{
    m_spanStart = start;
    m_spanEnd = end;
}

void CChartAxis::SetMinMax(double minimum, double maximum)
{
    if (!std::isfinite(minimum) || !std::isfinite(maximum))
        return;
    m_minimum = m_undoMinimum = minimum;
    m_maximum = m_undoMaximum = maximum;
    SyncScrollBar();
    RepaintChart();
}

void CChartAxis::RestoreUndoRange()
{
    m_minimum = m_undoMinimum;
    m_maximum = m_undoMaximum;
    SyncScrollBar();
    RepaintChart();
}

void CChartAxis::SetAutomaticMode(AxisAutoMode mode)
{
    m_autoMode = mode;
    RefitToSeries();
}

void CChartAxis::SetZoomRange(double minimum, double maximum)
{
    if (!m_zoomAllowed || HasEmptyRange())
        return;
    if (!std::isfinite(minimum) || !std::isfinite(maximum))
        return;
    m_minimum = minimum;
    // The minimum stays and the maximum gives way when the span is too small. With the default of
    // 0.001, a request for 5 to 5 becomes 5 to 5.001, and limits in reverse order end the same
    // way.
    m_maximum = maximum - minimum < m_minZoomSpan ? minimum + m_minZoomSpan : maximum;
    SyncScrollBar();
}

void CChartAxis::Pan(int fromPixel, int toPixel)
{
    // The content follows the pointer. With 0 to 10 shown over 400 pixels, a drag 40 pixels to the
    // right gives a delta of -1 and the range -1 to 9. Both limits use one delta, taken before the
    // range moves.
    const double delta = PixelToValue(fromPixel) - PixelToValue(toPixel);
    SetZoomRange(m_minimum + delta, m_maximum + delta);
}

void CChartAxis::AddSerie(CChartSerie* serie)
{
    // A second entry is refused, so a serie can be handed over again without harm, as happens when
    // an axis is replaced.
    if (serie == nullptr || std::find(m_series.begin(), m_series.end(), serie) != m_series.end())
        return;
    m_series.push_back(serie);
}

void CChartAxis::RemoveSerie(CChartSerie* serie)
{
    std::erase(m_series, serie);
}

namespace
{
using SerieExtent = bool (CChartSerie::*)(double&, double&) const;

// The union of the series' extents; an empty or hidden serie leaves the last values in place.
void SeriesExtent(const std::vector<CChartSerie*>& series, SerieExtent extent, double& minimum,
                  double& maximum)
{
    minimum = 0.0;
    maximum = 0.0;
    // The first serie seeds the union; starting from 0 would stretch data lying between 5 and 9
    // down to 0. Without series the result is 0 to 0, an empty range.
    if (series.empty())
        return;
    (void)(series.front()->*extent)(minimum, maximum);
    double lo = 0.0;
    double hi = 0.0;
    for (const CChartSerie* serie : series)
    {
        (void)(serie->*extent)(lo, hi);
        minimum = std::min(minimum, lo);
        maximum = std::max(maximum, hi);
    }
}
} // namespace

void CChartAxis::GetSeriesMinMax(double& minimum, double& maximum) const
{
    SeriesExtent(m_series, m_horizontal ? &CChartSerie::GetSerieXMinMax : &CChartSerie::GetSerieYMinMax,
                 minimum, maximum);
}

void CChartAxis::GetSeriesVisibleMinMax(double& minimum, double& maximum) const
{
    SeriesExtent(m_series, m_horizontal ? &CChartSerie::GetVisibleXMinMax : &CChartSerie::GetVisibleYMinMax,
                 minimum, maximum);
}

void CChartAxis::RefitToSeries()
{
    // New or removed data can change the scroll bar even if the range stays, so this also runs in
    // manual mode.
    SyncScrollBar();
    double lo = 0.0;
    double hi = 0.0;
    switch (m_autoMode)
    {
    case AxisAutoMode::Manual:
        return;
    case AxisAutoMode::AllPoints:
        GetSeriesMinMax(lo, hi);
        break;
    case AxisAutoMode::VisiblePoints:
        GetSeriesVisibleMinMax(lo, hi);
        break;
    }
    if (hi == m_maximum && lo == m_minimum)
        return;
    // The fitted range becomes the one that RestoreUndoRange goes back to, replacing limits given
    // earlier through SetMinMax.
    m_maximum = m_undoMaximum = hi;
    m_minimum = m_undoMinimum = lo;
    SyncScrollBar();
    RepaintChart();
}

void CChartAxis::GetScrollSteps(int& total, int& position) const
{
    double lo = 0.0;
    double hi = 0.0;
    GetSeriesMinMax(lo, hi);
    const double shown = m_maximum - m_minimum;
    const double all = hi - lo;
    if (shown == 0.0 || all == 0.0)
    {
        total = 1;
        position = 1;
        return;
    }
    // One step is a tenth of the shown range. With data from 0 to 100 and 25 to 45 shown, a step
    // is 2 wide, so the total is 50 and the position is 0.25 * 50, cut to 12.
    const double steps = std::ceil(all / (shown / 10));
    total = ClampToInt(steps);
    position = ClampToInt(std::trunc((m_minimum - lo) / all * steps));
}

void CChartAxis::ScrollBySteps(int from, int to, bool reverse)
{
    // Uses the same tenth as GetScrollSteps, so the two must change together. With 25 to 45 shown,
    // moving from step 12 to 15 adds 6.
    const double delta = (m_maximum - m_minimum) / 10 * (to - from);
    if (reverse)
        SetZoomRange(m_minimum - delta, m_maximum - delta);
    else
        SetZoomRange(m_minimum + delta, m_maximum + delta);
    // Other axes may be fitted to the visible points, and scrolling this one has just changed
    // which points those are.
    if (m_chart != nullptr)
        m_chart->RefitVisibleAxes();
}

void CChartAxis::SetVisible(bool visible)
{
    m_visible = visible;
    RepaintChart();
}

void CChartAxis::SetInverted(bool inverted)
{
    m_inverted = inverted;
    RepaintChart();
}

void CChartAxis::SetMarginSize(bool automatic, int pixels)
{
    m_autoMargin = automatic;
    m_marginSize = pixels;
    RepaintChart();
}

void CChartAxis::SetTextColor(COLORREF colour)
{
    m_textColor = colour;
    RepaintChart();
}

void CChartAxis::SetAxisColor(COLORREF colour)
{
    m_axisColor = colour;
    RepaintChart();
}

// Visits the first tick unconditionally and stops at MaxTicks visits, which bounds the work if the
// step is tiny against the range. GetNextTick takes its input by value, so the same variable can
// receive the result.
template <typename F>
void CChartAxis::ForEachTick(F&& visit) const
{
    double tick = GetFirstTick();
    visit(tick);
    for (int count = 1; count < MaxTicks && GetNextTick(tick, tick); ++count)
        visit(tick);
}

CSize CChartAxis::GetMaxTickTextSize(CDC& dc) const
{
    CFont font;
    if (!font.CreatePointFont(m_fontSize, m_fontFace, &dc))
        return {};
    CFont* oldFont = dc.SelectObject(&font);
    CSize largest;
    CString text;
    const auto measure = [&](double value)
    {
        GetTickText(text, value);
        const CSize size = dc.GetTextExtent(text);
        largest.cx = std::max(largest.cx, size.cx);
        largest.cy = std::max(largest.cy, size.cy);
    };
    if (HasEmptyRange())
        measure(m_minimum);
    else
        ForEachTick(
            [&](double value)
            {
                if (IsValueInside(value))
                    measure(value);
            });
    // The local font must leave the device context before it is destroyed.
    dc.SelectObject(oldFont);
    return largest;
}

int CChartAxis::ReserveMargin(CRect& plot, CDC& dc, const CRect& rect)
{
    if (!m_visible)
        return 0;
    const CSize tick = GetMaxTickTextSize(dc);
    const CSize label = m_label->GetSize(dc);
    if (m_horizontal)
    {
        // Text of height 14 and a label of height 18 reserve 14 + 6 + 18 = 38 pixels. The min and
        // max calls below only ever shrink the plot, so axes can reserve their margins one after
        // another.
        if (m_autoMargin)
            m_marginSize = tick.cy + 6 + label.cy;
        if (m_secondary)
            plot.top = std::max<LONG>(plot.top, rect.top + m_marginSize);
        else
            plot.bottom = std::min<LONG>(plot.bottom, rect.bottom - m_marginSize);
        // Tick text is centred on its tick, so half of the widest one can stick out past the right
        // end of the span.
        plot.right = std::min<LONG>(plot.right, rect.right - 3 - tick.cx / 2);
        return m_marginSize;
    }
    if (m_autoMargin)
        m_marginSize = tick.cx + 10 + label.cx;
    plot.top = std::max<LONG>(plot.top, rect.top + 3 + tick.cy / 2);
    if (m_secondary)
        plot.right = std::min<LONG>(plot.right, rect.right - m_marginSize);
    else
        plot.left = std::max<LONG>(plot.left, rect.left + m_marginSize);
    return m_marginSize;
}

void CChartAxis::Draw(CDC& dc)
{
    if (!m_visible || dc.GetSafeHdc() == nullptr)
        return;
    CPen pen(PS_SOLID, 1, m_axisColor);
    CFont font;
    (void)font.CreatePointFont(m_fontSize, m_fontFace, &dc);
    CPen* oldPen = dc.SelectObject(&pen);
    CFont* oldFont = dc.SelectObject(&font);
    const COLORREF oldColour = dc.SetTextColor(m_textColor);
    const int oldMode = dc.SetBkMode(TRANSPARENT);

    if (m_horizontal)
    {
        const int y = m_secondary ? m_area.bottom - 1 : m_area.top + 1;
        dc.MoveTo(m_spanStart, y);
        dc.LineTo(m_spanEnd, y);
    }
    else
    {
        const int x = m_secondary ? m_area.left + 1 : m_area.right - 1;
        dc.MoveTo(x, m_spanStart);
        dc.LineTo(x, m_spanEnd);
    }
    DrawLabel(dc);
    // The label selects its own font; the ticks need the axis font again.
    dc.SelectObject(&font);
    // DrawTick fills the grid again one pixel at a time, so it must be emptied before the walk and
    // drawn after it.
    m_grid->ClearTicks();
    if (HasEmptyRange())
        DrawTick(m_minimum, dc);
    else
        ForEachTick([&](double value) { DrawTick(value, dc); });
    m_grid->Draw(dc);

    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColour);
    dc.SelectObject(oldFont);
    dc.SelectObject(oldPen);
}

void CChartAxis::DrawTick(double value, CDC& dc)
{
    const int pixel = GetTickPixel(value);
    const int position = TextPosition(value);
    CString text;
    GetTickText(text, value);
    const CSize size = dc.GetTextExtent(text);
    // Measuring the label selects the label's font, so the axis font is remembered and put back
    // before the text is drawn.
    CFont* axisFont = dc.GetCurrentFont();
    const CSize label = m_label->GetSize(dc);
    dc.SelectObject(axisFont);

    // The mark is tested by its own pixel and the text by TextPosition, so on a discrete axis one
    // can appear without the other.
    const bool onSpan = m_horizontal ? pixel >= m_spanStart && pixel <= m_spanEnd
                                     : pixel >= m_spanEnd && pixel <= m_spanStart;
    if (onSpan)
    {
        if (m_horizontal && !m_secondary)
        {
            dc.MoveTo(pixel, m_area.top + 1);
            dc.LineTo(pixel, m_area.top + 4);
        }
        else if (m_horizontal)
        {
            dc.MoveTo(pixel, m_area.bottom - 1);
            dc.LineTo(pixel, m_area.bottom - 4);
        }
        else if (!m_secondary)
        {
            dc.MoveTo(m_area.right - 1, pixel);
            dc.LineTo(m_area.right - 4, pixel);
        }
        else
        {
            dc.MoveTo(m_area.left + 1, pixel);
            dc.LineTo(m_area.left + 4, pixel);
        }
    }
    if (IsValueInside(value))
    {
        if (m_horizontal && !m_secondary)
            dc.TextOut(position - size.cx / 2, m_area.top + 5, text);
        else if (m_horizontal)
            dc.TextOut(position - size.cx / 2, m_area.bottom - size.cy - 5, text);
        else if (!m_secondary)
            dc.TextOut(m_area.left + label.cx + 4, position - size.cy / 2, text);
        else
            dc.TextOut(m_area.left + 6, position - size.cy / 2, text);
    }
    // The grid receives the pixel even if neither mark nor text was drawn.
    m_grid->AddTick(pixel);
}

void CChartAxis::DrawLabel(CDC& dc)
{
    const CSize size = m_label->GetSize(dc);
    const int centre = static_cast<int>(std::abs((m_spanStart + m_spanEnd) * 0.5));
    int x = 0;
    int y = 0;
    if (m_horizontal)
    {
        x = centre - size.cx / 2;
        y = m_secondary ? m_area.top : m_area.top + 2 + GetMaxTickTextSize(dc).cy;
    }
    else
    {
        x = m_secondary ? m_area.right - size.cx - 2 : m_area.left;
        y = centre + size.cy / 2;
    }
    // Draw takes its position from this rectangle, so it has to be set first.
    m_label->SetRect(CRect(x, y, x + size.cx, y + size.cy));
    m_label->Draw(dc);
}

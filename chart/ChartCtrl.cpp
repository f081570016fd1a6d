/*
 * Owns the axes and series of a chart window, renders them and turns mouse, scroll and print
 * requests into range changes or pages. Repaint renders the whole chart into a memory image, and
 * OnPaint copies that image and draws the zoom rectangle and the cursors over it, so moving those
 * needs no new rendering. RenderChart serves both screen and printer and records the layout in the
 * axes and m_plotRect, which mouse handling reads afterwards. Changes made through SetZoomRange do
 * not repaint, so the handlers here do so once all axes are updated.
 */
#include "chart/ChartCtrl.h"

#include "chart/ChartAxis.h"
#include "chart/ChartAxisLabel.h"
#include "chart/ChartDateTimeAxis.h"
#include "chart/ChartGrid.h"
#include "chart/ChartLegend.h"
#include "chart/ChartLineSerie.h"
#include "chart/ChartScrollBar.h"
#include "chart/ChartStandardAxis.h"
#include "chart/ChartTitle.h"

#include "platform/ui/SysColor.h"

#include <QPainter>
#include <QWidget>

#include <utility>

namespace
{

// Fallback for printing when no memory device context exists or it reports no resolution.
constexpr int ScreenDpi = 96;

bool IsHorizontalPosition(ChartAxisPosition position)
{
    return position == ChartAxisPosition::Bottom || position == ChartAxisPosition::Top;
}

// The enum value is the index into the array, and an unused position yields null.
CChartAxis* Axis(const std::array<std::unique_ptr<CChartAxis>, ChartAxisPositionCount>& axes,
                 ChartAxisPosition position)
{
    return axes[static_cast<size_t>(position)].get();
}

} // namespace

// AttachSerie picks by the number of series already present, so the eleventh starts again at the
// first colour.
const std::array<COLORREF, 10> CChartCtrl::SeriePalette = {
    RGB(255, 0, 0),   RGB(0, 150, 0),   RGB(0, 0, 255),   RGB(255, 255, 0), RGB(0, 255, 255),
    RGB(255, 128, 0), RGB(128, 0, 128), RGB(128, 128, 0), RGB(255, 0, 255), RGB(64, 128, 128),
};

BEGIN_MESSAGE_MAP(CChartCtrl, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_RBUTTONDBLCLK()
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_VSCROLL()
END_MESSAGE_MAP()

CChartCtrl::CChartCtrl()
    : m_gradientColour1(GetSysColor(COLOR_BTNFACE))
    , m_gradientColour2(GetSysColor(COLOR_BTNFACE))
    , m_backgroundColour(GetSysColor(COLOR_BTNFACE))
    , m_legend(std::make_unique<CChartLegend>(this))
    , m_title(std::make_unique<CChartTitle>(this))
{
}

CChartCtrl::~CChartCtrl()
{
    // Series first: each leaves the serie lists of its axes.
    m_series.clear();
    // The axes go after the series because a serie still reaches for its axes while it is being
    // destroyed.
    m_cursors.clear();
    for (auto& axis : m_axes)
        axis.reset();
    m_legend.reset();
    m_title.reset();
    ReleaseMemoryDC();
}

// The control owns the axis and the returned pointer is borrowed. It dangles once another axis is
// attached at the left position.
CChartStandardAxis* CChartCtrl::AddNumericAxis()
{
    auto axis = std::make_unique<CChartStandardAxis>();
    CChartStandardAxis* result = axis.get();
    AttachAxis(std::move(axis), ChartAxisPosition::Left);
    return result;
}

// As with AddNumericAxis the pointer is borrowed, here valid until the bottom position is given
// another axis.
CChartDateTimeAxis* CChartCtrl::AddDateTimeAxis()
{
    auto axis = std::make_unique<CChartDateTimeAxis>();
    CChartDateTimeAxis* result = axis.get();
    AttachAxis(std::move(axis), ChartAxisPosition::Bottom);
    return result;
}

// Wires the axis, its grid and its label to this chart, then takes ownership. The new axis keeps
// its own range: nothing here refits it or repaints.
void CChartCtrl::AttachAxis(std::unique_ptr<CChartAxis> axis, ChartAxisPosition position)
{
    if (axis == nullptr)
        return;
    const bool horizontal = IsHorizontalPosition(position);
    axis->SetChart(this);
    axis->GetGrid()->SetChart(this);
    axis->GetLabel()->SetChart(this);
    axis->SetHorizontal(horizontal);
    axis->GetGrid()->SetHorizontal(horizontal);
    axis->SetSecondary(position == ChartAxisPosition::Right || position == ChartAxisPosition::Top);
    axis->GetLabel()->SetHorizontal(horizontal);
    auto bar = std::make_unique<CChartScrollBar>(axis.get());
    // The scroll bar object exists from the start, but its widget needs a parent window.
    if (m_hWnd != nullptr)
        bar->CreateScrollBar(m_hWnd);
    axis->SetScrollBar(std::move(bar));

    std::unique_ptr<CChartAxis>& slot = m_axes[static_cast<size_t>(position)];
    if (slot != nullptr)
    {
        // Series drawn against the old axis move to the new one rather than keep a dangling link.
        for (auto& [id, serie] : m_series)
        {
            if (serie->GetVerticalAxis() == slot.get())
            {
                serie->SetVerticalAxis(axis.get());
                axis->AddSerie(serie.get());
            }
            if (serie->GetHorizontalAxis() == slot.get())
            {
                serie->SetHorizontalAxis(axis.get());
                axis->AddSerie(serie.get());
            }
        }
    }
    // This destroys the axis held before, so it has to follow the loop, which compares against the
    // old pointer.
    slot = std::move(axis);
}

CChartAxis* CChartCtrl::GetAxis(ChartAxisPosition position) const
{
    return Axis(m_axes, position);
}

CChartLineSerie* CChartCtrl::AddLineSerie()
{
    auto serie = std::make_unique<CChartLineSerie>(this);
    CChartLineSerie* result = serie.get();
    AttachSerie(std::move(serie));
    return result;
}

void CChartCtrl::AttachSerie(std::unique_ptr<CChartSerie> serie)
{
    if (serie == nullptr)
        return;
    // Kept because the unique_ptr is empty once it has been moved into the map.
    CChartSerie* raw = serie.get();
    // Read before the insertion, so the first serie gets entry 0.
    raw->SetColor(SeriePalette[m_series.size() % SeriePalette.size()]);
    raw->SetDrawingRect(m_plotRect);
    CChartAxis* left = GetAxis(ChartAxisPosition::Left);
    CChartAxis* bottom = GetAxis(ChartAxisPosition::Bottom);
    raw->SetVerticalAxis(left);
    raw->SetHorizontalAxis(bottom);
    m_series[raw->GetSerieId()] = std::move(serie);

    // Both refits may ask for a redraw, and so does the closing Repaint; the suspension covers all
    // three.
    const CRepaintSuspension suspension(this);
    // A missing axis is skipped: the serie then draws nothing until it has both.
    if (left != nullptr)
    {
        left->AddSerie(raw);
        left->RefitToSeries();
    }
    if (bottom != nullptr)
    {
        bottom->AddSerie(raw);
        bottom->RefitToSeries();
    }
    Repaint();
}

// The order is that of m_series and decides what lies on top, since RenderChart draws the list
// from front to back.
std::vector<CChartSerie*> CChartCtrl::GetSeries() const
{
    std::vector<CChartSerie*> series;
    series.reserve(m_series.size());
    for (const auto& [id, serie] : m_series)
        series.push_back(serie.get());
    return series;
}

// Calls nest and must be balanced. Starting at 1, two calls with false lead to -1; the first true
// gives 0 and does nothing, the second gives 1 and carries out one redraw, however many were asked
// for meanwhile.
void CChartCtrl::EnableRepaint(bool enable)
{
    m_repaintCounter += enable ? 1 : -1;
    if (m_repaintCounter >= 1 && m_repaintPending)
    {
        m_repaintPending = false;
        Repaint();
    }
}

// Renders at once but leaves the copy to the window to OnPaint. Without a window the request is
// dropped, not remembered; during a suspension it is remembered once.
void CChartCtrl::Repaint()
{
    if (m_hWnd == nullptr)
        return;
    if (m_repaintCounter < 1)
    {
        m_repaintPending = true;
        return;
    }
    RenderScreen();
    // Comes after the rendering because the layout has only now given the axes their final places.
    for (const auto& axis : m_axes)
        if (axis != nullptr && axis->GetScrollBar() != nullptr)
            axis->GetScrollBar()->PlaceScrollBar();
    Invalidate(TRUE);
}

// Does not look at the repaint counter, which lets EndPrinting restore the layout during a
// suspension.
void CChartCtrl::RenderScreen()
{
    if (m_hWnd == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    m_plotRect = client;
    if (client.IsRectEmpty())
        return; // a minimised window has nothing to draw into
    // The image is reused until ReleaseMemoryDC drops it. It keeps the size it was made with, so
    // any change of the client area has to release it first.
    if (m_memDC == nullptr)
    {
        m_memImage = QImage(client.Width(), client.Height(), QImage::Format_RGB32);
        if (m_memImage.isNull())
            return;
        auto dc = std::make_unique<CDC>();
        if (!dc->AttachDevice(&m_memImage, false))
            return;
        // Stored only after the attachment succeeded, so a non-null m_memDC means that m_memImage
        // can be painted.
        m_memDC = std::move(dc);
    }
    FillBackground(m_memDC.get(), client);
    CRect inner = client;
    // The background fills the whole client area, while the chart keeps 3 pixels clear on each
    // side.
    inner.DeflateRect(3, 3);
    RenderChart(m_memDC.get(), inner);
}

void CChartCtrl::ReleaseMemoryDC()
{
    // The device context draws into the image, so it goes first.
    m_memDC.reset();
    m_memImage = QImage();
}

CDC* CChartCtrl::GetMemoryDC()
{
    return m_memDC.get();
}

// Null before the first successful rendering and again after a resize until the next one. The
// pointer refers to a member, so it must not be kept across a release of the memory context.
const QImage* CChartCtrl::GetMemoryImage() const
{
    return m_memDC != nullptr ? &m_memImage : nullptr;
}

// Has the window painted again from the existing image, which is enough when only cursors or the
// zoom rectangle moved.
void CChartCtrl::InvalidateChart()
{
    if (m_hWnd != nullptr)
        Invalidate(TRUE);
}

// Called by an axis after it scrolled. Axes fitted to all points or set by hand keep their range
// and only have their scroll bars brought up to date.
void CChartCtrl::RefitVisibleAxes()
{
    for (const auto& axis : m_axes)
    {
        if (axis == nullptr)
            continue;
        axis->SyncScrollBar();
        if (axis->GetAutomaticMode() == AxisAutoMode::VisiblePoints)
            axis->RefitToSeries();
    }
}

void CChartCtrl::RestoreAxisRanges()
{
    // Each axis asks for its own repaint, so the four are gathered under one suspension.
    const CRepaintSuspension suspension(this);
    for (const ChartAxisPosition position : {ChartAxisPosition::Bottom, ChartAxisPosition::Left,
                                             ChartAxisPosition::Top, ChartAxisPosition::Right})
        if (CChartAxis* axis = GetAxis(position))
            axis->RestoreUndoRange();
}

void CChartCtrl::SetBackgroundColor(COLORREF colour)
{
    m_backgroundColour = colour;
    Repaint();
}

void CChartCtrl::ShowBackgroundGradient(bool show)
{
    m_gradientOn = show;
    Repaint();
}

void CChartCtrl::SetBackgroundGradient(COLORREF colour1, COLORREF colour2, GradientType type)
{
    m_gradientColour1 = colour1;
    m_gradientColour2 = colour2;
    m_gradientType = type;
    Repaint();
}

void CChartCtrl::SetBorderColor(COLORREF colour)
{
    m_borderColour = colour;
    Repaint();
}

void CChartCtrl::SetPanEnabled(bool enabled)
{
    m_panEnabled = enabled;
    Repaint();
}

void CChartCtrl::SetZoomEnabled(bool enabled)
{
    m_zoomEnabled = enabled;
    Repaint();
}

void CChartCtrl::SetZoomRectColor(COLORREF colour)
{
    m_zoomRectColour = colour;
    Repaint();
}

void CChartCtrl::ShowMouseCursor(bool show)
{
    m_showMouseCursor = show;
    Repaint();
}

void CChartCtrl::SetMouseListener(IChartMouseListener* listener)
{
    m_mouseListener = listener;
    Repaint();
}

// Lays the chart out in two passes over the axes. The first lets each axis take its margin from
// the plot, and the second places all of them against the plot that is left. Drawing then goes
// from back to front: underlay, axes with their grids, border, series, point labels, legend.
void CChartCtrl::RenderChart(CDC* dc, CRect rect)
{
    if (dc == nullptr || dc->GetSafeHdc() == nullptr)
        return;
    CRect plot = rect;
    const CSize title = m_title->GetSize(*dc);
    m_title->SetRect(rect);
    rect.top += title.cy;
    m_title->Draw(*dc);
    const std::vector<CChartSerie*> series = GetSeries();
    m_legend->ShrinkDrawRect(rect, *dc, series);

    const auto place = [&](size_t index)
    {
        CChartAxis& axis = *m_axes[index];
        const auto position = static_cast<ChartAxisPosition>(index);
        CRect area = rect;
        if (axis.IsHorizontal())
        {
            // Left to right here and bottom to top for vertical axes, which is the order the axis
            // arithmetic expects.
            axis.SetSpan(plot.left, plot.right);
            if (position == ChartAxisPosition::Bottom)
                area.top = plot.bottom;
            else
                area.bottom = plot.top;
        }
        else
        {
            axis.SetSpan(plot.bottom, plot.top);
            if (position == ChartAxisPosition::Left)
                area.right = plot.left;
            else
                area.left = plot.right;
        }
        axis.SetArea(area);
        // Runs in both passes, since the number of ticks that fit depends on the span. The step
        // comes before the first tick, which may build on it.
        if (axis.IsAutoTicks())
            axis.UpdateTickStep();
        axis.UpdateFirstTick();
    };

    for (size_t i = 0; i < m_axes.size(); ++i)
    {
        if (m_axes[i] == nullptr)
            continue;
        // Measuring tick text needs a span and a first tick, so a provisional placement precedes
        // the margin. The plot is still too large for the axes handled early, which is why all are
        // placed again below.
        place(i);
        m_axes[i]->ReserveMargin(plot, *dc, rect);
    }
    // Stored for mouse handling and for series attached later.
    m_plotRect = plot;
    DrawPlotUnderlay(dc, plot);
    for (size_t i = 0; i < m_axes.size(); ++i)
    {
        if (m_axes[i] == nullptr)
            continue;
        place(i);
        m_axes[i]->Draw(*dc);
    }

    CPen border(PS_SOLID, 1, m_borderColour);
    // The old pen is put back before the border pen goes out of scope, so the context is not left
    // with a destroyed object.
    CPen* oldPen = dc->SelectObject(&border);
    dc->MoveTo(plot.left, plot.top);
    dc->LineTo(plot.right, plot.top);
    dc->LineTo(plot.right, plot.bottom);
    dc->LineTo(plot.left, plot.bottom);
    dc->LineTo(plot.left, plot.top);
    dc->SelectObject(oldPen);

    // A rectangle excludes its right and bottom edge, yet the end of a span is a valid position: a
    // horizontal axis maps its maximum exactly to plot.right. The extra pixel keeps such points.
    const CRect drawing(plot.left, plot.top, plot.right + 1, plot.bottom + 1);
    for (CChartSerie* serie : series)
    {
        serie->SetDrawingRect(drawing);
        serie->DrawAll(*dc);
    }
    const int saved = dc->SaveDC();
    // Point labels could run over the axes, so they are clipped to the plot. The saved state is
    // restored before the legend is drawn, which may lie outside it.
    dc->IntersectClipRect(&plot);
    for (CChartSerie* serie : series)
        serie->DrawPointLabels(*dc);
    dc->RestoreDC(saved);
    m_legend->Draw(*dc, series);
}

// Paints nothing here. It is called when the plot has its final size and before the axes, so what
// is painted at this point lies below the grid and the series.
void CChartCtrl::DrawPlotUnderlay(CDC* /*dc*/, const CRect& /*plot*/) {}

void CChartCtrl::FillGradient(CDC* dc, const CRect& rect, COLORREF from, COLORREF to, bool horizontal)
{
    // Gradient vertices take 16-bit channels, so the byte moves into the upper half: 255 becomes
    // 65280.
    const auto channel = [](BYTE value) { return static_cast<COLOR16>(value << 8); };
    TRIVERTEX vertices[2];
    vertices[0] = {
        rect.left, rect.top, channel(GetRValue(from)), channel(GetGValue(from)), channel(GetBValue(from)), 0};
    vertices[1] = {
        rect.right, rect.bottom, channel(GetRValue(to)), channel(GetGValue(to)), channel(GetBValue(to)), 0};
    // Names vertex 0 as the upper left and vertex 1 as the lower right corner.
    GRADIENT_RECT mesh{0, 1};
    dc->GradientFill(vertices, 2, &mesh, 1, horizontal ? GRADIENT_FILL_RECT_H : GRADIENT_FILL_RECT_V);
}

void CChartCtrl::FillBackground(CDC* dc, const CRect& rect)
{
    if (dc == nullptr)
        return;
    if (!m_gradientOn)
    {
        dc->SetBkColor(m_backgroundColour);
        dc->FillSolidRect(&rect, m_backgroundColour);
        return;
    }
    switch (m_gradientType)
    {
    case GradientType::Horizontal:
        FillGradient(dc, rect, m_gradientColour1, m_gradientColour2, true);
        break;
    case GradientType::Vertical:
        FillGradient(dc, rect, m_gradientColour1, m_gradientColour2, false);
        break;
    case GradientType::HorizontalDouble:
    {
        // Both halves meet at this value, so no column is left out: a width of 101 splits into 50
        // and 51. The second half swaps the colours, which puts the first colour at both edges and
        // the second in the middle.
        const int middle = rect.left + rect.Width() / 2;
        FillGradient(dc, CRect(rect.left, rect.top, middle, rect.bottom), m_gradientColour1,
                     m_gradientColour2, true);
        FillGradient(dc, CRect(middle, rect.top, rect.right, rect.bottom), m_gradientColour2,
                     m_gradientColour1, true);
        break;
    }
    case GradientType::VerticalDouble:
    {
        const int middle = rect.top + rect.Height() / 2;
        FillGradient(dc, CRect(rect.left, rect.top, rect.right, middle), m_gradientColour1, m_gradientColour2,
                     false);
        FillGradient(dc, CRect(rect.left, middle, rect.right, rect.bottom), m_gradientColour2,
                     m_gradientColour1, false);
        break;
    }
    }
}

void CChartCtrl::OnPaint()
{
    if (!m_firstPaintDone)
    {
        // Set before the call so that the paint which Repaint asks for does not render again.
        m_firstPaintDone = true;
        Repaint();
    }
    QPainter painter(m_hWnd);
    // There may be no image, for instance after a resize while repainting is suspended.
    if (m_memDC != nullptr)
        painter.drawImage(0, 0, m_memImage);
    CDC dc(&painter);
    // Drawn on the window and not into the image, so the rectangle vanishes with the next paint
    // after zooming ends.
    if (m_zooming && m_zoomEnabled)
    {
        CPen pen(PS_SOLID, 1, m_zoomRectColour);
        CPen* oldPen = dc.SelectObject(&pen);
        dc.MoveTo(m_zoomRect.left, m_zoomRect.top);
        dc.LineTo(m_zoomRect.right, m_zoomRect.top);
        dc.LineTo(m_zoomRect.right, m_zoomRect.bottom);
        dc.LineTo(m_zoomRect.left, m_zoomRect.bottom);
        dc.LineTo(m_zoomRect.left, m_zoomRect.top);
        dc.SelectObject(oldPen);
    }
    for (const auto& [key, cursor] : m_cursors)
        cursor->Draw(&dc);
}

// Nothing is erased, since OnPaint covers the client area with the image.
BOOL CChartCtrl::OnEraseBkgnd(CDC* /*dc*/)
{
    return FALSE;
}

// The areas are tested independently, so a point inside two of them is reported twice. Series hear
// of the event even without a listener.
void CChartCtrl::DispatchMouseEvent(ChartMouseEvent event, CPoint point)
{
    if (m_mouseListener != nullptr)
    {
        if (m_title->GetRect().PtInRect(point))
            m_mouseListener->OnMouseEventTitle(event, point);
        if (m_legend->GetRect().PtInRect(point))
            m_mouseListener->OnMouseEventLegend(event, point);
        for (const auto& axis : m_axes)
            if (axis != nullptr && axis->GetArea().PtInRect(point))
                m_mouseListener->OnMouseEventAxis(event, point, axis.get());
        if (m_plotRect.PtInRect(point))
            m_mouseListener->OnMouseEventPlotArea(event, point);
    }
    // Goes backwards through the drawing order, so the serie on top is asked first, and the first
    // to return true keeps the event from those below.
    for (auto it = m_series.rbegin(); it != m_series.rend(); ++it)
        if (it->second->OnMouseEvent(event, point))
            break;
}

void CChartCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    // With the mouse captured, the release arrives even if the button comes up outside the window.
    SetCapture();
    if (m_zoomEnabled)
    {
        m_zooming = true;
        // Starts with no extent, so a click without dragging neither zooms nor restores anything
        // in OnLButtonUp.
        m_zoomRect.SetRect(point.x, point.y, point.x, point.y);
    }
    if (m_plotRect.PtInRect(point))
    {
        for (const auto& [key, cursor] : m_cursors)
            cursor->OnLButtonDown(point);
        Invalidate(TRUE);
    }
    DispatchMouseEvent(ChartMouseEvent::LeftButtonDown, point);
    CWnd::OnLButtonDown(flags, point);
}

void CChartCtrl::OnMouseMove(UINT flags, CPoint point)
{
    // Panning goes in small steps from the last position, and a move to the same point is ignored
    // to save a rendering.
    if (m_panning && m_panEnabled && point != m_lastPan)
    {
        {
            // The inner block ends the suspension before UpdateWindow, so the new picture is ready
            // when the window is painted at once.
            const CRepaintSuspension suspension(this);
            for (const ChartAxisPosition position : {ChartAxisPosition::Left, ChartAxisPosition::Right})
                if (CChartAxis* axis = GetAxis(position))
                    axis->Pan(m_lastPan.y, point.y);
            for (const ChartAxisPosition position : {ChartAxisPosition::Bottom, ChartAxisPosition::Top})
                if (CChartAxis* axis = GetAxis(position))
                    axis->Pan(m_lastPan.x, point.x);
            // Needed because Pan does not repaint by itself.
            Repaint();
        }
        UpdateWindow();
        // The ranges have already moved by this much, so the next step must start from here or the
        // distance would count twice.
        m_lastPan = point;
    }
    if (m_zooming && m_zoomEnabled)
    {
        m_zoomRect.right = point.x;
        m_zoomRect.bottom = point.y;
        Invalidate(TRUE);
    }
    for (const auto& axis : m_axes)
        if (axis != nullptr && axis->GetScrollBar() != nullptr)
            axis->GetScrollBar()->UpdateVisibility(point.x, point.y);
    const bool inPlot = m_plotRect.PtInRect(point);
    if (inPlot)
    {
        for (const auto& [key, cursor] : m_cursors)
            cursor->OnMouseMove(point);
        Invalidate(TRUE);
    }
    // The arrow is hidden only inside the plot, and only if it was switched off.
    if (m_hWnd != nullptr)
        m_hWnd->setCursor(m_showMouseCursor || !inPlot ? Qt::ArrowCursor : Qt::BlankCursor);
    DispatchMouseEvent(ChartMouseEvent::Move, point);
    CWnd::OnMouseMove(flags, point);
}

// Dragging right and down zooms into the rectangle. Dragging left or up in either direction
// restores the undo ranges instead.
void CChartCtrl::OnLButtonUp(UINT flags, CPoint point)
{
    ReleaseCapture();
    const bool wasZooming = m_zooming;
    // Cleared before any repaint below, so the rectangle is not drawn once more.
    m_zooming = false;
    if (m_zoomEnabled && wasZooming)
    {
        const CRect& zoom = m_zoomRect;
        if (zoom.right < zoom.left || zoom.bottom < zoom.top)
            RestoreAxisRanges();
        else if (zoom.right != zoom.left && zoom.bottom != zoom.top)
        {
            for (const ChartAxisPosition position : {ChartAxisPosition::Bottom, ChartAxisPosition::Left,
                                                     ChartAxisPosition::Top, ChartAxisPosition::Right})
            {
                CChartAxis* axis = GetAxis(position);
                if (axis == nullptr)
                    continue;
                // Pixels grow downwards, so the bottom edge holds the lower value of a vertical
                // axis. With a span from 300 up to 100 showing 0 to 10, a rectangle from 150 to
                // 250 gives 2.5 to 7.5.
                double from =
                    axis->IsHorizontal() ? axis->PixelToValue(zoom.left) : axis->PixelToValue(zoom.bottom);
                double to =
                    axis->IsHorizontal() ? axis->PixelToValue(zoom.right) : axis->PixelToValue(zoom.top);
                // An inverted axis reads the same edges as 7.5 and 2.5. Unswapped, SetZoomRange
                // would take them as too narrow and shrink the range to its minimum span at 7.5.
                if (axis->IsInverted())
                    std::swap(from, to);
                axis->SetZoomRange(from, to);
            }
            // SetZoomRange leaves the drawing to its caller, so one rendering serves all axes.
            Repaint();
        }
    }
    if (m_plotRect.PtInRect(point))
    {
        for (const auto& [key, cursor] : m_cursors)
            cursor->OnLButtonUp(point);
        Invalidate(TRUE);
    }
    DispatchMouseEvent(ChartMouseEvent::LeftButtonUp, point);
    CWnd::OnLButtonUp(flags, point);
}

void CChartCtrl::OnLButtonDblClk(UINT flags, CPoint point)
{
    DispatchMouseEvent(ChartMouseEvent::LeftDoubleClick, point);
    CWnd::OnLButtonDblClk(flags, point);
}

void CChartCtrl::OnRButtonDown(UINT flags, CPoint point)
{
    SetCapture();
    m_panning = true;
    if (m_panEnabled)
        m_lastPan = point;
    DispatchMouseEvent(ChartMouseEvent::RightButtonDown, point);
    CWnd::OnRButtonDown(flags, point);
}

void CChartCtrl::OnRButtonUp(UINT flags, CPoint point)
{
    ReleaseCapture();
    m_panning = false;
    DispatchMouseEvent(ChartMouseEvent::RightButtonUp, point);
    CWnd::OnRButtonUp(flags, point);
}

void CChartCtrl::OnRButtonDblClk(UINT flags, CPoint point)
{
    DispatchMouseEvent(ChartMouseEvent::RightDoubleClick, point);
    CWnd::OnRButtonDblClk(flags, point);
}

void CChartCtrl::OnSize(UINT type, int cx, int cy)
{
    CWnd::OnSize(type, cx, cy);
    // The image has the old size, and RenderScreen makes a new one only when there is none.
    ReleaseMemoryDC();
    Repaint();
}

// Finds the axis by comparing the widget address carried in the message with that of each scroll
// bar.
void CChartCtrl::HandleScroll(UINT code, UINT pos, LPARAM bar)
{
    for (const auto& axis : m_axes)
    {
        CChartScrollBar* scroll = axis != nullptr ? axis->GetScrollBar() : nullptr;
        if (scroll != nullptr && reinterpret_cast<LPARAM>(scroll->GetWidget()) == bar)
            scroll->OnScroll(static_cast<int>(code), static_cast<int>(pos));
    }
}

void CChartCtrl::OnHScroll(UINT code, UINT pos, CScrollBar* scrollBar)
{
    const MSG* message = GetCurrentMessage();
    HandleScroll(code, pos, message != nullptr ? message->lParam : reinterpret_cast<LPARAM>(scrollBar));
    CWnd::OnHScroll(code, pos, scrollBar);
    // Scrolling changes the range without a redraw of its own.
    Repaint();
}

void CChartCtrl::OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar)
{
    const MSG* message = GetCurrentMessage();
    HandleScroll(code, pos, message != nullptr ? message->lParam : reinterpret_cast<LPARAM>(scrollBar));
    CWnd::OnVScroll(code, pos, scrollBar);
    Repaint();
}

// Works out a logical page in screen pixels, reduced to three quarters so that text and lines come
// out a third larger. A page 4800 dots wide at 600 dots per inch is 4800 * 96 / 600 = 768 screen
// pixels, and 576 are used. Multiplying first keeps the integer division from losing precision.
void CChartCtrl::BeginPrinting(CDC* dc, CChartPrintInfo* info)
{
    if (dc == nullptr)
        return;
    const int printerDpiX = dc->GetDeviceCaps(LOGPIXELSX);
    const int printerDpiY = dc->GetDeviceCaps(LOGPIXELSY);
    // The screen's resolution: the bitmaps of the layer take 96 dots per inch.
    const int screenDpiX = m_memDC != nullptr && m_memDC->GetDeviceCaps(LOGPIXELSX) > 0
                               ? m_memDC->GetDeviceCaps(LOGPIXELSX)
                               : ScreenDpi;
    const int screenDpiY = m_memDC != nullptr && m_memDC->GetDeviceCaps(LOGPIXELSY) > 0
                               ? m_memDC->GetDeviceCaps(LOGPIXELSY)
                               : ScreenDpi;
    // A member, because PrintPage selects it again; EndPrinting releases it.
    m_printFont = std::make_unique<CFont>();
    (void)m_printFont->CreateFont(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_STRING_PRECIS,
                                  CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, u"Arial");
    CFont* oldFont = dc->SelectObject(m_printFont.get());
    m_pageSize = CSize(dc->GetDeviceCaps(HORZRES), dc->GetDeviceCaps(VERTRES));
    if (printerDpiX > 0 && printerDpiY > 0)
        m_printLogical = CSize(m_pageSize.cx * screenDpiX / printerDpiX * 3 / 4,
                               m_pageSize.cy * screenDpiY / printerDpiY * 3 / 4);
    else
        m_printLogical = CSize();
    dc->SelectObject(oldFont);
    if (info != nullptr)
    {
        // The chart fits on one page; the page loop of PrintChart reads this limit afterwards.
        info->m_nMaxPage = 1;
        info->m_nNumPreviewPages = 1;
    }
}

void CChartCtrl::PrintPage(CDC* dc, CChartPrintInfo* info)
{
    if (dc == nullptr || info == nullptr)
        return;
    CFont* oldFont = m_printFont != nullptr ? dc->SelectObject(m_printFont.get()) : nullptr;
    // The mode has to be set first, as the extents take effect only in a scalable mode. The
    // logical page is then stretched over the whole printable area.
    dc->SetMapMode(MM_ANISOTROPIC);
    dc->SetWindowExt(m_printLogical.cx, m_printLogical.cy);
    dc->SetViewportExt(m_pageSize.cx, m_pageSize.cy);
    dc->SetWindowOrg(0, 0);
    dc->SetViewportOrg(0, 0);
    info->m_rectDraw.SetRect(0, 0, m_printLogical.cx, m_printLogical.cy);
    // Overwrites m_plotRect and the spans of the axes with page coordinates, which are wrong for
    // the window until EndPrinting has run. The background is not filled, so the paper shows
    // through.
    RenderChart(dc, info->m_rectDraw);
    if (oldFont != nullptr)
        dc->SelectObject(oldFont);
}

void CChartCtrl::EndPrinting(CDC* /*dc*/, CChartPrintInfo* /*info*/)
{
    m_printFont.reset();
    // The layout must describe the window again, even while repainting is suspended.
    RenderScreen();
    Repaint();
}

// Runs a complete print job and returns true only if the document was closed successfully. A job
// without a device fails before anything is started.
bool CChartCtrl::PrintChart(const CString& title, CChartPrintInfo* info)
{
    CChartPrintInfo defaults;
    CChartPrintInfo* job = info != nullptr ? info : &defaults;
    if (job->m_device == nullptr)
        return false;
    CDC dc;
    if (!dc.AttachDevice(job->m_device, true))
        return false;
    if (dc.StartDoc(title.GetString()) <= 0)
    {
        dc.AbortDoc();
        return false;
    }
    job->m_rectDraw.SetRect(0, 0, dc.GetDeviceCaps(HORZRES), dc.GetDeviceCaps(VERTRES));
    // Precedes the loop because it sets the last page, the font and the logical page size.
    BeginPrinting(&dc, job);
    bool ok = true;
    for (int page = job->m_nMinPage; page <= job->m_nMaxPage && ok; ++page)
    {
        ok = dc.StartPage() > 0;
        if (!ok)
            break;
        job->m_nCurPage = page;
        PrintPage(&dc, job);
        ok = dc.EndPage() > 0;
    }
    // Also runs after a failed page, since the font has to be released and the window layout
    // restored in either case.
    EndPrinting(&dc, job);
    if (ok)
        return dc.EndDoc() > 0;
    // A failed page discards the document instead of closing it half printed.
    dc.AbortDoc();
    return false;
}

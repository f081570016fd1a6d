/*
 * Sizes, places and paints the box that lists the visible, named series. ShrinkDrawRect runs
 * Layout, which measures the entries into m_rect, and takes a docked box's space from the caller's
 * rectangle. Draw then paints into the stored m_rect, so it has to follow the layout and get the
 * same series. The setters only store a value and ask the chart to repaint. Measuring and painting
 * use the same font and step sizes, so a change to one needs the same change in the other.
 */
#include "chart/ChartLegend.h"

#include "chart/ChartHost.h"
#include "chart/ChartSerie.h"

#include "platform/ui/DC.h"

#include <algorithm>

CChartLegend::CChartLegend(IChartHost* chart)
    : m_chart(chart)
{
}

void CChartLegend::RepaintChart()
{
    if (m_chart != nullptr)
        m_chart->Repaint();
}

void CChartLegend::SetVisible(bool visible)
{
    m_visible = visible;
    RepaintChart();
}

void CChartLegend::SetDockSide(LegendDockSide side)
{
    m_dockSide = side;
    RepaintChart();
}

void CChartLegend::SetDocked(bool docked)
{
    m_docked = docked;
    RepaintChart();
}

void CChartLegend::SetPosition(int left, int top)
{
    m_left = left;
    m_top = top;
    RepaintChart();
}

void CChartLegend::SetHorizontalMode(bool horizontal)
{
    m_horizontal = horizontal;
    RepaintChart();
}

void CChartLegend::SetTransparent(bool transparent)
{
    m_transparent = transparent;
    RepaintChart();
}

void CChartLegend::SetShadow(bool shadow)
{
    m_shadow = shadow;
    RepaintChart();
}

void CChartLegend::SetSymbolSize(int width, int height)
{
    m_symbolWidth = width;
    m_symbolHeight = height;
    RepaintChart();
}

// Keeps the caller's order. Layout and Draw both filter through here, so the box is sized for the
// same entries that are painted. The pointers must not be null.
std::vector<CChartSerie*> CChartLegend::Entries(const std::vector<CChartSerie*>& series)
{
    std::vector<CChartSerie*> entries;
    for (CChartSerie* serie : series)
        if (serie->IsVisible() && !serie->GetName().empty())
            entries.push_back(serie);
    return entries;
}

void CChartLegend::Layout(const CRect& rect, CDC& dc, const std::vector<CChartSerie*>& series)
{
    // Emptied first so that without entries the box stays empty, which makes ShrinkDrawRect cut
    // nothing and Draw return early.
    m_rect.SetRectEmpty();
    const std::vector<CChartSerie*> entries = Entries(series);
    if (entries.empty())
        return;
    CFont font;
    (void)font.CreatePointFont(m_size, m_face, &dc);
    CFont* oldFont = dc.SelectObject(&font);
    int width = 0;
    int height = 0;
    for (const CChartSerie* serie : entries)
    {
        const CSize text = dc.GetTextExtent(CString(serie->GetName()));
        if (m_horizontal)
        {
            // Symbol, 4 pixels, text, then 10 pixels to the next entry; Draw advances x by the
            // same sum.
            width += m_symbolWidth + text.cx + 14;
            height = std::max<int>(height, text.cy);
        }
        else
        {
            width = std::max<int>(width, text.cx);
            height += std::max<int>(text.cy, m_symbolHeight) + 2;
        }
    }
    dc.SelectObject(oldFont);
    if (m_horizontal)
    {
        // Draw starts 2 pixels in, and the last entry needs no 10-pixel gap after it: taking off 6
        // leaves 2 pixels to the right of the last text.
        width -= 6;
        height = std::max(height, m_symbolHeight) + 8;
    }
    else
    {
        // Draw puts the text 2 + symbol + 4 pixels in, so 12 leaves 6 pixels after the widest
        // name.
        width += m_symbolWidth + 12;
        height += 6;
    }
    if (!m_docked)
    {
        m_rect.SetRect(m_left, m_top, m_left + width, m_top + height + 2);
        return;
    }
    switch (m_dockSide)
    {
    case LegendDockSide::Right:
    case LegendDockSide::Left:
    {
        const int top = rect.Height() / 2 - (height + 2) / 2;
        // With rect.right at 400 and a width of 80 the box spans 314 to 394, and ShrinkDrawRect
        // then moves the right edge to 316.
        const int left = m_dockSide == LegendDockSide::Right ? rect.right - 6 - width : rect.left + 3;
        m_rect.SetRect(left, top, left + width, top + height);
        break;
    }
    case LegendDockSide::Top:
    case LegendDockSide::Bottom:
    {
        const int left = rect.Width() / 2 - width / 2;
        const int top = m_dockSide == LegendDockSide::Top ? rect.top + 3 : rect.bottom - 2 - height;
        m_rect.SetRect(left, top, left + width, top + height);
        break;
    }
    }
}

void CChartLegend::ShrinkDrawRect(CRect& rect, CDC& dc, const std::vector<CChartSerie*>& series)
{
    if (!m_visible)
        return;
    Layout(rect, dc, series);
    // A box that is not docked is laid out for Draw but takes no space from the rectangle.
    if (!m_docked || m_rect.IsRectEmpty())
        return;
    switch (m_dockSide)
    {
    case LegendDockSide::Right:
        rect.right = m_rect.left + 2;
        break;
    case LegendDockSide::Left:
        rect.left = m_rect.right - 2;
        break;
    case LegendDockSide::Top:
        rect.top = m_rect.bottom + 2;
        break;
    case LegendDockSide::Bottom:
        rect.bottom = m_rect.top - 2;
        break;
    }
}

void CChartLegend::Draw(CDC& dc, const std::vector<CChartSerie*>& series)
{
    if (!m_visible || m_rect.IsRectEmpty() || dc.GetSafeHdc() == nullptr)
        return;
    if (m_shadow)
    {
        CRect shadow = m_rect;
        shadow.OffsetRect(m_shadowDepth, m_shadowDepth);
        dc.FillSolidRect(&shadow, m_shadowColour);
    }
    if (!m_transparent)
        dc.FillSolidRect(&m_rect, m_backColour);
    CBrush border(RGB(0, 0, 0));
    dc.FrameRect(&m_rect, &border);

    CFont font;
    (void)font.CreatePointFont(m_size, m_face, &dc);
    CFont* oldFont = dc.SelectObject(&font);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    int x = m_rect.left + 2;
    int y = m_rect.top + 5;
    for (CChartSerie* serie : Entries(series))
    {
        const CString name(serie->GetName());
        const CSize text = dc.GetTextExtent(name);
        serie->DrawLegendSymbol(dc, CRect(x, y, x + m_symbolWidth, y + m_symbolHeight));
        // Centres the text on the symbol's height; a 20-pixel text beside a 16-pixel symbol starts
        // 2 pixels above y.
        dc.TextOut(x + m_symbolWidth + 4, y + (m_symbolHeight - text.cy) / 2, name);
        if (m_horizontal)
            x += m_symbolWidth + text.cx + 14;
        else
            y += std::max<int>(text.cy, m_symbolHeight) + 2;
    }
    dc.SetBkMode(oldMode);
    dc.SelectObject(oldFont);
}

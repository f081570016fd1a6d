/*
 * Strokes dashed one-pixel lines across the chart's plot rectangle, one for each stored tick
 * pixel. Colour and visibility changes ask the chart to repaint; Draw does nothing until a chart
 * is set.
 */
#include "chart/ChartGrid.h"

#include "chart/ChartHost.h"

#include "platform/ui/DC.h"

void CChartGrid::SetColor(COLORREF colour)
{
    m_colour = colour;
    if (m_chart != nullptr)
        m_chart->Repaint();
}

void CChartGrid::SetVisible(bool visible)
{
    m_visible = visible;
    if (m_chart != nullptr)
        m_chart->Repaint();
}

void CChartGrid::Draw(CDC& dc)
{
    if (!m_visible || dc.GetSafeHdc() == nullptr || m_chart == nullptr)
        return;
    const CRect plot = m_chart->GetPlotRect();
    const int saved = dc.SaveDC();
    dc.IntersectClipRect(&plot);
    CPen pen(PS_SOLID, 1, m_colour);
    CPen* oldPen = dc.SelectObject(&pen);
    for (const int pixel : m_tickPixels)
    {
        if (m_horizontal)
        {
            // LineTo leaves out its end point: with plot.bottom at 100 the first dash covers rows
            // 100 to 98, the clip hides row 100, and the next dash starts at 94.
            for (int y = plot.bottom; y > plot.top; y -= 6)
            {
                dc.MoveTo(pixel, y);
                dc.LineTo(pixel, y - 3);
            }
        }
        else
        {
            for (int x = plot.left; x < plot.right; x += 6)
            {
                dc.MoveTo(x, pixel);
                dc.LineTo(x + 3, pixel);
            }
        }
    }
    dc.SelectObject(oldPen);
    dc.RestoreDC(saved);
}

/*
 * Measures and draws the text beside an axis. The axis calls GetSize to reserve room, then SetRect
 * and Draw. Both methods do nothing for a hidden or empty label, so such a label takes up no
 * margin.
 */
#include "chart/ChartAxisLabel.h"

#include "chart/ChartHost.h"

#include "platform/ui/DC.h"

#include <utility>

CChartAxisLabel::CChartAxisLabel() = default;

void CChartAxisLabel::RepaintChart()
{
    if (m_chart != nullptr)
        m_chart->Repaint();
}

void CChartAxisLabel::SetText(const CString& text)
{
    m_text = text;
    RepaintChart();
}

void CChartAxisLabel::SetColor(COLORREF colour)
{
    m_textColour = colour;
    RepaintChart();
}

void CChartAxisLabel::SetVisible(bool visible)
{
    m_visible = visible;
    RepaintChart();
}

void CChartAxisLabel::SetFont(int size, const CString& face)
{
    m_font.Set(face, size);
    RepaintChart();
}

void CChartAxisLabel::SetHorizontal(bool horizontal)
{
    m_horizontal = horizontal;
    // The font turns with the label, so GetSize and Draw must agree with it on the orientation.
    m_font.SetVertical(!horizontal);
}

CSize CChartAxisLabel::GetSize(CDC& dc)
{
    if (!m_visible || dc.GetSafeHdc() == nullptr || m_text.IsEmpty())
        return {};
    m_font.Select(dc);
    CSize size = dc.GetTextExtent(m_text);
    m_font.Deselect(dc);
    size.cx += 4;
    size.cy += 4;
    // The extent is that of unturned text, so a vertical label swaps its sides: 60 by 14 is padded
    // to 64 by 18 and returned as 18 by 64.
    if (!m_horizontal)
        std::swap(size.cx, size.cy);
    return size;
}

void CChartAxisLabel::Draw(CDC& dc)
{
    if (!m_visible || dc.GetSafeHdc() == nullptr || m_text.IsEmpty())
        return;
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColour = dc.SetTextColor(m_textColour);
    m_font.Select(dc);
    const CString text = m_text + m_suffix;
    if (m_horizontal)
        dc.TextOut(m_rect.left, m_rect.top + 2, text);
    else
        dc.TextOut(m_rect.left + 2, m_rect.top, text);
    m_font.Deselect(dc);
    dc.SetTextColor(oldColour);
    dc.SetBkMode(oldMode);
}

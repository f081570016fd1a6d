/*
 * Measures and draws a block of centred text lines. GetSize and Draw walk the lines with the same
 * fonts and spacing, so the measured size fits what is drawn; a change to one must be made in the
 * other. A line may have its own font by index, and the title font serves the rest.
 */
#include "chart/ChartTitle.h"

#include "chart/ChartHost.h"

#include "platform/ui/DC.h"

#include <algorithm>
#include <cstdlib>

CChartTitle::CChartTitle(IChartHost* chart)
    : m_chart(chart)
{
}

void CChartTitle::RepaintChart()
{
    if (m_chart != nullptr)
        m_chart->Repaint();
}

void CChartTitle::AddLine(const CString& line)
{
    m_lines.push_back(line);
    RepaintChart();
}

void CChartTitle::ClearLines()
{
    m_lines.clear();
    RepaintChart();
}

void CChartTitle::SetColor(COLORREF colour)
{
    m_textColour = colour;
    RepaintChart();
}

void CChartTitle::SetFont(const ChartFontInfo& font)
{
    m_font = font;
    RepaintChart();
}

void CChartTitle::SetVisible(bool visible)
{
    m_visible = visible;
    RepaintChart();
}

void CChartTitle::SetLineFont(size_t index, const ChartFontInfo& font)
{
    // Kept by index, so it may be set before the line exists and survives ClearLines. No repaint
    // is requested.
    m_lineFonts[index] = font;
}

ChartFontInfo* CChartTitle::SelectLineFont(CDC& dc, size_t index)
{
    const auto found = m_lineFonts.find(index);
    if (found == m_lineFonts.end())
        return nullptr;
    found->second.Select(dc);
    // Points into m_lineFonts, so the entry must stay there until the caller has deselected it.
    return &found->second;
}

CSize CChartTitle::GetSize(CDC& dc)
{
    // An empty size tells the caller that the title needs no room.
    if (!m_visible || m_lines.empty() || dc.GetSafeHdc() == nullptr)
        return {};
    m_font.Select(dc);
    int width = 0;
    int y = 4;
    for (size_t i = 0; i < m_lines.size(); ++i)
    {
        ChartFontInfo* lineFont = SelectLineFont(dc, i);
        // Measured with the line's own font selected, as the extent depends on it.
        const CSize size = dc.GetTextExtent(m_lines[i]);
        if (lineFont != nullptr)
            lineFont->Deselect(dc);
        y += size.cy + 2;
        width = std::max<int>(width, size.cx);
    }
    m_font.Deselect(dc);
    return {width + 2, y};
}

void CChartTitle::Draw(CDC& dc)
{
    if (!m_visible || dc.GetSafeHdc() == nullptr)
        return;
    m_font.Select(dc);
    const COLORREF oldColour = dc.SetTextColor(m_textColour);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    // Left edge plus half the width: 10 to 110 gives 60.
    const int centre = m_rect.left + static_cast<int>(std::abs((m_rect.left - m_rect.right) * 0.5));
    int y = 4;
    for (size_t i = 0; i < m_lines.size(); ++i)
    {
        ChartFontInfo* lineFont = SelectLineFont(dc, i);
        const CSize size = dc.GetTextExtent(m_lines[i]);
        dc.TextOut(centre - size.cx / 2, m_rect.top + y, m_lines[i]);
        if (lineFont != nullptr)
            lineFont->Deselect(dc);
        y += size.cy + 2;
    }
    // The context belongs to the caller, so its text settings are put back.
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColour);
    m_font.Deselect(dc);
}

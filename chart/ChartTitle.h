#pragma once

#include "chart/ChartFontInfo.h"

#include "platform/base/String.h"
#include "platform/ui/Geometry.h"

#include <map>
#include <vector>

class IChartHost;
class CDC;

// Lines of text centred above the plot.
class CChartTitle
{
public:
    explicit CChartTitle(IChartHost* chart);

    void AddLine(const CString& line);
    void ClearLines();
    void SetColor(COLORREF colour);
    void SetFont(const ChartFontInfo& font);
    void SetVisible(bool visible);
    void SetLineFont(size_t index, const ChartFontInfo& font);
    void SetRect(const CRect& rect) { m_rect = rect; }

    [[nodiscard]] CSize GetSize(CDC& dc);
    void Draw(CDC& dc);

    [[nodiscard]] const CRect& GetRect() const { return m_rect; }
    [[nodiscard]] size_t GetLineCount() const { return m_lines.size(); }

private:
    void RepaintChart();
    // Selects the line's own font when it has one; returns it for the deselect.
    ChartFontInfo* SelectLineFont(CDC& dc, size_t index);

    IChartHost* m_chart;
    std::vector<CString> m_lines;
    std::map<size_t, ChartFontInfo> m_lineFonts;
    bool m_visible = true;
    ChartFontInfo m_font;
    COLORREF m_textColour = 0;
    CRect m_rect;
};

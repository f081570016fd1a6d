/*
 * Declares the label an axis owns, which keeps its text, font and colour and the rectangle the
 * axis last gave it. Text, colour, font and visibility changes repaint through the chart once one
 * is set.
 */
#pragma once

#include "chart/ChartFontInfo.h"

#include "platform/base/String.h"
#include "platform/ui/Geometry.h"

class IChartHost;
class CDC;

// The text beside an axis, with a suffix drawn after it (the date range of a date-time axis).
class CChartAxisLabel
{
public:
    CChartAxisLabel();

    void SetText(const CString& text);
    // Does not repaint, unlike SetText; the new suffix shows at the next drawing.
    void SetSuffix(const CString& suffix) { m_suffix = suffix; }
    void SetColor(COLORREF colour);
    void SetVisible(bool visible);
    void SetFont(int size, const CString& face);
    void SetHorizontal(bool horizontal);
    void SetChart(IChartHost* chart) { m_chart = chart; }
    void SetRect(const CRect& rect) { m_rect = rect; }

    [[nodiscard]] CSize GetSize(CDC& dc);
    void Draw(CDC& dc);

    [[nodiscard]] const CString& GetText() const { return m_text; }
    [[nodiscard]] const CString& GetSuffix() const { return m_suffix; }
    [[nodiscard]] const CRect& GetRect() const { return m_rect; }
    [[nodiscard]] bool IsHorizontal() const { return m_horizontal; }

private:
    void RepaintChart();

    // Borrowed, and null until the chart attaches the axis.
    IChartHost* m_chart = nullptr;
    bool m_visible = true;
    // Set by the axis just before each drawing; Draw reads only its left and top.
    CRect m_rect;
    COLORREF m_textColour = 0;
    bool m_horizontal = true;
    ChartFontInfo m_font;
    CString m_text;
    CString m_suffix;
};

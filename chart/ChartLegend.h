/*
 * Holds the legend's settings and the box computed from them. The box is brought up to date only
 * by ShrinkDrawRect while the legend is visible; the setters themselves leave it as it was.
 */
#pragma once

#include "chart/ChartTypes.h"

#include "platform/base/String.h"

#include <vector>

class CChartSerie;
class CDC;
class IChartHost;

// The box naming the visible series beside the plot.
class CChartLegend
{
public:
    explicit CChartLegend(IChartHost* chart);

    void SetVisible(bool visible);
    void SetDockSide(LegendDockSide side);
    void SetDocked(bool docked);
    void SetPosition(int left, int top);
    void SetHorizontalMode(bool horizontal);
    void SetTransparent(bool transparent);
    void SetShadow(bool shadow);
    void SetSymbolSize(int width, int height);

    // Lays the box out for the series (in id order) and cuts a docked box off the rectangle.
    void ShrinkDrawRect(CRect& rect, CDC& dc, const std::vector<CChartSerie*>& series);
    void Draw(CDC& dc, const std::vector<CChartSerie*>& series);

    // The box of the last layout. Hiding the legend does not empty it, so check IsVisible as well.
    [[nodiscard]] const CRect& GetRect() const { return m_rect; }
    [[nodiscard]] bool IsVisible() const { return m_visible; }

private:
    void RepaintChart();
    void Layout(const CRect& rect, CDC& dc, const std::vector<CChartSerie*>& series);
    [[nodiscard]] static std::vector<CChartSerie*> Entries(const std::vector<CChartSerie*>& series);

    IChartHost* m_chart;
    CRect m_rect;
    CString m_face = u"Times New Roman";
    // In tenths of a point, as CreatePointFont takes it: 100 is 10 points.
    int m_size = 100;
    bool m_docked = true;
    LegendDockSide m_dockSide = LegendDockSide::Right;
    // The box's top left corner, used only while it is not docked.
    int m_left = 0;
    int m_top = 0;
    bool m_visible = false;
    bool m_transparent = false;
    bool m_horizontal = false;
    bool m_shadow = true;
    int m_shadowDepth = 3;
    COLORREF m_backColour = 0xFFFFFF;
    COLORREF m_shadowColour = 0;
    int m_symbolWidth = 16;
    // Also the least height of an entry, however small the font.
    int m_symbolHeight = 16;
};

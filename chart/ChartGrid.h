/*
 * Keeps the tick pixels and look of one axis' grid lines. Ticks gather through AddTick until
 * ClearTicks, and neither call asks for a repaint.
 */
#pragma once

#include "platform/base/Types.h"

#include <vector>

class IChartHost;
class CDC;

// The dashed lines across the plot at an axis' tick pixels.
class CChartGrid
{
public:
    CChartGrid() = default;

    void SetColor(COLORREF colour);
    void SetVisible(bool visible);
    void SetChart(IChartHost* chart) { m_chart = chart; }
    void SetHorizontal(bool horizontal) { m_horizontal = horizontal; }
    void ClearTicks() { m_tickPixels.clear(); }
    void AddTick(int pixel) { m_tickPixels.push_back(pixel); }
    void Draw(CDC& dc);

    [[nodiscard]] const std::vector<int>& GetTickPixels() const { return m_tickPixels; }
    [[nodiscard]] COLORREF GetColor() const { return m_colour; }

private:
    COLORREF m_colour = 0x808080;
    // Not owned; while null, the setters only store their value and Draw returns.
    IChartHost* m_chart = nullptr;
    bool m_visible = true;
    std::vector<int> m_tickPixels;
    // True when the ticks are x coordinates, which gives vertical lines.
    bool m_horizontal = true;
};

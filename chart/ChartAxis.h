/*
 * Declares the axis base that maps values to pixels and owns its grid, label and scroll bar.
 * Derived axes supply the ticks: where the first one lies, how to step to the next and how to
 * write one as text. The chart sets orientation, span and area, and then asks for the tick
 * updates, the margin and the drawing. The series are only borrowed and feed the automatic range.
 */
#pragma once

#include "chart/ChartTypes.h"

#include "platform/base/String.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

class IChartHost;
class CChartSerie;
class CChartGrid;
class CChartAxisLabel;
class CChartScrollBar;
class CDC;

// Common base of the numeric and the date-time axis: the shown range and the
// range to go back to, the value-to-pixel map, zoom, pan and scroll steps.
class CChartAxis
{
public:
    // floor without a library call for the values a screen can hold; the
    // per-point map of long series runs through it.
    [[nodiscard]] static double Floor(double value)
    {
        // Written as a negated test so that NaN also goes to std::floor. The bounds keep the cast
        // below within long long, outside which it is undefined.
        if (!(value > -4e18 && value < 4e18))
            return std::floor(value);
        const double truncated = static_cast<double>(static_cast<long long>(value));
        // The cast rounds towards zero, which is too high for negative fractions: -2.5 becomes -2
        // and is corrected to -3, while -3.0 stays.
        return truncated > value ? truncated - 1.0 : truncated;
    }

    CChartAxis();
    virtual ~CChartAxis();
    CChartAxis(const CChartAxis&) = delete;
    CChartAxis& operator=(const CChartAxis&) = delete;

    virtual void SetDiscrete(bool discrete);
    [[nodiscard]] virtual double PixelToValue(int pixel) const;
    [[nodiscard]] virtual double GetFirstTick() const = 0;
    // Returning false ends the walk. The axis passes one variable as both arguments, so an
    // override must not expect next to hold anything useful on entry.
    [[nodiscard]] virtual bool GetNextTick(double value, double& next) const = 0;
    [[nodiscard]] virtual int GetTickPixel(double value) const;
    [[nodiscard]] virtual int ValueToPixelDiscrete(double value) const = 0;
    [[nodiscard]] virtual int ValueToPixel(double value) const;
    virtual void GetTickText(CString& text, double value) const = 0;
    // Called in each layout pass, but only while automatic ticks are on, and before
    // UpdateFirstTick so that the first tick can use the new step.
    virtual void UpdateTickStep() = 0;
    virtual void UpdateFirstTick() = 0;
    virtual void GetScrollSteps(int& total, int& position) const;
    virtual void ScrollBySteps(int from, int to, bool reverse);
    virtual void Pan(int fromPixel, int toPixel);
    virtual void SetZoomRange(double minimum, double maximum);

    // The map in double precision, before it becomes a pixel: callers clip in
    // this space so that deep zoom cannot overflow an int.
    [[nodiscard]] double ValueToScreen(double value) const
    {
        // Needs a range that is not empty. On a vertical span from 300 up to 100 showing 0 to 10,
        // the value 2.5 has offset 200 * 2.5 / 10 = 50 and lands on 250, or on 150 when inverted.
        const double offset = Floor(SpanLength() * (value - m_minimum) / (m_maximum - m_minimum));
        if (m_horizontal)
            return m_inverted ? m_spanEnd - offset : m_spanStart + offset;
        return m_inverted ? m_spanEnd + offset : m_spanStart - offset;
    }
    // Middle of the span: where an axis with an empty range puts everything.
    [[nodiscard]] int SpanMiddle() const;

    void SetMinMax(double minimum, double maximum);
    void SetAutomaticMode(AxisAutoMode mode);
    void RefitToSeries();
    void RestoreUndoRange();

    void AddSerie(CChartSerie* serie);
    void RemoveSerie(CChartSerie* serie);
    void GetSeriesMinMax(double& minimum, double& maximum) const;
    void GetSeriesVisibleMinMax(double& minimum, double& maximum) const;

    void SetAutoTicks(bool automatic) { m_autoTicks = automatic; }
    void SetVisible(bool visible);
    void SetInverted(bool inverted);
    // Also governs Pan and ScrollBySteps, since both move the range through SetZoomRange.
    void SetZoomEnabled(bool enabled) { m_zoomAllowed = enabled; }
    void SetMinZoomSpan(double span) { m_minZoomSpan = span; }
    void SetMarginSize(bool automatic, int pixels);
    void SetTextColor(COLORREF colour);
    void SetAxisColor(COLORREF colour);

    [[nodiscard]] double GetMin() const { return m_minimum; }
    [[nodiscard]] double GetMax() const { return m_maximum; }
    [[nodiscard]] double GetUndoMin() const { return m_undoMinimum; }
    [[nodiscard]] double GetUndoMax() const { return m_undoMaximum; }
    [[nodiscard]] AxisAutoMode GetAutomaticMode() const { return m_autoMode; }
    [[nodiscard]] bool IsHorizontal() const { return m_horizontal; }
    [[nodiscard]] bool IsInverted() const { return m_inverted; }
    [[nodiscard]] bool IsVisible() const { return m_visible; }
    [[nodiscard]] bool IsSecondary() const { return m_secondary; }
    [[nodiscard]] bool IsDiscrete() const { return m_discrete; }
    [[nodiscard]] bool IsAutoTicks() const { return m_autoTicks; }
    [[nodiscard]] int GetSpanStart() const { return m_spanStart; }
    [[nodiscard]] int GetSpanEnd() const { return m_spanEnd; }
    [[nodiscard]] const CRect& GetArea() const { return m_area; }
    [[nodiscard]] int GetMarginSize() const { return m_marginSize; }
    [[nodiscard]] const std::vector<CChartSerie*>& GetSeries() const { return m_series; }
    [[nodiscard]] CChartGrid* GetGrid() const { return m_grid.get(); }
    [[nodiscard]] CChartAxisLabel* GetLabel() const { return m_label.get(); }
    [[nodiscard]] CChartScrollBar* GetScrollBar() const { return m_scrollBar.get(); }
    [[nodiscard]] IChartHost* GetChart() const { return m_chart; }

    // Set by the chart when it attaches the axis and lays the plot out.
    void SetChart(IChartHost* chart) { m_chart = chart; }
    void SetHorizontal(bool horizontal) { m_horizontal = horizontal; }
    void SetSecondary(bool secondary) { m_secondary = secondary; }
    // Horizontal axes get left and right, vertical ones bottom and top, so a vertical start is
    // larger than its end. The offset arithmetic relies on this order.
    void SetSpan(int start, int end);
    void SetArea(const CRect& area) { m_area = area; }
    void SetScrollBar(std::unique_ptr<CChartScrollBar> bar);
    void SyncScrollBar();

    // Drawing beside the plot.
    int ReserveMargin(CRect& plot, CDC& dc, const CRect& rect);
    void Draw(CDC& dc);
    [[nodiscard]] CSize GetMaxTickTextSize(CDC& dc) const;
    [[nodiscard]] bool IsValueInside(double value) const;

    // Upper bound of ticks walked per drawing, whatever the range.
    static constexpr int MaxTicks = 10000;

protected:
    [[nodiscard]] bool HasEmptyRange() const { return m_minimum == m_maximum; }
    [[nodiscard]] int SpanLength() const { return std::abs(m_spanEnd - m_spanStart); }
    [[nodiscard]] int TextPosition(double value) const;
    void RepaintChart();
    void DrawTick(double value, CDC& dc);
    void DrawLabel(CDC& dc);
    template <typename F>
    void ForEachTick(F&& visit) const;

    // Borrowed and null until the axis is attached; setters then store their value without
    // repainting.
    IChartHost* m_chart = nullptr;
    bool m_horizontal = true;
    bool m_inverted = false;
    AxisAutoMode m_autoMode = AxisAutoMode::Manual;
    bool m_visible = true;
    bool m_secondary = false;
    // Both limits start at 0, so a new axis has an empty range: it places everything at the middle
    // of its span and refuses zooming.
    double m_maximum = 0.0;
    double m_minimum = 0.0;
    // Written by SetMinMax and by automatic fits, but not by zooming, so one step back undoes any
    // number of zooms.
    double m_undoMinimum = 0.0;
    double m_undoMaximum = 0.0;
    bool m_autoTicks = true;
    bool m_discrete = false;
    int m_spanStart = 0;
    int m_spanEnd = 0;
    CRect m_area;
    // In tenths of a point, as CreatePointFont expects, so 80 is 8 points.
    int m_fontSize = 80;
    CString m_fontFace = u"Microsoft Sans Serif";
    COLORREF m_textColor = 0;
    COLORREF m_axisColor = 0;
    std::unique_ptr<CChartGrid> m_grid;
    std::unique_ptr<CChartAxisLabel> m_label;
    std::vector<CChartSerie*> m_series;
    bool m_autoMargin = true;
    // An input when the margin is fixed; with an automatic margin, ReserveMargin overwrites it at
    // each layout.
    int m_marginSize = 0;
    bool m_zoomAllowed = true;
    // In axis units, not pixels.
    double m_minZoomSpan = 0.001;
    // Declared last and therefore destroyed first, while the axis it was built on still has its
    // other members.
    std::unique_ptr<CChartScrollBar> m_scrollBar;
};

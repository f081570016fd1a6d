#pragma once

#include "chart/ChartCtrl.h"

#include <array>

class CChartSerie;

// The trend chart: the plot is painted in horizontal bands split at up to
// four levels, the left axis scales itself to the data, and the chart
// renders into bitmaps for the report page.
class CQuorvikChartCtrl : public CChartCtrl
{
    DECLARE_MESSAGE_MAP()

public:
    static constexpr int LevelCount = 4;
    // A level that is not set, compared exactly: its band boundary is not drawn.
    // The same value as the measurement nodes' own.
    static constexpr double LEVEL_NOT_SET = -100000.99;
    // Colours of the zones by the boundary they begin at: the plot top, then levels 0 to 3.
    static const std::array<COLORREF, LevelCount + 1> BandColours;

    CQuorvikChartCtrl() = default;
    ~CQuorvikChartCtrl() override = default;

    void SetLevel(int index, double value);
    [[nodiscard]] double GetLevel(int index) const;
    void SetAutoScale(bool autoScale) { m_autoScale = autoScale; }
    [[nodiscard]] bool GetAutoScale() const { return m_autoScale; }
    void AutoScaleLeftAxis(CChartSerie* serie);

    // A new opaque 32-bit bitmap of the chart laid out for the rectangle (an
    // empty one stands for the client area); the caller owns and deletes it.
    // Null when the bitmap cannot be made.
    [[nodiscard]] HBITMAP RenderToBitmap(CRect rect);

    // The filled zones of a plot for the left axis range: {top, bottom, colour} from top to bottom.
    struct Band
    {
        int top;
        int bottom;
        COLORREF colour;
    };
    [[nodiscard]] std::vector<Band> ComputeBands(const CRect& plot, double minimum, double maximum) const;

    void BeginPrinting(CDC* dc, CChartPrintInfo* info) override;
    void PrintPage(CDC* dc, CChartPrintInfo* info) override;
    void DrawPlotUnderlay(CDC* dc, const CRect& plot) override;

protected:
    void OnMouseMove(UINT flags, CPoint point);

private:
    double m_bandMinimum = 0.0;
    double m_bandMaximum = 0.0;
    std::array<double, LevelCount> m_levels{0.0, 0.0, 0.0, 0.0};
    BOOL m_autoScale = TRUE;
};

#pragma once

#include "chart/ChartXYSerie.h"

#include <vector>

class CPen;

// Draws its points as one line, plain or smoothed, with an optional shadow.
class CChartLineSerie : public CChartXYSerie
{
public:
    explicit CChartLineSerie(IChartHost* chart);

    [[nodiscard]] bool HitTest(const CPoint& point, int& index) const override;
    void DrawLegendSymbol(CDC& dc, const CRect& rect) override;
    void DrawNewPoints(CDC& dc) override;
    void DrawAll(CDC& dc) override;

    void SetWidth(int width);
    void SetPenStyle(int style);
    void SetSmooth(bool smooth);
    // Off: every segment is handed to the device, as a reference for the picture.
    void SetDecimation(bool decimate) { m_decimate = decimate; }

    [[nodiscard]] int GetWidth() const { return m_penWidth; }
    [[nodiscard]] int GetPenStyle() const { return m_penStyle; }
    [[nodiscard]] bool IsSmooth() const { return m_smooth; }

    // Control points of a cubic Bezier through the knots: two for each of the
    // knots.size() - 1 segments, first and second control point in turn.
    [[nodiscard]] static std::vector<double> ComputeBezierControlPoints(const std::vector<double>& knots);

    // The screen polylines of the points first to last: clipped in double
    // precision to the rectangle, then reduced per pixel column to its entry
    // and exit point and one vertical stroke, which draw the same pixels.
    struct Stroke
    {
        LONG x;
        LONG low;
        LONG high;
    };
    struct Polylines
    {
        std::vector<std::vector<POINT>> runs;
        std::vector<Stroke> strokes; // vertical, from low to high included
    };
    [[nodiscard]] Polylines BuildPolylines(size_t first, size_t last, const CRect& clip, bool decimate) const;

private:
    [[nodiscard]] bool ExtendedRange(size_t& first, size_t& last) const;
    void MakePens(CPen& line, CPen& shadow) const;
    void DrawSmooth(CDC& dc, CPen& line, CPen& shadow);

    int m_penWidth = 1;
    int m_penStyle = 0;
    bool m_smooth = false;
    bool m_decimate = true;
};

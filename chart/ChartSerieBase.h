#pragma once

#include "chart/ChartHost.h"
#include "chart/ChartSerie.h"
#include "chart/SeriePointArray.h"

#include <map>
#include <memory>
#include <utility>

// Point storage of a serie: the ordered store, the visible range found by
// bisection, point labels and the serie's mouse listener.
template <class PointType>
class CChartSerieBase : public CChartSerie
{
public:
    explicit CChartSerieBase(IChartHost* chart);

    [[nodiscard]] size_t GetPointCount() const override { return m_points.GetCount(); }
    [[nodiscard]] CPoint GetScreenPoint(size_t index) const override;
    [[nodiscard]] bool GetSerieYMinMax(double& minimum, double& maximum) const override;
    [[nodiscard]] bool GetSerieXMinMax(double& minimum, double& maximum) const override;
    [[nodiscard]] bool GetVisibleXMinMax(double& minimum, double& maximum) const override;
    [[nodiscard]] bool GetVisibleYMinMax(double& minimum, double& maximum) const override;
    [[nodiscard]] bool GetVisibleIndexRange(size_t& first, size_t& last) const override;
    void DrawPointLabels(CDC& dc) override;
    [[nodiscard]] bool OnMouseEvent(ChartMouseEvent event, const CPoint& point) override;
    virtual void SetPointOrder(PointOrder order);

    void AddPoint(const PointType& point);
    // Adds the points that source(i, point) gives for i in [0, count) in one
    // pass (see SeriePointArray::Append), then refits the axes and repaints
    // once, where AddPoint would after every point.
    template <class Source>
    size_t AppendPoints(size_t count, Source&& source);
    void RemoveAllPoints();
    void SetPointLabel(size_t index, std::unique_ptr<IChartPointLabel> label);

    [[nodiscard]] const PointType& GetPoint(size_t index) const { return m_points[index]; }
    [[nodiscard]] const SeriePointArray& GetPoints() const { return m_points; }
    [[nodiscard]] size_t GetLastDrawnIndex() const { return m_lastDrawnIndex; }

    // Bisection over the keys of the store: the last index with a key at most
    // value, or the first above it (lo when every key exceeds it, hi when none does).
    [[nodiscard]] size_t Search(double value, size_t lo, size_t hi) const;

protected:
    // Run under a repaint suspension: each axis would repaint on its own.
    void RefitAxes();

    SeriePointArray m_points;
    size_t m_lastDrawnIndex = 0;
    std::map<size_t, std::unique_ptr<IChartPointLabel>> m_pointLabels;
};

template <class PointType>
template <class Source>
size_t CChartSerieBase<PointType>::AppendPoints(size_t count, Source&& source)
{
    const size_t added = m_points.Append(count, std::forward<Source>(source));
    const CRepaintSuspension suspension(m_chart);
    RefitAxes();
    RepaintChart();
    return added;
}

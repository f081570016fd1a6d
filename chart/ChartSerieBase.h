#pragma once

#include "chart/ChartSerie.h"
#include "chart/SeriePointArray.h"

#include <map>
#include <memory>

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
    void RemoveAllPoints();
    void SetPointLabel(size_t index, std::unique_ptr<IChartPointLabel> label);

    [[nodiscard]] const PointType& GetPoint(size_t index) const { return m_points[index]; }
    [[nodiscard]] const SeriePointArray& GetPoints() const { return m_points; }
    [[nodiscard]] size_t GetLastDrawnIndex() const { return m_lastDrawnIndex; }

    // Bisection over the keys of the store: the last index with a key at most
    // value, or the first above it (lo when every key exceeds it, hi when none does).
    [[nodiscard]] size_t Search(double value, size_t lo, size_t hi) const;

protected:
    SeriePointArray m_points;
    size_t m_lastDrawnIndex = 0;
    std::map<size_t, std::unique_ptr<IChartPointLabel>> m_pointLabels;
};

/*
 * Replaces the chart window in tests with tallies and has no drawing surface to offer.
 */
#pragma once

#include "chart/ChartHost.h"

// Counts what the axes and series ask of their chart.
class StubChartHost : public IChartHost
{
public:
    void Repaint() override { ++repaints; }
    // Back at 0 once each disabling call is matched by an enabling one.
    void EnableRepaint(bool enable) override { suspensions += enable ? -1 : 1; }
    void RefitVisibleAxes() override { ++refits; }
    [[nodiscard]] CRect GetPlotRect() const override { return plot; }
    [[nodiscard]] CDC* GetMemoryDC() override { return nullptr; }
    void InvalidateChart() override {}

    int repaints = 0;
    int suspensions = 0;
    int refits = 0;
    CRect plot;
};

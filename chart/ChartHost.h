#pragma once

#include "chart/ChartTypes.h"

class CDC;

// What axes and series ask of the chart that owns them. The chart window
// implements it; tests of the arithmetic use a small stub.
class IChartHost
{
public:
    virtual ~IChartHost() = default;

    virtual void Repaint() = 0;
    virtual void EnableRepaint(bool enable) = 0;
    virtual void RefitVisibleAxes() = 0;
    [[nodiscard]] virtual CRect GetPlotRect() const = 0;
    // The off-screen bitmap's DC, or null before the first repaint.
    [[nodiscard]] virtual CDC* GetMemoryDC() = 0;
    virtual void InvalidateChart() = 0;
};

// Suspends repainting for a scope; the resume runs on every path out.
class CRepaintSuspension
{
public:
    explicit CRepaintSuspension(IChartHost* host)
        : m_host(host)
    {
        if (m_host != nullptr)
            m_host->EnableRepaint(false);
    }
    ~CRepaintSuspension()
    {
        if (m_host != nullptr)
            m_host->EnableRepaint(true);
    }
    CRepaintSuspension(const CRepaintSuspension&) = delete;
    CRepaintSuspension& operator=(const CRepaintSuspension&) = delete;

private:
    IChartHost* m_host;
};

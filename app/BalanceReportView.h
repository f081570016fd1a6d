#pragma once

#include "app/PrintOutView.h"

class CBalanceDataPoint;

// One balancing run as a one-page report: the results, the setup, the three trial readings, and a diagram
// that marks the resulting angle of the correction weight.
class CBalanceReportView : public CPrintOutView
{
    DECLARE_DYNCREATE(CBalanceReportView)

public:
    static constexpr int kDiagramWidth = 595;
    static constexpr int kDiagramHeight = 419;
    static constexpr COLORREF kMarkerColor = 0xFF00FF00;

    CBalanceReportView();
    ~CBalanceReportView() override;

    void DrawBody(api::IGFX* surface) override;
    // The diagram right of the results, with the marker of the point's angle; nothing without a point.
    virtual void DrawDiagram(api::IGFX* surface, const CBalanceDataPoint* point);

    // The angle brought into [-360, 360] by whole turns; 360 and -360 stay as they are. A value that is
    // not a number stays what it is.
    [[nodiscard]] static double ReduceAngle(double angle);
    // The marker's centre in millimetres from the diagram's top-left corner.
    [[nodiscard]] static lib::gfx::CGFXPoint MarkerCentre(double angle);

private:
    void DrawResults(api::IGFX* surface, const CBalanceDataPoint& point);
    void DrawReading(api::IGFX* surface, double acceleration, double velocity, double displacement);

    HBITMAP m_diagram = nullptr;
};

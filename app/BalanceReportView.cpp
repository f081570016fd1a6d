/*
 * Draws a balancing measurement as a page of text with a diagram beside it. DrawBody takes the
 * document's node, prints the title, fetches the first data point under the project's lock, and
 * hands it to DrawResults and then DrawDiagram. The surface's origin serves as the running print
 * position that the drawing steps share, so DrawBody saves and restores it to place the two blocks
 * next to each other.
 */
#include "app/BalanceReportView.h"

#include "app/LumivaneDoc.h"
#include "app/Resource.h"
#include "model/BalanceMeasurementNode.h"
#include "model/Project.h"
#include "model/Units.h"
#include "platform/base/CriticalSection.h"
#include "platform/ui/GdiObject.h"
#include "platform/ui/Resources.h"

#include <cmath>

using lib::gfx::CGFXPoint;

namespace
{

constexpr int32_t kAccelerationUnit = 0x1104;
constexpr int32_t kVelocityUnit = 0x2102;
constexpr int32_t kDisplacementUnit = 0x3103;
constexpr double kPi = 3.1415;
constexpr double kFullTurn = 360.0;

CString FormatOne(const char16_t* format, double value)
{
    CString text;
    text.Format(format, value);
    return text;
}

} // namespace

IMPLEMENT_DYNCREATE(CBalanceReportView, CPrintOutView)

CBalanceReportView::CBalanceReportView()
    : m_diagram(LoadBitmapResource(IDB_BALANCE_DIAGRAM))
{
}

CBalanceReportView::~CBalanceReportView()
{
    if (m_diagram != nullptr)
        ::DeleteObject(m_diagram);
}

double CBalanceReportView::ReduceAngle(double angle)
{
    // Whole turns at once: a turn at a time never ends for huge or infinite angles.
    if (!std::isfinite(angle) || (angle <= kFullTurn && angle >= -kFullTurn))
        return angle;
    // fmod keeps the sign of the angle: 725 gives 5 and -725 gives -5.
    const double rest = std::fmod(angle, kFullTurn);
    // A whole number of turns leaves no rest and becomes one full turn of the same sign, so 720
    // gives 360 and -720 gives -360.
    if (rest == 0.0)
        return angle > 0.0 ? kFullTurn : -kFullTurn;
    return rest;
}

CGFXPoint CBalanceReportView::MarkerCentre(double angle)
{
    // Zero points straight up and angles grow anticlockwise, as y runs down the page: 0 gives
    // about (38.6, 9.5), above the circle's centre, and 90 gives about (16.6, 31.5), left of it.
    const double a = (-ReduceAngle(angle) - 90.0) * kPi / 180.0;
    return CGFXPoint{static_cast<float>(38.6 + 22.0 * std::cos(a)),
                     static_cast<float>(31.5 + 22.0 * std::sin(a))};
}

void CBalanceReportView::DrawBody(api::IGFX* surface)
{
    CPrintOutView::DrawBody(surface);
    const CLumivaneDoc* document = GetLumivaneDoc();
    CMeasurementNode* node = document != nullptr ? document->GetNode() : nullptr;
    if (node == nullptr)
        return;
    CString title;
    title.Format(u"Balancing report [%s]", node->GetName());
    DrawTitle(surface, title);
    CGFXPoint belowTitle;
    surface->GetOrigin(belowTitle);
    const auto* balance = dynamic_cast<const CBalanceMeasurementNode*>(node);
    if (balance == nullptr)
        return;
    CProject* project = GetLockableProject();
    // Held until the function returns, so it covers both fetching the point and all drawing from
    // it. Without a project no lock is taken.
    CSingleLock lock(project, project != nullptr);
    if (balance->GetSize() == 0)
        DrawLabelValue(surface, CString(), u"No data available");
    const CBalanceDataPoint* point = balance->GetAt(0);
    if (point != nullptr)
        DrawResults(surface, *point);
    CGFXPoint belowResults;
    surface->GetOrigin(belowResults);
    // Back to the height just below the title, so that the diagram starts beside the results and
    // not under them.
    surface->SetOrigin(belowTitle);
    DrawDiagram(surface, point);
    // The report ends below the results, which reach further down than the diagram, so that the screen's
    // scroll range covers them.
    CGFXPoint afterDiagram;
    surface->GetOrigin(afterDiagram);
    if (belowResults.y > afterDiagram.y)
        surface->SetOrigin(CGFXPoint{afterDiagram.x, belowResults.y});
}

void CBalanceReportView::DrawReading(api::IGFX* surface, double acceleration, double velocity,
                                     double displacement)
{
    DrawLabelValue(surface, u"Acceleration", FormatValueWithUnit(kAccelerationUnit, acceleration));
    DrawLabelValue(surface, u"Speed", FormatValueWithUnit(kVelocityUnit, velocity));
    DrawLabelValue(surface, u"Displacement", FormatValueWithUnit(kDisplacementUnit, displacement));
}

void CBalanceReportView::DrawResults(api::IGFX* surface, const CBalanceDataPoint& point)
{
    DrawHeading(surface, u"Balancing results");
    DrawLabelValue(surface, u"Report created", point.FormatTimestamp());
    DrawLabelValue(surface, u"Weight", FormatOne(u"%.1f g", point.m_weight));
    DrawLabelValue(surface, u"Angle", FormatOne(u"%.1f \u00B0", ReduceAngle(point.m_angle)));
    DrawLabelValue(surface, u"Improvment", FormatOne(u"%.1f %%", point.m_improvement));
    DrawReading(surface, point.m_final.m_acceleration, point.m_final.m_velocity,
                point.m_final.m_displacement);

    DrawHeading(surface, u"Balancing setup");
    DrawLabelValue(surface, u"Test frequency", FormatOne(u"%.1f Hz", point.m_frequency));
    DrawLabelValue(surface, u"Trial weight", FormatOne(u"%.1f g", point.m_trialWeight));
    CString diameter = u"Unknown";
    // Only a negative diameter stays "Unknown". Zero is printed as a number, and so is a NaN,
    // because it compares false with 0.
    if (!(point.m_shaftDiameter < 0.0))
        diameter =
            FormatOne(point.m_position != 0 ? u"%.1f mm (not valid)" : u"%.1f mm", point.m_shaftDiameter);
    DrawLabelValue(surface, u"Shaft diameter", diameter);

    const CVibrationMeasurement* trials[] = {&point.m_trial1, &point.m_trial2, &point.m_trial3};
    const char16_t* headings[] = {u"Trial 1", u"Trial 2", u"Trial 3"};
    for (int i = 0; i < 3; ++i)
    {
        DrawHeading(surface, headings[i]);
        DrawReading(surface, trials[i]->m_acceleration, trials[i]->m_velocity, trials[i]->m_displacement);
    }
}

void CBalanceReportView::DrawDiagram(api::IGFX* surface, const CBalanceDataPoint* point)
{
    if (point == nullptr)
        return;
    // The origin becomes the diagram's top-left corner, which MarkerCentre measures from.
    MoveBy(surface, 90.0f, 20.0f);
    if (m_diagram != nullptr)
        surface->StretchBitmap(m_diagram, kDiagramWidth, kDiagramHeight, 0.0f, 0.0f, 80.0f, 56.0f);
    // An angle that is no number marks nowhere.
    if (!std::isfinite(point->m_angle))
        return;
    api::IGFXBrush* brush = surface->CreateBrush();
    if (brush == nullptr)
        return;
    // This reference is given back by the Release at the end; no return lies between the two.
    brush->AddRef();
    brush->CreateSolid(kMarkerColor);
    api::IGFXResource* previous = surface->SelectResource(brush);
    const CGFXPoint centre = MarkerCentre(point->m_angle);
    surface->Circle(centre.x, centre.y, 4.0f);
    // The earlier resource is selected again before the brush is released, so later drawing does
    // not use the marker's brush.
    if (previous != nullptr)
        surface->SelectResource(previous);
    brush->Release();
}

/*
 * Runs the page flow over an inner surface that does the drawing. BeginDraw checks the page
 * height, starts the document and draws the first bands; later moves go through m_flow, which
 * calls BreakPage for each page passed. Positions given to this class are document positions, and
 * PlaceOnPage turns them into those of the inner surface.
 */
#include "gfx/lib/gfxprint/GFXPrintSimpleReport.h"

namespace lib::gfxprint
{

int CGFXPrintSimpleReport::BeginDraw()
{
    if (!GetInner()->BeginDraw())
        return 0;
    const double pageHeight = GetInner()->GetDeviceMetric(VERTSIZE);
    if (!m_flow.Start(pageHeight, GetHeaderHeight(), GetFooterHeight()))
    {
        GetInner()->EndDraw();
        return 0;
    }
    // Sent only after the height check, so a page that is too short starts no document.
    GetInner()->Document(api::GFX_DOC_START, nullptr);
    NewPage();
    return 1;
}

CGFXPrintSimpleReport::Point& CGFXPrintSimpleReport::GetOrigin(Point& point)
{
    GetInner()->GetOrigin(point);
    point.y += static_cast<float>(m_flow.GetDocumentOffset() - GetHeaderHeight());
    return point;
}

int CGFXPrintSimpleReport::SetOrigin(const Point& point)
{
    const double pageY = m_flow.Place(point.y, [this] { BreakPage(); });
    return PlaceOnPage(point.x, pageY);
}

int CGFXPrintSimpleReport::MoveToNoBreak(const Point& point)
{
    return PlaceOnPage(point.x, point.y - m_flow.GetDocumentOffset());
}

int CGFXPrintSimpleReport::PlaceOnPage(float x, double pageY)
{
    return GetInner()->SetOrigin(Point{x, static_cast<float>(GetHeaderHeight() + pageY)});
}

void CGFXPrintSimpleReport::BreakPage()
{
    GetInner()->Document(api::GFX_DOC_END_PAGE, nullptr);
    // The next page's start position is read from the inner origin, so it is reset before NewPage.
    GetInner()->SetOrigin(Point{0.0f, 0.0f});
    GetInner()->Document(api::GFX_DOC_START_PAGE, nullptr);
    NewPage();
}

int CGFXPrintSimpleReport::NewPage()
{
    m_flow.BeginPage();
    Point start;
    GetOrigin(start);
    const CGFXPageFlow::CBandScope band(m_flow);
    // The listener gets this report, not the inner surface, so its moves use document positions
    // too; the band scope keeps them from breaking the page.
    DrawHeader(this);
    MoveToNoBreak(Point{start.x + 20.0f,
                        static_cast<float>(start.y + GetHeaderHeight() + m_flow.GetUsableHeight() + 10.0)});
    DrawFooter(this);
    MoveToNoBreak(start);
    return 1;
}

int CGFXPrintSimpleReport::DrawHeader(api::IGFX* surface)
{
    if (m_listener != nullptr)
        m_listener->DrawHeader(surface);
    return 1;
}

int CGFXPrintSimpleReport::DrawFooter(api::IGFX* surface)
{
    if (m_listener != nullptr)
        m_listener->DrawFooter(surface);
    return 1;
}

double CGFXPrintSimpleReport::GetHeaderHeight()
{
    // Zero or less counts as not given: a listener that returns 0 still gets a band of 15.
    if (m_listener != nullptr && m_listener->GetHeaderHeight() > 0.0)
        return m_listener->GetHeaderHeight();
    return CGFXPageFlow::DefaultBandHeight;
}

double CGFXPrintSimpleReport::GetFooterHeight()
{
    if (m_listener != nullptr && m_listener->GetFooterHeight() > 0.0)
        return m_listener->GetFooterHeight();
    return CGFXPageFlow::DefaultBandHeight;
}

} // namespace lib::gfxprint

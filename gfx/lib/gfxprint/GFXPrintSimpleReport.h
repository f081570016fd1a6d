#pragma once

#include "gfx/lib/gfx/ImplGFXBridge.h"
#include "gfx/lib/gfxprint/GFXPageFlow.h"
#include "gfx/lib/gfxprint/IGFXPrintSimpleReport.h"

namespace lib::gfxprint
{

// The page flow of the paged print-out over any inner surface: the report
// code moves the write position down one long document, and the report ends
// and starts pages on the inner surface with the listener's header and footer
// on each. The last page stays open for the inner surface to finish.
class CGFXPrintSimpleReport : public lib::gfx::CImplGFXBridge<api::IGFX>
{
public:
    using Point = lib::gfx::CGFXPoint;

    CGFXPrintSimpleReport(api::IGFX* inner, IGFXPrintSimpleReport* listener)
        : CImplGFXBridge(inner)
        , m_listener(listener)
    {
    }

    // Fails before any page is begun when the inner surface fails or its page
    // leaves no usable height.
    int BeginDraw() override;
    Point& GetOrigin(Point& point) override;
    int SetOrigin(const Point& point) override;

    virtual int NewPage();
    virtual int DrawHeader(api::IGFX* surface);
    virtual int DrawFooter(api::IGFX* surface);
    [[nodiscard]] virtual double GetHeaderHeight();
    [[nodiscard]] virtual double GetFooterHeight();
    virtual int MoveToNoBreak(const Point& point);

    [[nodiscard]] int GetPagesBegun() const { return m_flow.GetPagesBegun(); }
    [[nodiscard]] int GetCurrentPage() const { return m_flow.GetCurrentPage(); }
    [[nodiscard]] double GetUsableHeight() const { return m_flow.GetUsableHeight(); }
    [[nodiscard]] double GetDocumentOffset() const { return m_flow.GetDocumentOffset(); }

private:
    int PlaceOnPage(float x, double pageY);
    void BreakPage();

    CGFXPageFlow m_flow;
    IGFXPrintSimpleReport* m_listener;
};

} // namespace lib::gfxprint

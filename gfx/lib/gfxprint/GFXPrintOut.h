/*
 * Turns positions in one long document into positions on successive device pages. BeginDraw
 * measures the page and starts m_flow, which holds the document offset for all later moves.
 * SetOrigin then asks m_flow where a move lands, and for each page it passes BreakPage changes the
 * device page and NewPage draws the bands. GetOrigin maps the device position back to the
 * document.
 */
#pragma once

#include "gfx/lib/gfxprint/GFXPageFlow.h"
#include "gfx/lib/gfxprint/IGFXPrintOut.h"

namespace lib::gfxprint
{

// A device surface cut into pages: the report code moves the write position
// down one long document and the print-out ends and starts the device's pages,
// with a header and a footer band on each. The caller starts the document and
// the first page and ends the last one.
template <class TBase>
class CGFXPrintOut : public TBase
{
public:
    using Point = lib::gfx::CGFXPoint;
    using Band = lib::gfx::CGFXRect<double>;

    explicit CGFXPrintOut(IGFXPrintOut* owner)
        : m_owner(owner)
    {
    }

    // Fails, drawing nothing, when the device leaves no usable page height.
    int BeginDraw() override
    {
        if (!TBase::BeginDraw())
            return 0;
        const double width = TBase::GetDeviceMetric(HORZSIZE);
        const double height = TBase::GetDeviceMetric(VERTSIZE);
        m_pageRect = Band(0.0, 0.0, width, height);
        // A height of 297 with two bands of 15 and the page margin of 20 leaves 247 usable.
        if (!m_flow.Start(height, GetHeaderHeight(), GetFooterHeight()))
        {
            // Balances the base's BeginDraw, which has already succeeded.
            TBase::EndDraw();
            return 0;
        }
        m_bodyRect = Band(m_pageRect.left, m_pageRect.top + GetHeaderHeight(), m_pageRect.right,
                          m_pageRect.bottom - GetFooterHeight());
        NewPage();
        return 1;
    }

    Point& GetOrigin(Point& point) override
    {
        TBase::GetOrigin(point);
        // The inverse of PlaceOnPage: with offset 247 and header 15, device y 35 is document y
        // 267.
        point.y += static_cast<float>(m_flow.GetDocumentOffset() - GetHeaderHeight());
        return point;
    }

    int SetOrigin(const Point& point) override
    {
        // With 247 usable and offset 0, a move to 500 breaks twice (253, then 6) and lands at
        // device y 21 under a header of 15. A move to exactly 247 stays on the page.
        const double pageY = m_flow.Place(point.y, [this] { BreakPage(); });
        return PlaceOnPage(point.x, pageY);
    }

    virtual int MoveToNoBreak(const Point& point)
    {
        return PlaceOnPage(point.x, point.y - m_flow.GetDocumentOffset());
    }

    virtual int DrawHeader(api::IGFX* surface, Band* band)
    {
        if (m_owner != nullptr)
            m_owner->DrawHeader(surface, band);
        return 1;
    }
    virtual int DrawFooter(api::IGFX* surface, Band* band)
    {
        if (m_owner != nullptr)
            m_owner->DrawFooter(surface, band);
        return 1;
    }
    // Asked again at each mapping, while the usable height is fixed in BeginDraw: an override must
    // return the same height throughout a pass.
    [[nodiscard]] virtual double GetHeaderHeight() { return CGFXPageFlow::DefaultBandHeight; }
    [[nodiscard]] virtual double GetFooterHeight() { return CGFXPageFlow::DefaultBandHeight; }
    virtual int ResetPageCount()
    {
        // Clears the counters only; the document offset stays.
        m_flow.ResetPageCount();
        return 1;
    }

    virtual int NewPage()
    {
        m_flow.BeginPage();
        Point start;
        GetOrigin(start);
        // Without this, a band that moves below the usable height would break the page and enter
        // NewPage again.
        const CGFXPageFlow::CBandScope band(m_flow);
        const double header = GetHeaderHeight();
        const double usable = m_flow.GetUsableHeight();
        if (header != 0.0)
        {
            Band headerBand(m_pageRect.left, m_pageRect.top, m_pageRect.right, m_pageRect.top + header);
            DrawHeader(this, &headerBand);
        }
        // From device y 0, with header 15 and 247 usable, this lands at 272, ten below the top of
        // the footer band.
        MoveToNoBreak(Point{start.x + 20.0f, static_cast<float>(start.y + header + usable + 10.0)});
        Band footerBand(m_pageRect.left, m_pageRect.top + header + usable, m_pageRect.right,
                        m_pageRect.bottom);
        DrawFooter(this, &footerBand);
        // Undoes the moves made for the bands, so that the body goes on from where the page began.
        MoveToNoBreak(start);
        return 1;
    }

    // Called before every automatic page end.
    virtual int OnPageBreak() { return 1; }

    [[nodiscard]] int GetPagesBegun() const { return m_flow.GetPagesBegun(); }
    [[nodiscard]] int GetCurrentPage() const { return m_flow.GetCurrentPage(); }
    [[nodiscard]] double GetUsableHeight() const { return m_flow.GetUsableHeight(); }
    [[nodiscard]] double GetDocumentOffset() const { return m_flow.GetDocumentOffset(); }
    [[nodiscard]] const Band& GetPageRect() const { return m_pageRect; }
    [[nodiscard]] const Band& GetBodyRect() const { return m_bodyRect; }

private:
    int PlaceOnPage(float x, double pageY)
    {
        return TBase::SetOrigin(Point{x, static_cast<float>(GetHeaderHeight() + pageY)});
    }

    void BreakPage()
    {
        // The old page is still open here, but m_flow has already moved its offset to the next
        // one.
        OnPageBreak();
        TBase::Document(api::GFX_DOC_END_PAGE, nullptr);
        TBase::Document(api::GFX_DOC_START_PAGE, nullptr);
        // NewPage takes its start from the device origin, so that must be back at the top first.
        TBase::SetOrigin(Point{0.0f, 0.0f});
        NewPage();
    }

    CGFXPageFlow m_flow;
    Band m_pageRect;
    Band m_bodyRect;
    IGFXPrintOut* m_owner;
};

} // namespace lib::gfxprint

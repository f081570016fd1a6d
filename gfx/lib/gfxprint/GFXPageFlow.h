#pragma once

#include <cmath>

namespace lib::gfxprint
{

// The page arithmetic shared by the paged surfaces. The body of one long
// document is cut into pages of the usable height; document y maps to page
// y = header height + (y - document offset).
class CGFXPageFlow
{
public:
    static constexpr double DefaultBandHeight = 15.0;
    static constexpr double PageMargin = 20.0;
    // Below this there is no room for a line of the body; a page this short, or a
    // device that reports no height, fails the drawing pass instead of breaking
    // pages without end.
    static constexpr double MinUsableHeight = 1.0;

    // False when the page leaves no usable height.
    [[nodiscard]] bool Start(double pageHeight, double headerHeight, double footerHeight)
    {
        m_pagesBegun = 0;
        m_currentPage = 0;
        m_documentOffset = 0.0;
        m_usableHeight = pageHeight - PageMargin - headerHeight - footerHeight;
        m_started = std::isfinite(m_usableHeight) && m_usableHeight >= MinUsableHeight;
        return m_started;
    }

    // Calls breakPage once for each page that a move to document y needs (each
    // call moves the document offset one page on) and returns the y on the
    // page it lands on. Outside a started pass, or while a band is being drawn,
    // nothing breaks.
    template <class BreakPage>
    double Place(double documentY, BreakPage&& breakPage)
    {
        double pageY = documentY - m_documentOffset;
        if (!m_started || m_inBand || !std::isfinite(pageY))
            return pageY;
        while (pageY > m_usableHeight)
        {
            pageY -= m_usableHeight;
            m_documentOffset += m_usableHeight;
            breakPage();
        }
        return pageY;
    }

    void BeginPage()
    {
        ++m_pagesBegun;
        m_currentPage = m_pagesBegun;
    }
    void ResetPageCount()
    {
        m_pagesBegun = 0;
        m_currentPage = 0;
    }

    // Bands are drawn at fixed places of their page: their moves never break a page.
    class CBandScope
    {
    public:
        explicit CBandScope(CGFXPageFlow& flow)
            : m_flow(flow)
            , m_was(flow.m_inBand)
        {
            m_flow.m_inBand = true;
        }
        ~CBandScope() { m_flow.m_inBand = m_was; }
        CBandScope(const CBandScope&) = delete;
        CBandScope& operator=(const CBandScope&) = delete;

    private:
        CGFXPageFlow& m_flow;
        bool m_was;
    };

    [[nodiscard]] int GetPagesBegun() const { return m_pagesBegun; }
    [[nodiscard]] int GetCurrentPage() const { return m_currentPage; }
    [[nodiscard]] double GetUsableHeight() const { return m_usableHeight; }
    [[nodiscard]] double GetDocumentOffset() const { return m_documentOffset; }

private:
    int m_pagesBegun = 0;
    int m_currentPage = 0;
    double m_usableHeight = 0.0;
    double m_documentOffset = 0.0;
    bool m_started = false;
    bool m_inBand = false;
};

} // namespace lib::gfxprint

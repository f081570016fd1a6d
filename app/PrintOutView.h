#pragma once

#include "app/PdfExport.h"
#include "gfx/lib/gfxprint/IGFXPrintOut.h"
#include "gfx/lib/gfxprint/IGFXPrintSimpleReport.h"
#include "platform/ui/ToolBar.h"
#include "platform/ui/View.h"

class CLumivaneDoc;
class CProject;

// Base of the views that show a text report as a page: on the screen (scrollable), on a printer or in the
// print preview, and in a PDF file. The derived view draws the body with the text primitives, each of which
// writes one line at the write position and moves it down; this class supplies the fonts, the page header
// (logo) and footer (print time) and each device's page size.
class CPrintOutView : public CView,
                      public lib::gfxprint::IGFXPrintSimpleReport,
                      public lib::gfxprint::IGFXPrintOut
{
    DECLARE_DYNAMIC(CPrintOutView)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr const char16_t* kFontFace = u"Verdana";
    static constexpr int kLogoWidth = 171;
    static constexpr int kLogoHeight = 90;
    static constexpr int kToolBarHeight = 40;
    static constexpr UINT kToolBarId = 59400;
    static constexpr DWORD kToolBarStyle = 0x50402808;
    // Given to the screen surface; no drawing reads it.
    static constexpr RECT kScreenRect = {0, 0, 198, 289};

    CPrintOutView();
    ~CPrintOutView() override;

    [[nodiscard]] CLumivaneDoc* GetLumivaneDoc() const;

    void OnInitialUpdate() override;
    void OnDraw(CDC* dc) override;

    // One whole rendering onto the surface; the result is that of its EndDraw.
    virtual int RenderReport(api::IGFX* surface);
    // The base moves the write position 15 mm right and down and draws nothing.
    virtual void DrawBody(api::IGFX* surface);
    virtual void DrawTitle(api::IGFX* surface, const CString& text);
    virtual void DrawHeading(api::IGFX* surface, const CString& text);
    virtual void DrawLabelValue(api::IGFX* surface, const CString& label, const CString& value);
    // The item number is not printed.
    virtual void DrawItemLine(api::IGFX* surface, int item, const CString& text);
    virtual void DrawTextLine(api::IGFX* surface, const CString& text);
    virtual void DrawText(api::IGFX* surface, const CString& text);

    // The simple report's header and footer (the PDF file).
    int DrawHeader(api::IGFX* surface) override;
    int DrawFooter(api::IGFX* surface) override;
    [[nodiscard]] double GetHeaderHeight() override { return 0.0; }
    [[nodiscard]] double GetFooterHeight() override { return 0.0; }
    // The paged print-out's header and footer (the printer); the band is not read.
    int DrawHeader(api::IGFX* surface, lib::gfx::CGFXRect<double>* band) override;
    int DrawFooter(api::IGFX* surface, lib::gfx::CGFXRect<double>* band) override;

    // Writes the report as an A4 PDF file; tells the user and gives false when it could not be written.
    bool ExportPdfTo(const CString& path);

    // The last rendering's report height (the write position plus 5 mm) and, on the screen, in pixels.
    [[nodiscard]] double GetReportHeightMm() const { return m_reportHeightMm; }
    [[nodiscard]] double GetReportHeightPixels() const { return m_reportHeightPixels; }
    [[nodiscard]] float GetScreenScale() const { return m_screenScale; }
    [[nodiscard]] CMFCToolBar& GetToolBar() { return m_toolBar; }

    // Pixels per millimetre for a device resolution; a device that reports none counts as 96 dpi.
    [[nodiscard]] static float ScaleForDpi(int dotsPerInch);
    // The scroll range of a report height in pixels: its ceiling, within what a scroll bar holds.
    [[nodiscard]] static int ScrollRangeFor(double pixels);

protected:
    // Moves the write position down by dy millimetres (and right by dx).
    static void MoveBy(api::IGFX* surface, float dx, float dy);
    // The current project, held for the caller's reading of data sets under its lock; null when none.
    [[nodiscard]] static CProject* GetLockableProject();

    BOOL OnPreparePrinting(CPrintInfo* info) override;
    void OnBeginPrinting(CDC* dc, CPrintInfo* info) override;

    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar);
    void OnFileCommand();
    void OnExportPdf();
    void OnUpdateExportPdf(CCmdUI* cmdUI);

private:
    void CreateFonts(api::IGFX* surface);
    void DestroyFonts();
    // Selects the font, draws the text at x on the write position's line, restores the previous font.
    void WriteText(api::IGFX* surface, api::IGFXFont* font, int force, const CString& text, float x);
    void UpdateScrollBar();
    [[nodiscard]] float ScaleForScreen(CDC* dc);

    api::IGFXFont* m_titleFont = nullptr;
    api::IGFXFont* m_headingFont = nullptr;
    api::IGFXFont* m_labelFont = nullptr;
    api::IGFXFont* m_textFont = nullptr;
    HBITMAP m_logo = nullptr;
    double m_reportHeightPixels = 0.0;
    CMFCToolBar m_toolBar;
    int m_logPixelsX = 0;
    int m_logPixelsY = 0;
    int m_printing = 0;
    int m_forceSelect = 1;
    float m_screenScale = 0.0f;
    double m_reportHeightMm = 0.0;
};

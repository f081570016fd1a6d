/*
 * Renders a text report onto an abstract drawing surface, so that the window, the printer and the
 * PDF file share one path through RenderReport. That method makes the fonts, opens the surface,
 * lets DrawBody write the lines and closes the surface again. The text methods work on the
 * surface's origin: each writes at it and then moves it down, so the origin left at the end gives
 * the report's height. OnDraw turns that height into the scroll range, and the scroll position in
 * turn shifts the next screen drawing.
 */
#include "app/PrintOutView.h"

#include "app/LumivaneApp.h"
#include "app/LumivaneDoc.h"
#include "app/MainFrame.h"
#include "app/PdfExport.h"
#include "app/Resource.h"
#include "core/lib/utils/StringUtils.h"
#include "gfx/lib/gfx/GDIGFX.h"
#include "gfx/lib/gfxprint/GFXPrintOut.h"
#include "gfx/lib/gfxprint/GFXPrintSimpleReport.h"
#include "platform/ui/DC.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/GdiObject.h"
#include "platform/ui/PrintInfo.h"
#include "platform/ui/Resources.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/WindowStyles.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

using lib::gfx::CGFXPoint;

namespace
{

constexpr unsigned kTextFlags = 0x24;
// Steps and offsets are in surface units, which the scale set in OnDraw makes millimetres.
constexpr float kTitleStep = 10.0f;
constexpr float kLineStep = 6.0f;
constexpr float kValueColumn = 50.0f;
constexpr float kBodyOffset = 15.0f;
constexpr float kReportMargin = 5.0f;
constexpr double kScreenDpiFallback = 96.0;

} // namespace

IMPLEMENT_DYNAMIC(CPrintOutView, CView)

BEGIN_MESSAGE_MAP(CPrintOutView, CView)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_VSCROLL()
ON_COMMAND(ID_FILE_OPEN, &CPrintOutView::OnFileCommand)
ON_COMMAND(ID_FILE_SAVE, &CPrintOutView::OnFileCommand)
ON_COMMAND(ID_FILE_SAVE_AS, &CPrintOutView::OnFileCommand)
ON_COMMAND(ID_PRINTOUT_PRINT, &CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT, &CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, &CView::OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CView::OnFilePrintPreview)
ON_COMMAND(ID_EXPORT_PDF, &CPrintOutView::OnExportPdf)
ON_UPDATE_COMMAND_UI(ID_EXPORT_PDF, &CPrintOutView::OnUpdateExportPdf)
END_MESSAGE_MAP()

CPrintOutView::CPrintOutView()
    : m_logo(LoadBitmapResource(IDB_PRINTOUT_LOGO))
{
}

CPrintOutView::~CPrintOutView()
{
    DestroyFonts();
    if (m_logo != nullptr)
        ::DeleteObject(m_logo);
}

CLumivaneDoc* CPrintOutView::GetLumivaneDoc() const
{
    return dynamic_cast<CLumivaneDoc*>(GetDocument());
}

CProject* CPrintOutView::GetLockableProject()
{
    const CLumivaneApp* app = GetLumivaneApp();
    return app != nullptr ? app->GetCurrentProject() : nullptr;
}

float CPrintOutView::ScaleForDpi(int dotsPerInch)
{
    const double dpi = dotsPerInch > 0 ? dotsPerInch : kScreenDpiFallback;
    // An inch is 25.4 mm, so 96 dpi gives about 3.78 pixels per millimetre.
    return static_cast<float>(dpi / 25.4);
}

int CPrintOutView::ScrollRangeFor(double pixels)
{
    // NaN, infinite, zero and negative heights give no range; 1133.2 pixels give 1134. The cap is
    // applied before the cast because converting a double outside the range of int is undefined.
    if (!std::isfinite(pixels) || pixels <= 0.0)
        return 0;
    // A scroll position is an int; a report longer than that is cut rather than wrapped.
    return static_cast<int>(std::min(std::ceil(pixels), static_cast<double>(INT_MAX / 2)));
}

void CPrintOutView::MoveBy(api::IGFX* surface, float dx, float dy)
{
    CGFXPoint position;
    surface->GetOrigin(position);
    surface->SetOrigin(CGFXPoint{position.x + dx, position.y + dy});
}

// --- rendering -----------------------------------------------------------------------------------------

void CPrintOutView::CreateFonts(api::IGFX* surface)
{
    // Releasing the former set first keeps a repeated call from leaking it.
    DestroyFonts();
    struct SFontChoice
    {
        api::IGFXFont** font;
        double height;
        int bold;
    };
    // Label and text fonts have the same height and differ only in weight.
    for (const SFontChoice& choice : {SFontChoice{&m_titleFont, 7.0, 1}, SFontChoice{&m_headingFont, 5.0, 1},
                                      SFontChoice{&m_labelFont, 4.0, 1}, SFontChoice{&m_textFont, 4.0, 0}})
    {
        api::IGFXFont* font = surface->CreateFont();
        // The member stays null when its font cannot be made, and WriteText then draws with
        // whatever font the surface has selected.
        if (font == nullptr)
            continue;
        // This is the view's own reference; DestroyFonts gives it back.
        font->AddRef();
        font->Create(kFontFace, choice.height, choice.bold, 0, 0, 0.0);
        *choice.font = font;
    }
}

void CPrintOutView::DestroyFonts()
{
    for (api::IGFXFont** font : {&m_titleFont, &m_headingFont, &m_labelFont, &m_textFont})
    {
        if (*font != nullptr)
            (*font)->Release();
        *font = nullptr;
    }
}

// The fonts belong to one rendering: they come from this surface and are released on both ways out
// after CreateFonts. The text methods therefore have their fonts only while this method runs.
int CPrintOutView::RenderReport(api::IGFX* surface)
{
    if (surface == nullptr)
        return 0;
    CreateFonts(surface);
    m_forceSelect = 1;
    if (!surface->BeginDraw())
    {
        // A page without room for a line: nothing to draw on.
        DestroyFonts();
        return 0;
    }
    // The first pass clears the flag, so the body runs once. By the time DrawBody is called
    // m_forceSelect is 0, and titles and headings select their font without forcing it.
    while (m_forceSelect != 0)
    {
        // Realises all four fonts on this surface once.
        api::IGFXResource* previous = surface->SelectResource(m_titleFont, 1);
        for (api::IGFXFont* font : {m_titleFont, m_headingFont, m_labelFont, m_textFont})
            surface->SelectResource(font, 1);
        m_forceSelect = 0;
        // The first selection returned what the surface held before, so putting that back undoes
        // all of the selections above.
        if (previous != nullptr)
            surface->SelectResource(previous, 0);
    }
    DrawBody(surface);
    const int result = surface->EndDraw();
    // Released only after EndDraw, so that a footer drawn while the surface closes still finds
    // m_labelFont.
    DestroyFonts();
    return result;
}

void CPrintOutView::WriteText(api::IGFX* surface, api::IGFXFont* font, int force, const CString& text,
                              float x)
{
    // Without a font nothing is selected and nothing restored; the text is still written. Its y is
    // 0 because the line's height on the page comes from the origin alone.
    api::IGFXResource* previous = font != nullptr ? surface->SelectResource(font, force) : nullptr;
    surface->TextOut(text.GetString(), x, 0.0f, kTextFlags);
    if (previous != nullptr)
        surface->SelectResource(previous);
}

void CPrintOutView::DrawBody(api::IGFX* surface)
{
    MoveBy(surface, kBodyOffset, kBodyOffset);
}

void CPrintOutView::DrawTitle(api::IGFX* surface, const CString& text)
{
    // From an origin at y 0, a title is written at 0, a heading after it at 10 and the next text
    // line at 20, which leaves the origin at 26.
    WriteText(surface, m_titleFont, m_forceSelect, text, 0.0f);
    MoveBy(surface, 0.0f, kTitleStep);
}

void CPrintOutView::DrawHeading(api::IGFX* surface, const CString& text)
{
    WriteText(surface, m_headingFont, m_forceSelect, text, 0.0f);
    MoveBy(surface, 0.0f, kTitleStep);
}

void CPrintOutView::DrawLabelValue(api::IGFX* surface, const CString& label, const CString& value)
{
    // Both texts share a line because the origin moves only after the second; the value starts 50
    // mm to the right of the label.
    WriteText(surface, m_labelFont, 0, label, 0.0f);
    WriteText(surface, m_textFont, 0, value, kValueColumn);
    MoveBy(surface, 0.0f, kLineStep);
}

void CPrintOutView::DrawItemLine(api::IGFX* surface, int, const CString& text)
{
    WriteText(surface, m_textFont, 0, text, 0.0f);
    MoveBy(surface, 0.0f, kLineStep);
}

void CPrintOutView::DrawTextLine(api::IGFX* surface, const CString& text)
{
    // Uses the bold label font, where DrawText uses the regular one.
    WriteText(surface, m_labelFont, 0, text, 0.0f);
    MoveBy(surface, 0.0f, kLineStep);
}

void CPrintOutView::DrawText(api::IGFX* surface, const CString& text)
{
    WriteText(surface, m_textFont, 0, text, 0.0f);
    MoveBy(surface, 0.0f, kLineStep);
}

int CPrintOutView::DrawHeader(api::IGFX* surface)
{
    // The move is relative and stays in effect on return. From an origin at 0, 0 the logo covers
    // 160 to 190 mm across and 5 to 20 mm down.
    MoveBy(surface, 160.0f, 5.0f);
    if (m_logo != nullptr)
        surface->StretchBitmap(m_logo, kLogoWidth, kLogoHeight, 0.0f, 0.0f, 30.0f, 15.0f);
    return 1;
}

int CPrintOutView::DrawFooter(api::IGFX* surface)
{
    CString text;
    // The clock is read on each call, so footers drawn at different moments can show different
    // times.
    text.Format(u"Printed from Quorvik Ondalis (%s)", FormatTimestamp(COleDateTime::GetCurrentTime()));
    WriteText(surface, m_labelFont, 0, text, 0.0f);
    return 1;
}

int CPrintOutView::DrawHeader(api::IGFX* surface, lib::gfx::CGFXRect<double>*)
{
    return DrawHeader(surface);
}

int CPrintOutView::DrawFooter(api::IGFX* surface, lib::gfx::CGFXRect<double>*)
{
    return DrawFooter(surface);
}

// --- screen and printer --------------------------------------------------------------------------------

float CPrintOutView::ScaleForScreen(CDC* dc)
{
    const int printing = dc->IsPrinting() ? 1 : 0;
    // The resolution is measured again only when the printing state changes or a stored value is
    // still zero.
    if (m_printing == printing && m_logPixelsX != 0 && m_logPixelsY != 0 && m_screenScale != 0.0f)
        return m_screenScale;
    m_logPixelsX = dc->GetDeviceCaps(LOGPIXELSX);
    m_logPixelsY = dc->GetDeviceCaps(LOGPIXELSY);
    m_printing = printing;
    m_screenScale = ScaleForDpi(m_logPixelsX);
    return m_screenScale;
}

void CPrintOutView::OnDraw(CDC* dc)
{
    if (dc == nullptr)
        return;
    // Without a window there is no scroll bar to ask, and the report is drawn from its top.
    const int scrollPosition = GetSafeHwnd() != nullptr ? std::max(0, GetScrollPos(SB_VERT)) : 0;
    if (dc->IsPrinting())
    {
        CRect clip;
        dc->GetClipBox(&clip);
        const int pageWidthMm = dc->GetDeviceCaps(HORZSIZE);
        // A device that reports no page width is taken at the screen's resolution.
        const float scale = pageWidthMm > 0 && clip.Width() > 0
                                ? static_cast<float>(clip.Width()) / static_cast<float>(pageWidthMm)
                                : ScaleForDpi(0);
        // The scale comes from the printable width: a clip box 4960 pixels wide on a 210 mm page
        // gives about 23.6 pixels per millimetre.
        lib::gfxprint::CGFXPrintOut<lib::gfx::CGDIGFX> surface(this);
        surface.AttachDC(dc, clip);
        surface.SetScale(scale);
        RenderReport(&surface);
        CGFXPoint end;
        surface.GetOrigin(end);
        // Only the height in millimetres is updated here. The pixel height belongs to the window's
        // scale, so printing leaves the scroll range alone.
        m_reportHeightMm = end.y + kReportMargin;
        return;
    }
    const float scale = ScaleForScreen(dc);
    lib::gfx::CGDIGFX surface;
    surface.AttachDC(dc, kScreenRect);
    surface.SetScale(scale);
    // Moves the content up by the scrolled pixels: at position 100, the report's pixel row 100
    // appears at the window's top. It has to be set before the rendering to affect it.
    dc->SetWindowOrg(0, scrollPosition);
    RenderReport(&surface);
    CGFXPoint end;
    surface.GetOrigin(end);
    m_reportHeightMm = end.y + kReportMargin;
    // At 96 dpi a height of 300 mm comes to about 1134 pixels.
    m_reportHeightPixels = std::fabs(static_cast<double>(scale) * m_reportHeightMm);
    UpdateScrollBar();
}

BOOL CPrintOutView::OnPreparePrinting(CPrintInfo* info)
{
    try
    {
        return DoPreparePrinting(info);
    }
    catch (...)
    {
        // A job whose preparation failed is not printed.
        return FALSE;
    }
}

void CPrintOutView::OnBeginPrinting(CDC*, CPrintInfo* info)
{
    // One page of the job: the paged surface ends and starts the physical pages itself.
    if (info != nullptr)
        info->SetMaxPage(1);
}

// --- window --------------------------------------------------------------------------------------------

int CPrintOutView::OnCreate(LPCREATESTRUCT cs)
{
    if (CView::OnCreate(cs) == -1)
        return -1;
    // Print and PDF export, the first two pictures of the views' button strip.
    static constexpr UINT kButtons[] = {ID_PRINTOUT_PRINT, ID_SEPARATOR, ID_EXPORT_PDF};
    if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT, kToolBarStyle, CRect(1, 1, 1, 1), kToolBarId))
        return -1;
    // A missing strip picture or button set is tolerated; only the tool bar window itself is
    // required, and -1 above stops the view's creation.
    m_toolBar.SetSizes(CSize(39, 38), CSize(32, 32));
    (void)m_toolBar.LoadBitmap(IDR_TREND_TOOLBAR);
    (void)m_toolBar.SetButtons(kButtons, static_cast<int>(std::size(kButtons)));
    // Called directly, so the document has its title as soon as the view exists. The call is
    // virtual, so a derived view's override runs here too.
    OnInitialUpdate();
    return 0;
}

void CPrintOutView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    if (CDocument* document = GetDocument())
        document->SetTitle(u"Print out");
}

void CPrintOutView::OnSize(UINT type, int cx, int cy)
{
    // Size messages can arrive during creation, before the tool bar has a window.
    if (m_toolBar.GetSafeHwnd() != nullptr)
    {
        CRect client;
        GetClientRect(&client);
        m_toolBar.SetWindowPos(nullptr, 0, 0, client.Width(), kToolBarHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    UpdateScrollBar();
    CView::OnSize(type, cx, cy);
}

void CPrintOutView::UpdateScrollBar()
{
    if (GetSafeHwnd() == nullptr)
        return;
    CRect client;
    GetClientRect(&client);
    const int range = ScrollRangeFor(m_reportHeightPixels);
    const bool hasBar = (GetStyle() & WS_VSCROLL) != 0;
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    // Compares the height cut to whole pixels, while the range is rounded up: 500.6 pixels in a
    // client area 500 high count as fitting and get no bar.
    if (static_cast<int>(std::min(m_reportHeightPixels, static_cast<double>(INT_MAX / 2))) <= client.Height())
    {
        // An empty range also puts the scroll position back to 0, so a report that fits is drawn
        // from its top.
        info.nMin = 0;
        info.nMax = 0;
        info.nPage = 0;
        SetScrollInfo(SB_VERT, &info, TRUE);
        if (hasBar)
            ModifyStyle(WS_VSCROLL, 0, SWP_FRAMECHANGED);
        return;
    }
    if (!hasBar)
    {
        ModifyStyle(0, WS_VSCROLL, SWP_FRAMECHANGED);
        SetScrollPos(SB_VERT, 0, TRUE);
    }
    info.nMin = 0;
    info.nMax = range;
    // With a page size set, Windows stops the position at nMax - nPage + 1: a range of 1134 and a
    // page of 500 allow at most 635, which brings the report's end to the window's bottom.
    info.nPage = static_cast<UINT>(std::max(0, static_cast<int>(client.Height())));
    SetScrollInfo(SB_VERT, &info, TRUE);
}

void CPrintOutView::OnVScroll(UINT code, UINT pos, CScrollBar* scrollBar)
{
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    GetScrollInfo(SB_VERT, &info);
    // A page step is the client height stored by UpdateScrollBar; a line step is one pixel.
    const int page = static_cast<int>(info.nPage);
    int position = info.nPos;
    switch (code)
    {
    case SB_LINEUP:
        position = std::max(info.nMin, position - 1);
        break;
    case SB_LINEDOWN:
        position = std::min(info.nMax, position + 1);
        break;
    case SB_PAGEUP:
        position = std::max(info.nMin, position - page);
        break;
    case SB_PAGEDOWN:
        position = std::min(info.nMax, position + page);
        break;
    case SB_TOP:
        position = info.nMin;
        break;
    case SB_BOTTOM:
        position = info.nMax;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        position = static_cast<int>(pos);
        break;
    default:
        break;
    }
    // The position must be stored before the redraw, since OnDraw reads it back from the bar.
    // Windows limits it to the current range.
    SetScrollPos(SB_VERT, std::max(0, position), TRUE);
    // RDW_UPDATENOW repaints at once, so the report follows the thumb while it is dragged.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    CView::OnVScroll(code, pos, scrollBar);
}

// --- commands ------------------------------------------------------------------------------------------

void CPrintOutView::OnFileCommand()
{
    CMainFrame* frame = GetMainFrame();
    if (frame == nullptr)
        return;
    // Three commands share this handler, which takes no argument, so the frame is asked which one
    // is running.
    switch (CFrameWnd::GetCurrentCommandId())
    {
    case ID_FILE_OPEN:
        frame->OnFileOpen();
        break;
    case ID_FILE_SAVE:
        frame->OnFileSave();
        break;
    case ID_FILE_SAVE_AS:
        frame->OnFileSaveAs();
        break;
    default:
        break;
    }
}

void CPrintOutView::OnExportPdf()
{
    CString path;
    if (CPdfExport::AskPath(*this, path))
        (void)ExportPdfTo(path);
}

bool CPrintOutView::ExportPdfTo(const CString& path)
{
    // The view serves both as the owner of the failure message and as the source of header and
    // footer. A zero from RenderReport means that no file is saved.
    return CPdfExport::ExportPage(
        *this, *this, [this](api::IGFX* surface) { return RenderReport(surface) != 0; }, path);
}

void CPrintOutView::OnUpdateExportPdf(CCmdUI* cmdUI)
{
    const CLumivaneApp* app = GetLumivaneApp();
    // The same condition under which ExportPage asks for the PDF object.
    cmdUI->Enable(app != nullptr && app->IsLoaded());
}

/*
 * Gives a page its dialog window on demand and takes it away again. Create makes the object from
 * the run-time class, creates the dialog from the template, translates its texts, runs OnCreated
 * and only then turns the dialog into a hidden child. The remaining methods go through GetWindow,
 * which is null until a window exists, so Move and OnPageEvent answer 0 before that.
 */
#include "gui/lib/pageset/ImplRuntimePage.h"

#include "gui/lib/gui/ImplTranslateDialog.h"
#include "platform/ui/Dialog.h"

namespace lib::pageset
{

namespace
{

BOOL TranslateChild(HWND child, LPARAM)
{
    if (lib::translate::IsTranslatableWindow(child))
        lib::translate::TranslateWindowText(CWnd::FromHandle(child));
    // TRUE keeps the enumeration going; FALSE would end it at this child.
    return TRUE;
}

void TranslateDialogTexts(CWnd& dialog)
{
    lib::translate::TranslateWindowText(&dialog);
    EnumChildWindows(dialog.GetSafeHwnd(), &TranslateChild, 0);
}

} // namespace

CImplRuntimePage::CImplRuntimePage(const CRuntimeClass* windowClass, int templateId, DWORD style)
    : m_templateId(templateId)
    , m_windowClass(windowClass)
    , m_style(style)
{
}

CImplRuntimePage::~CImplRuntimePage()
{
    if (m_window)
        m_window->DestroyWindow();
}

bool CImplRuntimePage::CreateWindowObject()
{
    if (m_window)
        return true;
    if (m_windowClass == nullptr)
        return false;
    // The temporary owner deletes the new object if it turns out not to be a window.
    std::unique_ptr<CObject> object(m_windowClass->CreateObject());
    auto* window = dynamic_cast<CWnd*>(object.get());
    if (window == nullptr)
        return false;
    // Ownership passes to m_window; without the release both pointers would delete the object.
    object.release();
    m_window.reset(window);
    return true;
}

int CImplRuntimePage::Create(HWND parent, int templateId, DWORD style)
{
    if (!CreateWindowObject())
        return 0;
    m_parent = parent;
    // Template 0 and style -1 mean "not given": the values from the constructor stay.
    if (templateId != 0)
        m_templateId = templateId;
    if (style != static_cast<DWORD>(-1))
        m_style = style;
    // A repeated call succeeds here, before the dialog is created or translated again.
    if (m_window->GetSafeHwnd() != nullptr)
        return 1;
    auto* dialog = dynamic_cast<CDialog*>(m_window.get());
    if (dialog == nullptr)
        return 0;
    // Inside the creation the owner sees the page's initialisation; what it writes there is translated too.
    if (!dialog->Create(static_cast<UINT>(m_templateId), CWnd::FromHandle(parent)) ||
        dialog->GetSafeHwnd() == nullptr)
    {
        // A leftover object without window would be taken for a page that exists.
        m_window.reset();
        return 0;
    }
    TranslateDialogTexts(*dialog);
    OnCreated(m_window.get());
    // OnCreated is overridable and may have destroyed the window, so the handle is checked again.
    if (m_window->GetSafeHwnd() == nullptr)
        return 0;
    // The page stays hidden until its visible bit is set, whatever the template says.
    // WS_EX_CONTROLPARENT lets the Tab key reach the controls inside it.
    m_window->ModifyStyle(WS_VISIBLE, WS_CHILD);
    m_window->ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    return 1;
}

int CImplRuntimePage::Destroy()
{
    if (m_window)
    {
        m_window->DestroyWindow();
        m_window.reset();
    }
    // This may drop the last reference, so no member is touched afterwards.
    Release();
    return 1;
}

HWND CImplRuntimePage::GetWindow() const
{
    return m_window ? m_window->GetSafeHwnd() : nullptr;
}

int CImplRuntimePage::Move(const RECT* rect)
{
    HWND window = GetWindow();
    if (window == nullptr || rect == nullptr)
        return 0;
    // The rectangle holds edges, the call wants a size: left 10, right 210 gives a width of 200.
    return m_window->SetWindowPos(&CWnd::wndTop, rect->left, rect->top, rect->right - rect->left,
                                  rect->bottom - rect->top, SWP_NOACTIVATE);
}

int CImplRuntimePage::OnPageEvent(UINT message, int flag)
{
    if (GetWindow() == nullptr)
        return 0;
    switch (message)
    {
    case WM_SETFOCUS:
        m_window->SetFocus();
        m_window->Invalidate(FALSE);
        return 1;
    case WM_SHOWWINDOW:
    {
        const auto style = static_cast<DWORD>(GetWindowLong(GetWindow(), GWL_STYLE));
        SetWindowLong(GetWindow(), GWL_STYLE,
                      static_cast<LONG>(flag != 0 ? style | WS_VISIBLE : style & ~WS_VISIBLE));
        return 1;
    }
    default:
        return 0;
    }
}

} // namespace lib::pageset

/*
 * Runs a dialog's messages through one WindowProc that sets up the anchors and control groups,
 * filters Enter and Escape and feeds the helpers. Set-up follows the base class's handling of
 * WM_CREATE or WM_INITDIALOG, whichever first finds a client area that is not empty, and
 * WM_DESTROY undoes it. Exchange objects run in the order they were added until WM_DESTROY drops
 * them.
 */
#include "gui/lib/gui/DialogEx.h"

#include "platform/ui/DC.h"

namespace lib::gui
{

CDialogDataExchange::~CDialogDataExchange() = default;

template <class Base>
_CDialog<Base>::_CDialog() = default;

template <class Base>
_CDialog<Base>::_CDialog(UINT templateId, CWnd* parent)
    : CImpModifiedCtrl<Base>(templateId, parent)
    , m_templateId(templateId)
{
}

template <class Base>
BOOL _CDialog<Base>::Create(UINT templateId, CWnd* parent)
{
    // Stored before the window is made, so messages handled during Base::Create can already read
    // the id.
    m_templateId = templateId;
    return Base::Create(templateId, parent);
}

template <class Base>
BOOL _CDialog<Base>::Create(LPCTSTR templateName, CWnd* parent)
{
    return Base::Create(templateName, parent);
}

template <class Base>
BOOL _CDialog<Base>::CreateFromTemplate(UINT templateId, CWnd* parent, DWORD, DWORD, DWORD, DWORD)
{
    return Create(templateId, parent);
}

template <class Base>
void _CDialog<Base>::AddDataExchange(std::unique_ptr<CDialogDataExchange> exchange)
{
    if (exchange != nullptr)
    {
        m_dataExchanges.push_back(std::move(exchange));
    }
}

template <class Base>
void _CDialog<Base>::SetItemText(int id, const CString& text)
{
    // SendMessage returns only after the text has been handled, so the pointer into the caller's
    // string stays valid long enough.
    this->SendMessage(WM_SET_ITEM_TEXT, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(text.GetString()));
}

template <class Base>
bool _CDialog<Base>::IsSuppressedKey(WPARAM key) const
{
    // Both flags start at 0, so both keys are suppressed until AllowEnter, AllowEscape or the
    // set-up of a popup window turns them on.
    return (key == VK_RETURN && m_enterAllowed == 0) || (key == VK_ESCAPE && m_escapeAllowed == 0);
}

template <class Base>
BOOL _CDialog<Base>::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg == nullptr || pMsg->message != WM_KEYDOWN || !IsSuppressedKey(pMsg->wParam))
    {
        return Base::PreTranslateMessage(pMsg);
    }
    // The dialog manager's default-button and cancel handling of the key must not end the dialog.
    m_guard = 1;
    const BOOL result = Base::PreTranslateMessage(pMsg);
    m_guard = 0;
    return result;
}

template <class Base>
void _CDialog<Base>::OnOK()
{
    // m_guard is 1 only while PreTranslateMessage passes on a suppressed key; a click on the
    // button finds 0 and closes the dialog.
    if (m_guard == 0)
    {
        Base::OnOK();
    }
}

template <class Base>
void _CDialog<Base>::OnCancel()
{
    if (m_guard == 0)
    {
        Base::OnCancel();
    }
}

template <class Base>
void _CDialog<Base>::DoDataExchange(CDataExchange* pDX)
{
    if (m_dataExchangeOn == 0)
    {
        return;
    }
    for (const auto& exchange : m_dataExchanges)
    {
        exchange->Exchange(pDX);
    }
}

template <class Base>
void _CDialog<Base>::InitControlHelpers()
{
    // An attempt that stops here or at the empty client area leaves m_setUpDone at 0, so a later
    // WM_INITDIALOG tries again.
    if (m_setUpDone != 0 || this->m_hWnd == nullptr)
    {
        return;
    }
    CRect client;
    this->GetClientRect(&client);
    if (client.IsRectEmpty())
    {
        return;
    }
    m_anchor.SetOwner(this->m_hWnd);
    m_firstClientRect = client;
    m_groups.SetOwner(this);
    // Needs the owner set just above: without one, UpdateGroup returns before it touches a
    // control.
    m_groups.UpdateAll();
    m_setUpDone = 1;
    // Overrides an AllowEnter(false) or AllowEscape(false) made before set-up.
    // OnControlHelpersReady runs afterwards and can switch a key off again.
    if ((this->GetStyle() & WS_POPUP) != 0)
    {
        m_enterAllowed = 1;
        m_escapeAllowed = 1;
    }
    OnControlHelpersReady();
}

// The set-up belongs to one window: a window made again for the same object is set up again.
template <class Base>
void _CDialog<Base>::ResetControlHelpers()
{
    m_anchor.Reset();
    m_groups.SetOwner(nullptr);
    m_setUpDone = 0;
}

template <class Base>
LRESULT _CDialog<Base>::OnControlColour(UINT message, WPARAM wParam, LPARAM lParam)
{
    const UINT kind = message - WM_CTLCOLORMSGBOX;
    const bool whiteKind = kind == 1 || kind == 2 || kind == 3 || kind == 4 || kind == 6;
    if (m_whiteControls != 0 && whiteKind && m_controlBrush.GetSafeHandle() != nullptr)
    {
        if (CDC* dc = reinterpret_cast<CDC*>(wParam))
        {
            dc->SetTextColor(0);
            dc->SetBkColor(0xFFFFFF);
        }
        return reinterpret_cast<LRESULT>(m_controlBrush.GetSafeHandle());
    }
    return Base::WindowProc(message, wParam, lParam);
}

template <class Base>
LRESULT _CDialog<Base>::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
    {
        // The base goes first because set-up measures the client area and reads the controls'
        // states.
        const LRESULT result = Base::WindowProc(message, wParam, lParam);
        InitControlHelpers();
        return result;
    }
    case WM_DESTROY:
        m_dataExchangeOn = 0;
        m_dataExchanges.clear();
        ResetControlHelpers();
        break;
    case WM_SIZE:
        m_anchor.Layout();
        break;
    case WM_KEYDOWN:
    case WM_CHAR:
        // One test serves both messages, because Enter and Escape have the same values, 13 and 27,
        // as key codes and as characters.
        if (IsSuppressedKey(wParam))
        {
            return 0;
        }
        break;
    case WM_INITDIALOG:
        Base::WindowProc(message, wParam, lParam);
        InitControlHelpers();
        return TRUE;
    case WM_COMMAND:
        // Runs before the base routes the command, so command handlers find the group members
        // already enabled or disabled.
        m_groups.OnControlChanged(LOWORD(wParam));
        break;
    case WM_SET_ITEM_TEXT:
        if (wParam != 0)
        {
            this->SetDlgItemText(static_cast<int>(wParam), reinterpret_cast<LPCTSTR>(lParam));
            break;
        }
        return Base::WindowProc(WM_SETTEXT, 0, lParam);
    default:
        // The seven WM_CTLCOLOR messages have consecutive numbers, so a range test catches them
        // all.
        if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC)
        {
            return OnControlColour(message, wParam, lParam);
        }
        break;
    }
    return Base::WindowProc(message, wParam, lParam);
}

template class _CDialog<::CDialogEx>;

IMPLEMENT_DYNCREATE(CDialogEx, ::CDialogEx)

} // namespace lib::gui

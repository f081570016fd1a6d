/*
 * Builds dialogs from templates as Qt widgets and runs them, the modal ones in an event loop of
 * their own. Both kinds pass through CreateFromTemplate, which attaches the frame, sends WM_CREATE
 * and WM_SIZE, makes the controls and then sends WM_INITDIALOG, whose default handling loads the
 * controls through UpdateData. Return and Escape are turned into WM_COMMAND messages, which by
 * default lead IDOK and IDCANCEL to OnOK and OnCancel and so to EndDialog. EndDialog only hides
 * the window: DoModal destroys a modal dialog once its loop is over, while a modeless one
 * continues to exist hidden.
 */
#include "platform/ui/Dialog.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/QtString.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/WndHook.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QEventLoop>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

IMPLEMENT_DYNAMIC(CDialog, CWnd)
IMPLEMENT_DYNAMIC(CDialogEx, CDialog)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
ON_COMMAND(IDOK, &CDialog::OnOK)
ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

namespace
{

class CDialogWidget : public QWidget
{
public:
    using QWidget::QWidget;
};

// The widget type is tested first because the low style bits mean other things for other kinds of
// control. Owner-drawn buttons count too, so Return can press them.
bool IsPushButton(const QWidget* w)
{
    if (qobject_cast<const QPushButton*>(w) == nullptr)
    {
        return false;
    }
    const DWORD kind = platform::ui::WindowStyle(w) & BS_TYPEMASK;
    return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON || kind == BS_OWNERDRAW;
}

} // namespace

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_pParentWnd(parent)
    , m_nIDTemplate(templateId)
{
    m_nIDHelp = templateId;
}

CDialog::CDialog(LPCTSTR templateName, CWnd* parent)
    : m_lpszTemplateName(templateName)
    , m_pParentWnd(parent)
{
}

const platform::ui::CDialogTemplate* CDialog::FindTemplate() const
{
    // A name takes precedence over a number, which is why creating by number has to clear the
    // name.
    if (m_lpszTemplateName != nullptr)
    {
        return platform::ui::FindDialogTemplate(m_lpszTemplateName);
    }
    return platform::ui::FindDialogTemplate(m_nIDTemplate);
}

// Returns -1 when the template is not found, the window already exists or creation fails;
// otherwise the value given to EndDialog.
INT_PTR CDialog::DoModal()
{
    const platform::ui::CDialogTemplate* dialogTemplate = FindTemplate();
    if (dialogTemplate == nullptr || m_hWnd != nullptr)
    {
        return -1;
    }
    // Reset on each run, so that the object can be used again and a result from an earlier run is
    // not taken for this one.
    m_nModalResult = -1;
    m_endModal = false;
    if (!CreateFromTemplate(*dialogTemplate, m_pParentWnd, true))
    {
        return -1;
    }
    // WM_INITDIALOG handlers may already have called EndDialog. There was no loop to stop then, so
    // the flag keeps one from starting, and the result they set is still returned.
    if (m_hWnd != nullptr && !m_endModal)
    {
        QPointer<QWidget> widget(m_hWnd);
        widget->show();
        FocusFirstControl();
        QEventLoop loop;
        // Points at a local object, so it is valid only while exec runs; it is cleared afterwards
        // so that a late EndDialog does not reach a dead loop.
        m_loop = &loop;
        loop.exec(QEventLoop::DialogExec);
        m_loop = nullptr;
    }
    // Cleared before the window goes, so that an EndDialog called during destruction no longer
    // acts as if a modal run were active.
    m_modal = false;
    DestroyWindow();
    return m_nModalResult;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent)
{
    m_nIDTemplate = templateId;
    m_lpszTemplateName = nullptr;
    // A null parent keeps the one given to the constructor.
    if (parent != nullptr)
    {
        m_pParentWnd = parent;
    }
    const platform::ui::CDialogTemplate* dialogTemplate = FindTemplate();
    return dialogTemplate != nullptr && CreateFromTemplate(*dialogTemplate, m_pParentWnd, false);
}

BOOL CDialog::Create(LPCTSTR templateName, CWnd* parent)
{
    m_lpszTemplateName = templateName;
    if (parent != nullptr)
    {
        m_pParentWnd = parent;
    }
    const platform::ui::CDialogTemplate* dialogTemplate = FindTemplate();
    return dialogTemplate != nullptr && CreateFromTemplate(*dialogTemplate, m_pParentWnd, false);
}

BOOL CDialog::CreateIndirect(const platform::ui::CDialogTemplate& dialogTemplate, CWnd* parent)
{
    if (parent != nullptr)
    {
        m_pParentWnd = parent;
    }
    return CreateFromTemplate(dialogTemplate, m_pParentWnd, false);
}

BOOL CDialog::CreateFromTemplate(const platform::ui::CDialogTemplate& dialogTemplate, CWnd* parent,
                                 bool modal)
{
    if (m_hWnd != nullptr)
    {
        return FALSE;
    }
    const DWORD style = dialogTemplate.style;
    const bool child = (style & WS_CHILD) != 0;
    QWidget* parentWidget = parent != nullptr ? parent->m_hWnd : nullptr;
    // A child dialog cannot stand alone, so without a parent window nothing is created.
    if (child && parentWidget == nullptr)
    {
        return FALSE;
    }
    auto* widget = child ? new CDialogWidget(parentWidget) : new CDialogWidget(parentWidget, Qt::Dialog);
    const QFont font = platform::ui::DialogFont(dialogTemplate);
    widget->setFont(font);
    // Dialog units depend on the font, so it has to be settled before the frame or a control is
    // measured. The units are kept for MapDialogRect.
    m_baseUnits = platform::ui::DialogBaseUnits(font);
    const CRect rect = platform::ui::DialogUnitsToPixels(dialogTemplate.rect, m_baseUnits);
    widget->resize(rect.Width(), rect.Height());
    if (child)
    {
        widget->move(rect.left, rect.top);
    }
    else if ((style & DS_CENTER) != 0 || parentWidget == nullptr)
    {
        // Centres on the parent's top-level window, else on the primary screen, else on a fixed
        // area. In that 1024 by 768 area the centre is (511, 383), so a dialog of 400 by 300 goes
        // to (311, 233).
        const QRect reference = parentWidget != nullptr ? parentWidget->window()->geometry()
                                : QGuiApplication::primaryScreen() != nullptr
                                    ? QGuiApplication::primaryScreen()->availableGeometry()
                                    : QRect(0, 0, 1024, 768);
        widget->move(reference.center() - QPoint(rect.Width() / 2, rect.Height() / 2));
    }
    else
    {
        // The template position is relative to the parent, but a top-level widget is placed in
        // screen coordinates.
        widget->move(parentWidget->mapToGlobal(QPoint(rect.left, rect.top)));
    }
    widget->setWindowTitle(platform::ui::QStringFromCString(dialogTemplate.caption));
    platform::ui::SetWindowStyleBits(widget, style);
    platform::ui::SetWindowExStyleBits(widget, dialogTemplate.exStyle);
    platform::ui::SetWindowId(widget, 0);
    // Qt takes the modality only when the window is shown, and the set-up may show it.
    if (modal && !child)
    {
        widget->setWindowModality(Qt::ApplicationModal);
    }
    // An explicit hide keeps a child dialog from appearing along with its parent before it is set
    // up.
    widget->hide();
    m_modal = modal;
    m_defId = IDOK;
    // Attached before the first message, since the handlers work through m_hWnd.
    Attach(widget);

    CREATESTRUCT cs;
    cs.hwndParent = parentWidget;
    cs.cx = rect.Width();
    cs.cy = rect.Height();
    cs.style = static_cast<LONG>(style);
    cs.lpszName = dialogTemplate.caption.GetString();
    cs.dwExStyle = dialogTemplate.exStyle;
    // A handler can refuse creation with -1, or destroy the window itself, which shows as a null
    // m_hWnd.
    if (SendMessage(WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1 || m_hWnd == nullptr)
    {
        DestroyWindow();
        return FALSE;
    }
    // The controls do not exist yet at this point, so a WM_SIZE handler has to cope with controls
    // it cannot find.
    SendMessage(WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(static_cast<unsigned>(rect.Width()), static_cast<unsigned>(rect.Height())));

    for (const platform::ui::CDialogItemTemplate& item : dialogTemplate.items)
    {
        const CRect itemRect = platform::ui::DialogUnitsToPixels(item.rect, m_baseUnits);
        CREATESTRUCT ics;
        ics.hwndParent = widget;
        // Ids are kept in 16 bits: -1 becomes 0xFFFF.
        ics.hMenu = static_cast<UINT_PTR>(static_cast<UINT>(item.id) & 0xFFFF);
        ics.x = itemRect.left;
        ics.y = itemRect.top;
        ics.cx = itemRect.Width();
        ics.cy = itemRect.Height();
        ics.style = static_cast<LONG>(item.style | WS_CHILD);
        ics.lpszName = item.text.GetString();
        ics.lpszClass = item.className.GetString();
        ics.dwExStyle = item.exStyle;
        const platform::ui::CWindowClass* windowClass =
            platform::ui::FindWindowClass(item.className.GetString());
        // An unknown class still gets a plain widget, which keeps its place and id. Creation order
        // also becomes child order, which FocusFirstControl and DDX_Radio walk.
        QWidget* control = windowClass != nullptr ? windowClass->create(ics, widget) : new QWidget(widget);
        // Class, id and styles are recorded only after the create function has run, so that
        // function has to take them from the CREATESTRUCT.
        platform::ui::SetWindowClassOf(control, windowClass);
        platform::ui::SetWindowId(control, item.id == IDC_STATIC ? 0xFFFF : (item.id & 0xFFFF));
        platform::ui::SetWindowStyleBits(control, item.style | WS_CHILD);
        platform::ui::SetWindowExStyleBits(control, item.exStyle);
        control->setGeometry(ics.x, ics.y, ics.cx, ics.cy);
        if (!item.text.IsEmpty())
        {
            platform::ui::SetWidgetText(control, item.text);
        }
        if ((item.style & WS_DISABLED) != 0)
        {
            control->setEnabled(false);
        }
        if ((item.style & WS_VISIBLE) == 0)
        {
            control->hide();
        }
        // Without WS_TABSTOP a control is skipped by Tab but can still be given the focus with a
        // click.
        control->setFocusPolicy((item.style & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
        platform::ui::RegisterWindow(control);
        // Other controls may have the same low style bits, hence the extra test. If several
        // default buttons are listed, the last one counts.
        if ((item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && IsPushButton(control))
        {
            m_defId = static_cast<UINT>(item.id);
        }
    }

    const LRESULT focusDefault = SendMessage(WM_INITDIALOG, 0, 0);
    // The handler may have destroyed the dialog, in which case there is nothing left to show.
    if (m_hWnd == nullptr)
    {
        return FALSE;
    }
    // A zero answer means that the handler has set the focus itself, so the first control must not
    // take it away.
    m_focusInitially = focusDefault != 0;
    // DoModal shows a modal dialog itself. A modeless one without WS_VISIBLE stays hidden until it
    // is shown by other code.
    if (!modal && (style & WS_VISIBLE) != 0)
    {
        m_hWnd->show();
        FocusFirstControl();
    }
    return TRUE;
}

void CDialog::FocusFirstControl()
{
    if (m_hWnd == nullptr || !m_focusInitially)
    {
        return;
    }
    // Cleared before the search, so the initial focus is given at most once per creation.
    m_focusInitially = false;
    for (QObject* object : m_hWnd->children())
    {
        auto* child = qobject_cast<QWidget*>(object);
        // isHidden is true only for a control that was itself hidden, whereas isVisible would also
        // be false because of a hidden parent.
        if (child != nullptr && !child->isWindow() && (platform::ui::WindowStyle(child) & WS_TABSTOP) != 0 &&
            child->isEnabled() && !child->isHidden())
        {
            child->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    return OnInitDialog();
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    // A nonzero result asks for the default focus; an override that sets the focus itself returns
    // FALSE.
    return TRUE;
}

void CDialog::OnOK()
{
    // When the exchange fails, the dialog stays open for the user to correct the input.
    if (!UpdateData(TRUE))
    {
        return;
    }
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    // Nothing is read back from the controls, so cancelling leaves the variables unchanged.
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int result)
{
    m_nModalResult = result;
    if (m_modal)
    {
        // Set even when a loop is running, because DoModal looks at it if setup ends the dialog
        // before the loop starts.
        m_endModal = true;
        if (m_loop != nullptr)
        {
            m_loop->exit(result);
        }
        if (m_hWnd != nullptr)
        {
            // Destruction waits for DoModal, so the handler that called this can go on using the
            // window and its controls.
            m_hWnd->hide();
        }
        return;
    }
    if (m_hWnd != nullptr)
    {
        m_hWnd->hide();
    }
}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    if (m_hWnd == nullptr)
    {
        return FALSE;
    }
    // A fresh object for each run, so no control is recorded from an earlier exchange.
    CDataExchange dx(this, saveAndValidate);
    try
    {
        DoDataExchange(&dx);
    }
    catch (const platform::ui::CDataExchangeFailure&)
    {
        // Only the exchange's own failure becomes FALSE; other exceptions pass through to the
        // caller.
        return FALSE;
    }
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN)
    {
        return FALSE;
    }
    return IsDialogMessage(pMsg);
}

// TRUE means the key is used up, FALSE that it goes on to the control. The order matters: the
// focused control may claim the key first, then Escape is handled, then Return.
BOOL CDialog::IsDialogMessage(LPMSG pMsg)
{
    if (m_hWnd == nullptr || pMsg->message != WM_KEYDOWN ||
        (pMsg->wParam != VK_RETURN && pMsg->wParam != VK_ESCAPE))
    {
        return FALSE;
    }
    QWidget* focus = QApplication::focusWidget();
    // If the focus lies outside this dialog, the window the message was sent to decides instead.
    if (focus == nullptr || (focus != m_hWnd && !m_hWnd->isAncestorOf(focus)))
    {
        focus = pMsg->hwnd;
    }
    // Keys of a window that is no control of this layer (a popup), or of an editor inside an item view,
    // stay with it.
    if (focus != nullptr && focus != m_hWnd)
    {
        if (!platform::ui::IsKnownWindow(focus) && focus->window() != m_hWnd->window())
        {
            return FALSE;
        }
        for (QWidget* owner = focus->parentWidget(); owner != nullptr && owner != m_hWnd;
             owner = owner->parentWidget())
        {
            if (qobject_cast<QAbstractItemView*>(owner) != nullptr)
            {
                return FALSE;
            }
        }
    }
    // Only controls with a permanent window object are asked. One that wants all keys receives
    // even Escape, and the dialog then does not close.
    if (CWnd* focusWnd = CWnd::FromHandlePermanent(focus); focusWnd != nullptr && focusWnd != this)
    {
        const LRESULT code =
            focusWnd->SendMessage(WM_GETDLGCODE, pMsg->wParam, reinterpret_cast<LPARAM>(pMsg));
        if ((code & DLGC_WANTALLKEYS) != 0)
        {
            return FALSE;
        }
    }
    if (pMsg->wParam == VK_ESCAPE)
    {
        HWND cancel = ::GetDlgItem(m_hWnd, IDCANCEL);
        // A disabled cancel button blocks Escape, and the key is still used up. With no such
        // button at all the command is sent all the same.
        if (cancel != nullptr && !cancel->isEnabled())
        {
            return TRUE;
        }
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return TRUE;
    }
    // Tested after Escape, so a multi-line editor keeps Return for its line breaks but does not
    // stop Escape from cancelling.
    if (qobject_cast<QPlainTextEdit*>(focus) != nullptr &&
        (platform::ui::WindowStyle(focus) & ES_WANTRETURN) != 0)
    {
        return FALSE;
    }
    // The answer carries DC_HASDEFID in its high word; LOWORD leaves the id, so an answer for id 1
    // gives 1.
    UINT id = LOWORD(static_cast<WPARAM>(GetDefID()));
    HWND button = nullptr;
    // A focused push button takes Return in place of the default button.
    if (focus != nullptr && focus != m_hWnd && IsPushButton(focus))
    {
        button = focus;
        id = static_cast<UINT>(platform::ui::WindowId(focus));
    }
    else
    {
        button = ::GetDlgItem(m_hWnd, static_cast<int>(id));
    }
    // A disabled button uses up the key without a command. An id with no button still sends its
    // command, so Return can reach OnOK in a dialog without an OK button.
    if (button != nullptr && !button->isEnabled())
    {
        return TRUE;
    }
    SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    return TRUE;
}

DWORD CDialog::GetDefID() const
{
    // Asked by message rather than read from m_defId, so that a derived class can answer
    // DM_GETDEFID itself.
    return static_cast<DWORD>(SendMessage(DM_GETDEFID));
}

void CDialog::SetDefID(UINT id)
{
    SendMessage(DM_SETDEFID, id);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case DM_GETDEFID:
        return MAKELONG(m_defId, DC_HASDEFID);
    case DM_SETDEFID:
        m_defId = static_cast<UINT>(wParam);
        return TRUE;
    case WM_INITDIALOG:
        return TRUE;
    case WM_CLOSE:
    {
        // The dialog manager turns closing into the cancel command.
        HWND cancel = m_hWnd != nullptr ? ::GetDlgItem(m_hWnd, IDCANCEL) : nullptr;
        // A disabled cancel button also prevents closing. In both cases the base class is not
        // called, so whether the dialog ends is left to the IDCANCEL handler.
        if (cancel != nullptr && !cancel->isEnabled())
        {
            return 0;
        }
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    default:
        break;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

void CDialog::GotoDlgCtrl(CWnd* control)
{
    if (control != nullptr && control->m_hWnd != nullptr)
    {
        control->m_hWnd->setFocus(Qt::TabFocusReason);
    }
}

void CDialog::NextDlgCtrl() const
{
    if (QWidget* focus = QApplication::focusWidget())
    {
        // Follows Qt's focus chain from the application's focused widget, without looking at
        // WS_TABSTOP.
        focus->nextInFocusChain()->setFocus(Qt::TabFocusReason);
    }
}

void CDialog::PrevDlgCtrl() const
{
    if (QWidget* focus = QApplication::focusWidget())
    {
        focus->previousInFocusChain()->setFocus(Qt::BacktabFocusReason);
    }
}

// Converts in place with the units measured when the dialog was created, so it needs a created
// dialog to give meaningful pixels.
void CDialog::MapDialogRect(LPRECT rect) const
{
    *rect = platform::ui::DialogUnitsToPixels(CRect(*rect), m_baseUnits);
}

void CDialogEx::SetBackgroundColor(COLORREF color, BOOL repaint)
{
    // Stored even without a window; OnInitDialog applies it once the window exists.
    m_backgroundColor = color;
    ApplyBackground();
    if (repaint && m_hWnd != nullptr)
    {
        m_hWnd->update();
    }
}

BOOL CDialogEx::OnInitDialog()
{
    ApplyBackground();
    return CDialog::OnInitDialog();
}

void CDialogEx::ApplyBackground()
{
    // The value -1 stands for no colour. Setting it later leaves the palette as it is and does not
    // restore the former background.
    if (m_hWnd == nullptr || m_backgroundColor == static_cast<COLORREF>(-1))
    {
        return;
    }
    QPalette palette = m_hWnd->palette();
    palette.setColor(QPalette::Window, QColor(GetRValue(m_backgroundColor), GetGValue(m_backgroundColor),
                                              GetBValue(m_backgroundColor)));
    m_hWnd->setPalette(palette);
    // Qt does not paint the palette background of a child widget by itself, so a child dialog
    // would not show the colour without this.
    m_hWnd->setAutoFillBackground(true);
}

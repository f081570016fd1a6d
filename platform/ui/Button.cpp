/*
 * Maps the "Button" window class onto Qt widgets. The type bits of the style pick the widget at
 * creation, and ButtonProc turns BM_ messages into calls on it. CButton keeps no check or press
 * state of its own: its state methods send those messages and the widget holds the answer. On a
 * click, Qt first runs nextCheckState and then emits clicked, whose handler clears the rest of an
 * automatic radio group and notifies the parent.
 */
#include "platform/ui/Button.h"

#include "platform/ui/WindowClass.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

IMPLEMENT_DYNAMIC(CButton, CWnd)

namespace
{

DWORD Kind(const QWidget* w)
{
    // Read from the window style on each call, so a type changed by BM_SETSTYLE counts from the
    // next click.
    return platform::ui::WindowStyle(w) & BS_TYPEMASK;
}

bool IsAuto(DWORD kind)
{
    // The other check and radio kinds keep their state on a click; the parent sets it when it gets
    // BN_CLICKED.
    return kind == BS_AUTOCHECKBOX || kind == BS_AUTO3STATE || kind == BS_AUTORADIOBUTTON;
}

// Only the automatic kinds change their own state when clicked.
class CCheckBoxWidget : public QCheckBox
{
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override
    {
        if (IsAuto(Kind(this)))
        {
            QCheckBox::nextCheckState();
        }
    }
};

class CRadioWidget : public QRadioButton
{
public:
    using QRadioButton::QRadioButton;

protected:
    void nextCheckState() override
    {
        if (IsAuto(Kind(this)))
        {
            // Sets the button on and never toggles it, so clicking a checked radio button leaves
            // it checked. With auto-exclusion off, the base method would turn it off.
            setChecked(true);
        }
    }
};

// The siblings of a radio button in its group: from the WS_GROUP control before it to the next one.
void UncheckGroup(QAbstractButton* button)
{
    QWidget* parent = button->parentWidget();
    if (parent == nullptr)
    {
        return;
    }
    std::vector<QWidget*> siblings;
    for (QObject* o : parent->children())
    {
        // Child objects that are no widgets, and child windows such as dialogs, are left out so
        // that they can't start or end a group.
        if (auto* w = qobject_cast<QWidget*>(o); w != nullptr && !w->isWindow())
        {
            siblings.push_back(w);
        }
    }
    const auto self = std::find(siblings.begin(), siblings.end(), button);
    if (self == siblings.end())
    {
        return;
    }
    // Walks back to the control that opens the group, or to the first sibling if none has
    // WS_GROUP. With A (WS_GROUP), B, C, D (WS_GROUP) and a click on C, it stops at A; the loop
    // below then visits A, B and C and ends at D.
    auto first = self;
    while (first != siblings.begin() && (platform::ui::WindowStyle(*first) & WS_GROUP) == 0)
    {
        --first;
    }
    for (auto it = first; it != siblings.end(); ++it)
    {
        // The first control usually has WS_GROUP itself, so it must not end the loop.
        if (it != first && (platform::ui::WindowStyle(*it) & WS_GROUP) != 0)
        {
            break;
        }
        auto* radio = qobject_cast<QRadioButton*>(*it);
        // Plain BS_RADIOBUTTON controls in the group keep their state, since their parent manages
        // it.
        if (radio != nullptr && radio != button && Kind(radio) == BS_AUTORADIOBUTTON)
        {
            const QSignalBlocker block(radio);
            radio->setChecked(false);
        }
    }
}

QWidget* CreateButtonWidget(const CREATESTRUCT& cs, QWidget* parent)
{
    const DWORD kind = static_cast<DWORD>(cs.style) & BS_TYPEMASK;
    QAbstractButton* button = nullptr;
    switch (kind)
    {
    case BS_GROUPBOX:
        // A QGroupBox is no QAbstractButton and has no click to report here, so it returns before
        // the connection below.
        return new QGroupBox(parent);
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    {
        auto* check = new CCheckBoxWidget(parent);
        check->setTristate(kind == BS_3STATE || kind == BS_AUTO3STATE);
        button = check;
        break;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
    {
        auto* radio = new CRadioWidget(parent);
        // Qt would make all radio buttons of one parent exclusive and ignore WS_GROUP;
        // UncheckGroup does this work by group instead.
        radio->setAutoExclusive(false);
        button = radio;
        break;
    }
    default:
    {
        auto* push = new QPushButton(parent);
        // In a QDialog, Qt turns autoDefault on, and a focused push button would then take over
        // the Enter key.
        push->setAutoDefault(false);
        button = push;
        break;
    }
    }
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [button]
                     {
                         // The group is cleared before the parent is told, so a BN_CLICKED handler
                         // already sees the other automatic buttons of the group unchecked.
                         if (Kind(button) == BS_AUTORADIOBUTTON)
                         {
                             UncheckGroup(button);
                         }
                         platform::ui::NotifyParentCommand(button, BN_CLICKED);
                     });
    return button;
}

CWnd* MakeButton()
{
    return new CButton;
}

int CheckOf(const QWidget* w)
{
    if (const auto* check = qobject_cast<const QCheckBox*>(w))
    {
        switch (check->checkState())
        {
        case Qt::Checked:
            return BST_CHECKED;
        case Qt::PartiallyChecked:
            return BST_INDETERMINATE;
        case Qt::Unchecked:
            return BST_UNCHECKED;
        }
    }
    // Group boxes fail the cast and count as unchecked.
    const auto* button = qobject_cast<const QAbstractButton*>(w);
    return button != nullptr && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void SetCheckOf(QWidget* w, int check)
{
    // A check set by code emits no Qt signals. It also leaves the rest of a radio group as it was,
    // because only a click runs UncheckGroup.
    const QSignalBlocker block(w);
    if (auto* box = qobject_cast<QCheckBox*>(w))
    {
        box->setCheckState(check == BST_CHECKED         ? Qt::Checked
                           : check == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                        : Qt::Unchecked);
    }
    else if (auto* radio = qobject_cast<QRadioButton*>(w))
    {
        radio->setChecked(check == BST_CHECKED);
    }
}

LRESULT ButtonProc(QWidget* w, UINT message, WPARAM wParam, LPARAM, bool* handled)
{
    *handled = true;
    switch (message)
    {
    case BM_GETCHECK:
        return CheckOf(w);
    case BM_SETCHECK:
        SetCheckOf(w, static_cast<int>(wParam));
        return 0;
    case BM_GETSTATE:
    {
        const auto* button = qobject_cast<const QAbstractButton*>(w);
        // The press bit is added to the check value: a checked box (1) held down gives 1 | 4 = 5.
        return CheckOf(w) | (button != nullptr && button->isDown() ? 0x0004 : 0);
    }
    case BM_SETSTATE:
        if (auto* button = qobject_cast<QAbstractButton*>(w))
        {
            button->setDown(wParam != 0);
        }
        return 0;
    case BM_CLICK:
        if (auto* button = qobject_cast<QAbstractButton*>(w))
        {
            // Takes the same path as a user's click, so the state changes and the parent gets
            // BN_CLICKED. Qt ignores the call on a disabled button.
            button->click();
        }
        return 0;
    case BM_SETSTYLE:
    {
        const DWORD style = platform::ui::WindowStyle(w);
        // Only the type bits are replaced; all other style bits stay.
        platform::ui::SetWindowStyleBits(w,
                                         (style & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK));
        return 0;
    }
    default:
        *handled = false;
        return 0;
    }
}

} // namespace

const platform::ui::CWindowClass& platform::ui::ButtonWindowClass()
{
    // Built on the first call and shared by all later ones, so the returned reference stays valid.
    static const CWindowClass windowClass{u"Button", &CreateButtonWidget, &MakeButton, &ButtonProc, nullptr};
    return windowClass;
}

BOOL CButton::Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(u"Button", caption, style, rect, parent, id);
}

int CButton::GetCheck() const
{
    return static_cast<int>(SendMessage(BM_GETCHECK));
}
void CButton::SetCheck(int check)
{
    SendMessage(BM_SETCHECK, static_cast<WPARAM>(check));
}
UINT CButton::GetState() const
{
    return static_cast<UINT>(SendMessage(BM_GETSTATE));
}
void CButton::SetState(BOOL highlight)
{
    SendMessage(BM_SETSTATE, static_cast<WPARAM>(highlight));
}
UINT CButton::GetButtonStyle() const
{
    // Button styles live in the low 16 bits; the general WS_ bits above them are masked off.
    return GetStyle() & 0xFFFF;
}
void CButton::SetButtonStyle(UINT style, BOOL)
{
    SendMessage(BM_SETSTYLE, style);
}

HBITMAP CButton::SetBitmap(HBITMAP bitmap)
{
    auto* button = qobject_cast<QAbstractButton*>(m_hWnd);
    if (button == nullptr)
    {
        return nullptr;
    }
    const QImage* image = platform::ui::GetBitmapImage(bitmap);
    // QPixmap::fromImage copies the pixels, so later drawing into the bitmap shows only after
    // another SetBitmap. A null bitmap removes the icon.
    button->setIcon(image != nullptr ? QIcon(QPixmap::fromImage(*image)) : QIcon());
    if (image != nullptr)
    {
        // Without this Qt would shrink a larger image to the style's default icon size.
        button->setIconSize(image->size());
    }
    return nullptr;
}

HICON CButton::SetIcon(HICON icon)
{
    auto* button = qobject_cast<QAbstractButton*>(m_hWnd);
    if (button == nullptr)
    {
        return nullptr;
    }
    // The pixels are copied here too, so the button doesn't need the icon afterwards. The icon
    // size is left as it is, and a larger image is scaled down to it.
    button->setIcon(icon != nullptr ? QIcon(QPixmap::fromImage(icon->m_image)) : QIcon());
    return nullptr;
}

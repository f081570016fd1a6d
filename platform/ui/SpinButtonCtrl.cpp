/*
 * Shows two arrow buttons as a Qt widget and drives them through a CWnd wrapper. The range,
 * position and buddy live in the widget, so the wrapper's accessors look it up from m_hWnd and
 * give 0, null or no effect when there is none. A click goes through Step, which asks the parent,
 * moves the position, updates the buddy and then sends a scroll message. Setting the position from
 * code updates the buddy but sends the parent neither message.
 */
#include "platform/ui/SpinButtonCtrl.h"

#include "platform/ui/QtString.h"
#include "platform/ui/WindowClass.h"

#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)

namespace
{

class CSpinWidget : public QWidget
{
public:
    CSpinWidget(QWidget* parent, DWORD style)
        : QWidget(parent)
    {
        // The up button is added first, so RightToLeft puts it on the right in the horizontal
        // form.
        auto* layout =
            new QBoxLayout((style & UDS_HORZ) != 0 ? QBoxLayout::RightToLeft : QBoxLayout::TopToBottom, this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* up = new QToolButton(this);
        auto* down = new QToolButton(this);
        up->setArrowType((style & UDS_HORZ) != 0 ? Qt::RightArrow : Qt::UpArrow);
        down->setArrowType((style & UDS_HORZ) != 0 ? Qt::LeftArrow : Qt::DownArrow);
        // A held button repeats its click, and each repeat runs Step in full, including the
        // question to the parent.
        up->setAutoRepeat(true);
        down->setAutoRepeat(true);
        layout->addWidget(up);
        layout->addWidget(down);
        connect(up, &QToolButton::clicked, this, [this] { Step(1); });
        connect(down, &QToolButton::clicked, this, [this] { Step(-1); });
    }

    // The range may run downwards (lower > upper), as the control allows.
    void Step(int direction)
    {
        // Up means towards upper: with the default range of 100 to 0, the up arrow gives -1 and
        // the position falls towards 0.
        const int delta = lower <= upper ? direction : -direction;
        NMUPDOWN change;
        change.hdr.code = UDN_DELTAPOS;
        change.iPos = pos;
        change.iDelta = delta;
        if (platform::ui::NotifyParent(this, change.hdr) != 0)
        {
            return;
        }
        const int low = std::min(lower, upper);
        const int high = std::max(lower, upper);
        // iDelta is read after the parent has answered, so a handler that altered it sets the size
        // of this step.
        int next = pos + change.iDelta;
        if ((platform::ui::WindowStyle(this) & UDS_WRAP) != 0)
        {
            // Passing one end lands on the other without carrying the overshoot: in 0 to 10, 10
            // plus 1 gives 0.
            next = next > high ? low : next < low ? high : next;
        }
        // Position and buddy change before the scroll message goes out, so a handler that reads
        // them finds the new value.
        SetPos(std::clamp(next, low, high));
        if (QWidget* parent = parentWidget())
        {
            const UINT message = (platform::ui::WindowStyle(this) & UDS_HORZ) != 0 ? WM_HSCROLL : WM_VSCROLL;
            ::SendMessage(parent, message, MAKEWPARAM(SB_THUMBPOSITION, static_cast<unsigned>(pos)),
                          reinterpret_cast<LPARAM>(this));
        }
    }

    // Stores the value unchecked; both callers clamp it to the range first.
    void SetPos(int value)
    {
        pos = value;
        if (buddy != nullptr && (platform::ui::WindowStyle(this) & UDS_SETBUDDYINT) != 0)
        {
            CString text;
            text.Format(u"%d", pos);
            platform::ui::SetWidgetText(buddy, text);
        }
    }

    int lower = 100;
    int upper = 0;
    int pos = 0;
    // Turns null when the buddy is destroyed, which the test in SetPos relies on.
    QPointer<QWidget> buddy;
};

CSpinWidget* Spin(HWND hwnd)
{
    return dynamic_cast<CSpinWidget*>(hwnd);
}

QWidget* CreateSpinWidget(const CREATESTRUCT& cs, QWidget* parent)
{
    auto* spin = new CSpinWidget(parent, static_cast<DWORD>(cs.style));
    if ((cs.style & UDS_AUTOBUDDY) != 0 && parent != nullptr)
    {
        // The buddy is the control made just before it.
        const QObjectList& siblings = parent->children();
        // Children are listed in order of creation, so the search runs backwards from the newest
        // and skips the spin itself and separate windows.
        for (qsizetype i = siblings.size() - 1; i >= 0; --i)
        {
            auto* w = qobject_cast<QWidget*>(siblings[i]);
            if (w != nullptr && w != spin && !w->isWindow())
            {
                spin->buddy = w;
                break;
            }
        }
    }
    return spin;
}

CWnd* MakeSpin()
{
    return new CSpinButtonCtrl;
}

} // namespace

const platform::ui::CWindowClass& platform::ui::SpinWindowClass()
{
    static const CWindowClass windowClass{u"msctls_updown32", &CreateSpinWidget, &MakeSpin, nullptr, nullptr};
    return windowClass;
}

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(u"msctls_updown32", u"", style, rect, parent, id);
}

// Leaves the position as it is; the next step or SetPos brings it into the new range.
void CSpinButtonCtrl::SetRange32(int lower, int upper)
{
    if (CSpinWidget* spin = Spin(m_hWnd))
    {
        spin->lower = lower;
        spin->upper = upper;
    }
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const
{
    const CSpinWidget* spin = Spin(m_hWnd);
    lower = spin != nullptr ? spin->lower : 0;
    upper = spin != nullptr ? spin->upper : 0;
}

int CSpinButtonCtrl::SetPos(int pos)
{
    CSpinWidget* spin = Spin(m_hWnd);
    if (spin == nullptr)
    {
        return 0;
    }
    const int previous = spin->pos;
    // std::clamp needs its bounds in order, hence min and max for a range that runs downwards.
    spin->SetPos(std::clamp(pos, std::min(spin->lower, spin->upper), std::max(spin->lower, spin->upper)));
    return previous;
}

int CSpinButtonCtrl::GetPos() const
{
    const CSpinWidget* spin = Spin(m_hWnd);
    return spin != nullptr ? spin->pos : 0;
}

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy)
{
    CSpinWidget* spin = Spin(m_hWnd);
    if (spin == nullptr)
    {
        return nullptr;
    }
    CWnd* previous = CWnd::FromHandle(spin->buddy);
    spin->buddy = buddy != nullptr ? buddy->m_hWnd : nullptr;
    return previous;
}

CWnd* CSpinButtonCtrl::GetBuddy() const
{
    const CSpinWidget* spin = Spin(m_hWnd);
    return spin != nullptr ? CWnd::FromHandle(spin->buddy) : nullptr;
}

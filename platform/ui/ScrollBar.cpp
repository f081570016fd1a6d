/*
 * Gives QScrollBar the Windows scrolling rules, both as a control and as the bars a plain window
 * has of its own. The owner decides the position: a user's action goes to the parent as WM_HSCROLL
 * or WM_VSCROLL, and the thumb returns to m_pos unless the owner changes it. A window's own bars
 * belong to a helper object among its children. Its style bits say which bars show:
 * SetStandardScrollInfo changes the bits, then SyncStandardScrollBars shows, hides and lays out
 * the bars to match.
 */
#include "platform/ui/ScrollBar.h"

#include "platform/ui/WindowClass.h"
#include "platform/ui/WndHook.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

namespace
{

// Keeps the Windows range and page; Qt's maximum is the last position the thumb can take.
class CScrollBarWidget : public QScrollBar
{
public:
    // A standard bar is a window's own: its messages carry no bar handle, and the wheel over it goes to
    // the window as over the client area.
    CScrollBarWidget(Qt::Orientation orientation, QWidget* parent, bool standard = false)
        : QScrollBar(orientation, parent)
        , m_standard(standard)
    {
        connect(this, &QAbstractSlider::actionTriggered, this, &CScrollBarWidget::OnAction);
        connect(this, &QAbstractSlider::sliderReleased, this,
                [this]
                {
                    // The slider no longer counts as down here, so an owner that answers with
                    // SetScrollPos moves the thumb at once; the track position is therefore read
                    // first. Snap brings the thumb back to m_pos if the owner did nothing.
                    const int track = sliderPosition();
                    Send(SB_THUMBPOSITION, track);
                    Send(SB_ENDSCROLL, 0);
                    Snap();
                });
    }

    void Apply()
    {
        const QSignalBlocker block(this);
        // A range of 0 to 99 with a page of 10 gives Qt a maximum of 90. A page of 0 counts as 1,
        // which leaves the maximum at m_max.
        const int page = static_cast<int>(std::max<UINT>(m_page, 1));
        setRange(m_min, std::max(m_min, m_max - page + 1));
        setPageStep(page);
        setSingleStep(1);
        setValue(m_pos);
    }
    void Snap()
    {
        // Without the blocker a changed slider position would trigger Qt's SliderMove action, and
        // OnAction would report it to the owner as SB_THUMBTRACK.
        const QSignalBlocker block(this);
        setSliderPosition(m_pos);
        setValue(m_pos);
    }
    int ClampPos(int pos) const
    {
        const int page = static_cast<int>(m_page);
        // The limit must not fall below m_min, as std::clamp needs ordered bounds: a range of 0 to
        // 9 with a page of 20 gives -10, raised to 0.
        const int high = std::max(m_min, m_max - (page > 0 ? page - 1 : 0));
        return std::clamp(pos, m_min, high);
    }

    int m_min = 0;
    int m_max = 100;
    UINT m_page = 0;
    // The position the owner last set, kept within the range. A drag alone doesn't change it.
    int m_pos = 0;

protected:
    void wheelEvent(QWheelEvent* event) override
    {
        QWidget* window = parentWidget();
        if (!m_standard || window == nullptr)
        {
            QScrollBar::wheelEvent(event);
            return;
        }
        // The message takes screen coordinates in lParam and the signed turn in the high word of
        // wParam.
        const QPoint at = event->globalPosition().toPoint();
        ::SendMessage(window, WM_MOUSEWHEEL,
                      MAKEWPARAM(platform::ui::MouseKeyFlags(event->buttons(), event->modifiers()),
                                 static_cast<unsigned>(event->angleDelta().y())),
                      MAKELPARAM(static_cast<unsigned>(at.x()), static_cast<unsigned>(at.y())));
        // An ignored wheel event would go on to the parent, which has already had this turn as a
        // message.
        event->accept();
    }

private:
    void Send(UINT code, int pos)
    {
        QWidget* parent = parentWidget();
        if (parent == nullptr)
        {
            return;
        }
        // The position has only 16 bits in wParam; during a drag, GetInfo gives the full value in
        // nTrackPos.
        const UINT message = orientation() == Qt::Horizontal ? WM_HSCROLL : WM_VSCROLL;
        ::SendMessage(parent, message, MAKEWPARAM(code, static_cast<unsigned>(pos)),
                      m_standard ? 0 : reinterpret_cast<LPARAM>(this));
    }

    // Qt calls this when it has moved the slider position but not yet the value, which it takes
    // from the slider position afterwards. Putting m_pos back at the end therefore keeps the bar
    // still, or moves it to where the owner set it while handling the message.
    void OnAction(int action)
    {
        UINT code = SB_ENDSCROLL;
        switch (action)
        {
        // The codes serve both orientations, since SB_LINEDOWN and SB_LINERIGHT are the same
        // number, and so on for the others.
        case QAbstractSlider::SliderSingleStepAdd:
            code = SB_LINEDOWN;
            break;
        case QAbstractSlider::SliderSingleStepSub:
            code = SB_LINEUP;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            code = SB_PAGEDOWN;
            break;
        case QAbstractSlider::SliderPageStepSub:
            code = SB_PAGEUP;
            break;
        case QAbstractSlider::SliderToMinimum:
            code = SB_TOP;
            break;
        case QAbstractSlider::SliderToMaximum:
            code = SB_BOTTOM;
            break;
        case QAbstractSlider::SliderMove:
            // The thumb follows the mouse while the owner hears the track position.
            Send(SB_THUMBTRACK, sliderPosition());
            // Returns without resetting the thumb, which would pull it from under the mouse;
            // SB_ENDSCROLL follows on release.
            return;
        default:
            return;
        }
        Send(code, m_pos);
        // While the thumb is held, the end of scrolling is reported by the sliderReleased handler
        // instead.
        if (!isSliderDown())
        {
            Send(SB_ENDSCROLL, 0);
        }
        // The bar itself stays where the owner put it.
        setSliderPosition(m_pos);
    }

    bool m_standard;
};

CScrollBarWidget* Bar(HWND hwnd)
{
    // Null for a null handle or another kind of widget, so the callers test the result before
    // using it.
    return dynamic_cast<CScrollBarWidget*>(hwnd);
}

void SetInfo(CScrollBarWidget* bar, const SCROLLINFO& info)
{
    if ((info.fMask & SIF_RANGE) != 0)
    {
        bar->m_min = info.nMin;
        // A reversed range shrinks to the single position nMin.
        bar->m_max = std::max(info.nMin, info.nMax);
    }
    if ((info.fMask & SIF_PAGE) != 0)
    {
        bar->m_page = info.nPage;
    }
    if ((info.fMask & SIF_POS) != 0)
    {
        bar->m_pos = info.nPos;
    }
    // Needed even when only the range or page is new: at position 95 in 0 to 100, a new page of 20
    // moves the position to 81.
    bar->m_pos = bar->ClampPos(bar->m_pos);
    bar->Apply();
}

void GetInfo(const CScrollBarWidget* bar, SCROLLINFO* info, UINT mask)
{
    // A mask set in the structure wins over the argument.
    const UINT wanted = info->fMask != 0 ? info->fMask : mask;
    if ((wanted & SIF_RANGE) != 0)
    {
        info->nMin = bar->m_min;
        info->nMax = bar->m_max;
    }
    if ((wanted & SIF_PAGE) != 0)
    {
        info->nPage = bar->m_page;
    }
    if ((wanted & SIF_POS) != 0)
    {
        info->nPos = bar->m_pos;
    }
    if ((wanted & SIF_TRACKPOS) != 0)
    {
        // The two positions differ only while the user drags the thumb.
        info->nTrackPos = bar->isSliderDown() ? bar->sliderPosition() : bar->m_pos;
    }
}

QWidget* CreateScrollBarWidget(const CREATESTRUCT& cs, QWidget* parent)
{
    auto* bar = new CScrollBarWidget((cs.style & SBS_VERT) != 0 ? Qt::Vertical : Qt::Horizontal, parent);
    // Replaces Qt's default range and page with those of the fields.
    bar->Apply();
    return bar;
}

CWnd* MakeScrollBar()
{
    return new CScrollBar;
}

} // namespace

const platform::ui::CWindowClass& platform::ui::ScrollBarWindowClass()
{
    static const CWindowClass windowClass{u"ScrollBar", &CreateScrollBarWidget, &MakeScrollBar, nullptr,
                                          nullptr};
    return windowClass;
}

BOOL CScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(u"ScrollBar", u"", style, rect, parent, id);
}

BOOL CScrollBar::SetScrollInfo(LPSCROLLINFO info, BOOL)
{
    CScrollBarWidget* bar = Bar(m_hWnd);
    if (bar == nullptr || info == nullptr)
    {
        return FALSE;
    }
    SetInfo(bar, *info);
    return TRUE;
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO info, UINT mask) const
{
    CScrollBarWidget* bar = Bar(m_hWnd);
    if (bar == nullptr || info == nullptr)
    {
        return FALSE;
    }
    GetInfo(bar, info, mask);
    return TRUE;
}

int CScrollBar::SetScrollPos(int pos, BOOL)
{
    CScrollBarWidget* bar = Bar(m_hWnd);
    if (bar == nullptr)
    {
        return 0;
    }
    const int previous = bar->m_pos;
    bar->m_pos = bar->ClampPos(pos);
    // During a drag only m_pos is stored, so the thumb stays under the mouse; Snap on release
    // moves it to the stored position.
    if (!bar->isSliderDown())
    {
        bar->Snap();
    }
    return previous;
}

int CScrollBar::GetScrollPos() const
{
    CScrollBarWidget* bar = Bar(m_hWnd);
    return bar != nullptr ? bar->m_pos : 0;
}

void CScrollBar::SetScrollRange(int minPos, int maxPos, BOOL redraw)
{
    SCROLLINFO info;
    // With this mask the page stays as it is, and so does the position unless the new range forces
    // it inward.
    info.fMask = SIF_RANGE;
    info.nMin = minPos;
    info.nMax = maxPos;
    SetScrollInfo(&info, redraw);
}

void CScrollBar::GetScrollRange(LPINT minPos, LPINT maxPos) const
{
    CScrollBarWidget* bar = Bar(m_hWnd);
    if (minPos != nullptr)
    {
        *minPos = bar != nullptr ? bar->m_min : 0;
    }
    if (maxPos != nullptr)
    {
        *maxPos = bar != nullptr ? bar->m_max : 0;
    }
}

int CScrollBar::GetScrollLimit() const
{
    CScrollBarWidget* bar = Bar(m_hWnd);
    // Clamping the maximum gives the last position the thumb can take: 90 for a range of 0 to 99
    // with a page of 10.
    return bar != nullptr ? bar->ClampPos(bar->m_max) : 0;
}

BOOL CScrollBar::EnableScrollBar(UINT arrows)
{
    if (m_hWnd == nullptr)
    {
        return FALSE;
    }
    // Works on the whole bar: ESB_DISABLE_BOTH disables it, and a value for a single arrow leaves
    // it enabled.
    m_hWnd->setEnabled(arrows != ESB_DISABLE_BOTH);
    return TRUE;
}

void CScrollBar::ShowScrollBar(BOOL show)
{
    ShowWindow(show ? SW_SHOW : SW_HIDE);
}

namespace
{

// The object name by which StandardBars finds a window's helper again.
constexpr const char* kStandardBars = "ondalis.standardbars";

bool Shown(const QWidget* bar)
{
    // Asks isHidden rather than isVisible, so that a bar counts as shown before its window is on
    // screen.
    return bar != nullptr && !bar->isHidden();
}

// A plain window's own bars, laid along its right and bottom edges whenever it changes size.
class CStandardBars : public QObject
{
public:
    explicit CStandardBars(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        setObjectName(QString::fromLatin1(kStandardBars));
        window->installEventFilter(this);
    }

    CScrollBarWidget* Get(int which, bool make)
    {
        QPointer<CScrollBarWidget>& bar = which == SB_VERT ? m_vert : m_horz;
        if (bar == nullptr && make)
        {
            bar = new CScrollBarWidget(which == SB_VERT ? Qt::Vertical : Qt::Horizontal, m_window, true);
            // Stays hidden until SyncStandardScrollBars shows it, so making a bar doesn't change
            // the extent.
            bar->hide();
            bar->Apply();
        }
        return bar;
    }

    CSize Extent() const
    {
        return CSize(Shown(m_vert) ? GetSystemMetrics(SM_CXVSCROLL) : 0,
                     Shown(m_horz) ? GetSystemMetrics(SM_CYHSCROLL) : 0);
    }

    void Layout()
    {
        // In a window of 200 by 100 with both bars 16 thick, the vertical one gets x 184 and
        // height 84, the horizontal one y 84 and width 184. The corner where they meet stays free.
        const CSize extent = Extent();
        const int width = m_window->width();
        const int height = m_window->height();
        if (Shown(m_vert))
        {
            m_vert->setGeometry(width - extent.cx, 0, extent.cx, std::max(0, height - extent.cy));
            m_vert->raise();
        }
        if (Shown(m_horz))
        {
            m_horz->setGeometry(0, height - extent.cy, std::max(0, width - extent.cx), extent.cy);
            m_horz->raise();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Resize)
        {
            Layout();
        }
        // Lets the window handle the resize itself as well.
        return false;
    }

private:
    QWidget* m_window;
    QPointer<CScrollBarWidget> m_vert;
    QPointer<CScrollBarWidget> m_horz;
};

CStandardBars* StandardBars(HWND window, bool make)
{
    if (window == nullptr || !platform::ui::HasStandardScrollBars(window))
    {
        return nullptr;
    }
    // Only direct children are searched; otherwise a child window's helper could be taken for this
    // window's.
    auto* bars =
        window->findChild<CStandardBars*>(QString::fromLatin1(kStandardBars), Qt::FindDirectChildrenOnly);
    if (bars == nullptr && make)
    {
        bars = new CStandardBars(window);
    }
    return bars;
}

DWORD StyleBit(int which)
{
    return which == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
}

} // namespace

bool platform::ui::HasStandardScrollBars(HWND window)
{
    // Windows with a registered class and Qt scroll areas, which bring their own bars, are left
    // out.
    return window != nullptr && WindowClassOf(window) == nullptr &&
           qobject_cast<QAbstractScrollArea*>(window) == nullptr;
}

bool platform::ui::SyncStandardScrollBars(HWND window)
{
    const DWORD style = WindowStyle(window);
    // The helper is made only when the style asks for a bar; an existing one is still found, so
    // that its bars can be hidden.
    CStandardBars* bars = StandardBars(window, (style & (WS_VSCROLL | WS_HSCROLL)) != 0);
    if (bars == nullptr)
    {
        return false;
    }
    const CSize before = bars->Extent();
    for (const int which : {SB_VERT, SB_HORZ})
    {
        const bool show = (style & StyleBit(which)) != 0;
        if (CScrollBarWidget* bar = bars->Get(which, show))
        {
            bar->setVisible(show);
        }
    }
    bars->Layout();
    return bars->Extent() != before;
}

bool platform::ui::SetStandardScrollInfo(HWND window, int which, const SCROLLINFO& info)
{
    CStandardBars* bars = StandardBars(window, true);
    if (bars == nullptr)
    {
        return false;
    }
    CScrollBarWidget* bar = bars->Get(which, true);
    SetInfo(bar, info);
    // A new position alone can't show or hide the bar, so the client area stays the same.
    if ((info.fMask & (SIF_RANGE | SIF_PAGE)) == 0)
    {
        return false;
    }
    // Shown while the range exceeds the page; else hidden, or only disabled when asked to stay.
    const bool needed = bar->m_max > bar->m_min && static_cast<long long>(bar->m_page) <=
                                                       static_cast<long long>(bar->m_max) - bar->m_min;
    const bool keep = (info.fMask & SIF_DISABLENOSCROLL) != 0;
    // A range of 0 to 9 with a page of 9 leaves positions 0 and 1, so the bar is needed; with a
    // page of 10 it isn't.
    bar->setEnabled(needed);
    const DWORD style = WindowStyle(window);
    const DWORD bit = StyleBit(which);
    // SIF_DISABLENOSCROLL keeps a bar that already has its style bit but doesn't bring up one
    // without it. The bits have to be set before the call below, which reads them.
    SetWindowStyleBits(window, needed || (keep && (style & bit) != 0) ? (style | bit) : (style & ~bit));
    return SyncStandardScrollBars(window);
}

bool platform::ui::GetStandardScrollInfo(HWND window, int which, SCROLLINFO* info, UINT mask)
{
    CStandardBars* bars = StandardBars(window, false);
    const CScrollBarWidget* bar = bars != nullptr ? bars->Get(which, false) : nullptr;
    if (bar == nullptr)
    {
        return false;
    }
    GetInfo(bar, info, mask);
    return true;
}

CSize platform::ui::StandardScrollBarsExtent(HWND window)
{
    const CStandardBars* bars = StandardBars(window, false);
    return bars != nullptr ? bars->Extent() : CSize(0, 0);
}

bool platform::ui::ScrollByWheel(HWND window, WPARAM wParam)
{
    CStandardBars* bars = StandardBars(window, false);
    CScrollBarWidget* bar = bars != nullptr ? bars->Get(SB_VERT, false) : nullptr;
    const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
    if (!Shown(bar) || !bar->isEnabled() || delta == 0)
    {
        return false;
    }
    // Three lines a notch, as the system's wheel setting is by default.
    const int lines = std::max(1, std::abs(delta) * 3 / WHEEL_DELTA);
    // With 120 to a notch, a turn of 120 gives three lines, 40 gives one, and 30 would round to
    // none but is raised to one.
    const UINT code = delta > 0 ? SB_LINEUP : SB_LINEDOWN;
    // A handler may destroy the window; the guard is null then, and no more messages are sent.
    QPointer<QWidget> guard(window);
    for (int n = 0; n < lines && guard; ++n)
    {
        ::SendMessage(window, WM_VSCROLL, MAKEWPARAM(code, 0), 0);
    }
    if (guard)
    {
        ::SendMessage(window, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
    }
    return true;
}

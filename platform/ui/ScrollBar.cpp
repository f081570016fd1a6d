#include "platform/ui/ScrollBar.h"

#include "platform/ui/WindowClass.h"

#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

IMPLEMENT_DYNAMIC(CScrollBar, CWnd)

namespace
{

// Keeps the Windows range and page; Qt's maximum is the last position the thumb can take.
class CScrollBarWidget : public QScrollBar
{
public:
    CScrollBarWidget(Qt::Orientation orientation, QWidget* parent)
        : QScrollBar(orientation, parent)
    {
        connect(this, &QAbstractSlider::actionTriggered, this, &CScrollBarWidget::OnAction);
        connect(this, &QAbstractSlider::sliderReleased, this,
                [this]
                {
                    const int track = sliderPosition();
                    Send(SB_THUMBPOSITION, track);
                    Send(SB_ENDSCROLL, 0);
                    Snap();
                });
    }

    void Apply()
    {
        const QSignalBlocker block(this);
        const int page = static_cast<int>(std::max<UINT>(m_page, 1));
        setRange(m_min, std::max(m_min, m_max - page + 1));
        setPageStep(page);
        setSingleStep(1);
        setValue(m_pos);
    }
    void Snap()
    {
        const QSignalBlocker block(this);
        setSliderPosition(m_pos);
        setValue(m_pos);
    }
    int ClampPos(int pos) const
    {
        const int page = static_cast<int>(m_page);
        const int high = std::max(m_min, m_max - (page > 0 ? page - 1 : 0));
        return std::clamp(pos, m_min, high);
    }

    int m_min = 0;
    int m_max = 100;
    UINT m_page = 0;
    int m_pos = 0;

private:
    void Send(UINT code, int pos)
    {
        QWidget* parent = parentWidget();
        if (parent == nullptr)
        {
            return;
        }
        const UINT message = orientation() == Qt::Horizontal ? WM_HSCROLL : WM_VSCROLL;
        ::SendMessage(parent, message, MAKEWPARAM(code, static_cast<unsigned>(pos)),
                      reinterpret_cast<LPARAM>(this));
    }

    void OnAction(int action)
    {
        UINT code = SB_ENDSCROLL;
        switch (action)
        {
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
            return;
        default:
            return;
        }
        Send(code, m_pos);
        if (!isSliderDown())
        {
            Send(SB_ENDSCROLL, 0);
        }
        // The bar itself stays where the owner put it.
        setSliderPosition(m_pos);
    }
};

CScrollBarWidget* Bar(HWND hwnd)
{
    return dynamic_cast<CScrollBarWidget*>(hwnd);
}

QWidget* CreateScrollBarWidget(const CREATESTRUCT& cs, QWidget* parent)
{
    auto* bar = new CScrollBarWidget((cs.style & SBS_VERT) != 0 ? Qt::Vertical : Qt::Horizontal, parent);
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
    if ((info->fMask & SIF_RANGE) != 0)
    {
        bar->m_min = info->nMin;
        bar->m_max = std::max(info->nMin, info->nMax);
    }
    if ((info->fMask & SIF_PAGE) != 0)
    {
        bar->m_page = info->nPage;
    }
    if ((info->fMask & SIF_POS) != 0)
    {
        bar->m_pos = info->nPos;
    }
    bar->m_pos = bar->ClampPos(bar->m_pos);
    bar->Apply();
    return TRUE;
}

BOOL CScrollBar::GetScrollInfo(LPSCROLLINFO info, UINT mask) const
{
    CScrollBarWidget* bar = Bar(m_hWnd);
    if (bar == nullptr || info == nullptr)
    {
        return FALSE;
    }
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
        info->nTrackPos = bar->isSliderDown() ? bar->sliderPosition() : bar->m_pos;
    }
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
    return bar != nullptr ? bar->ClampPos(bar->m_max) : 0;
}

BOOL CScrollBar::EnableScrollBar(UINT arrows)
{
    if (m_hWnd == nullptr)
    {
        return FALSE;
    }
    m_hWnd->setEnabled(arrows != ESB_DISABLE_BOTH);
    return TRUE;
}

void CScrollBar::ShowScrollBar(BOOL show)
{
    ShowWindow(show ? SW_SHOW : SW_HIDE);
}

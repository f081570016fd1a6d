/*
 * Backs the Windows progress control with a QProgressBar. The window class creates the bar and the
 * methods reach it by casting m_hWnd, so range and position live in the widget and only the step
 * in CProgressCtrl. Calls that need the bar do nothing or give 0 when there is none. Positions are
 * clamped before they are set, because QProgressBar ignores a value outside its range.
 */
#include "platform/ui/ProgressCtrl.h"

#include "platform/ui/WindowClass.h"

#include <QProgressBar>

#include <algorithm>

IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

namespace
{

QWidget* CreateProgressWidget(const CREATESTRUCT& cs, QWidget* parent)
{
    auto* bar = new QProgressBar(parent);
    bar->setOrientation((cs.style & PBS_VERTICAL) != 0 ? Qt::Vertical : Qt::Horizontal);
    bar->setTextVisible(false);
    // Qt shows a moving busy bar when minimum and maximum are both 0, which serves as the marquee.
    bar->setRange(0, (cs.style & PBS_MARQUEE) != 0 ? 0 : 100);
    bar->setValue(0);
    return bar;
}

CWnd* MakeProgress()
{
    return new CProgressCtrl;
}

QProgressBar* Bar(HWND hwnd)
{
    return qobject_cast<QProgressBar*>(hwnd);
}

} // namespace

const platform::ui::CWindowClass& platform::ui::ProgressWindowClass()
{
    static const CWindowClass windowClass{u"msctls_progress32", &CreateProgressWidget, &MakeProgress, nullptr,
                                          nullptr};
    return windowClass;
}

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(u"msctls_progress32", u"", style, rect, parent, id);
}

void CProgressCtrl::SetRange32(int lower, int upper)
{
    if (QProgressBar* bar = Bar(m_hWnd))
    {
        const int value = bar->value();
        bar->setRange(lower, std::max(lower, upper));
        // setRange resets a value that falls outside the new range, hence the copy taken first: 80
        // in a new range of 0 to 50 becomes 50.
        bar->setValue(std::clamp(value, bar->minimum(), bar->maximum()));
    }
}

void CProgressCtrl::GetRange(int& lower, int& upper) const
{
    const QProgressBar* bar = Bar(m_hWnd);
    lower = bar != nullptr ? bar->minimum() : 0;
    upper = bar != nullptr ? bar->maximum() : 0;
}

int CProgressCtrl::SetPos(int pos)
{
    QProgressBar* bar = Bar(m_hWnd);
    if (bar == nullptr)
    {
        return 0;
    }
    // A reset QProgressBar holds minimum - 1, which must not be reported as a position.
    const int previous = bar->value() < bar->minimum() ? bar->minimum() : bar->value();
    bar->setValue(std::clamp(pos, bar->minimum(), bar->maximum()));
    return previous;
}

int CProgressCtrl::GetPos() const
{
    const QProgressBar* bar = Bar(m_hWnd);
    return bar != nullptr ? std::max(bar->value(), bar->minimum()) : 0;
}

int CProgressCtrl::OffsetPos(int delta)
{
    return SetPos(GetPos() + delta);
}

int CProgressCtrl::SetStep(int step)
{
    const int previous = m_step;
    m_step = step;
    return previous;
}

int CProgressCtrl::StepIt()
{
    QProgressBar* bar = Bar(m_hWnd);
    if (bar == nullptr)
    {
        return 0;
    }
    const int previous = GetPos();
    int next = previous + m_step;
    // Past the end it starts over, as the control does.
    if (next > bar->maximum())
    {
        // At 95 in 0 to 100 a step of 10 gives 105, which wraps to 0 + 5 = 5. The clamp below
        // covers negative steps and steps longer than the range.
        next = bar->minimum() + (next - bar->maximum());
    }
    bar->setValue(std::clamp(next, bar->minimum(), bar->maximum()));
    return previous;
}

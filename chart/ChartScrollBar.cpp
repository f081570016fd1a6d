/*
 * Keeps scroll information for one axis by the Windows rules and mirrors it in a Qt scroll bar.
 * State flows from the axis through SyncToAxis into the stored range, page and position, and
 * ShowInfo pushes those to the widget. A user's drag comes back through the widget's valueChanged
 * signal, as a scroll message to the chart window or, without such a window, straight into
 * OnScroll, which moves the axis. The m_updating flag separates the two directions. The widget may
 * be missing at any time, and the numbers are kept up all the same.
 */
#include "chart/ChartScrollBar.h"

#include "chart/ChartAxis.h"
#include "chart/ChartHost.h"

#include "platform/ui/Messages.h"
#include "platform/ui/Wnd.h"

#include <QScrollBar>

#include <algorithm>

CChartScrollBar::CChartScrollBar(CChartAxis* axis)
    : m_axis(axis)
{
}

CChartScrollBar::~CChartScrollBar()
{
    // The bar goes with its axis; its signal must not reach a bar object that is gone.
    delete m_widget.data();
}

void CChartScrollBar::CreateScrollBar(QWidget* parent)
{
    if (parent == nullptr || m_widget != nullptr)
        return;
    m_widget = new QScrollBar(m_axis->IsHorizontal() ? Qt::Horizontal : Qt::Vertical, parent);
    m_widget->setObjectName(QStringLiteral("chartScrollBar"));
    m_widget->hide();
    QObject::connect(m_widget, &QScrollBar::valueChanged,
                     [this](int value)
                     {
                         // Set while ShowInfo writes to the widget: those changes are not the
                         // user's and must not scroll the axis again.
                         if (m_updating)
                             return;
                         // The cast gives null for a host that is not a window; the scroll is then
                         // handled here without a message.
                         auto* chart = dynamic_cast<CWnd*>(m_axis->GetChart());
                         const UINT message = m_axis->IsHorizontal() ? WM_HSCROLL : WM_VSCROLL;
                         const WPARAM wParam = MAKEWPARAM(SB_THUMBPOSITION, static_cast<unsigned>(value));
                         if (chart != nullptr)
                             chart->SendMessage(message, wParam, reinterpret_cast<LPARAM>(m_widget.data()));
                         else
                             OnScroll(ThumbPosition, value);
                     });
    ShowInfo();
}

bool CChartScrollBar::IsReversed() const
{
    // True for an inverted horizontal axis and for a vertical axis that is not inverted: a
    // vertical bar counts down from the top while axis values grow upward.
    return m_axis->IsHorizontal() == m_axis->IsInverted();
}

void CChartScrollBar::ShowInfo()
{
    // The thumb can reach max - page + 1, as on the Windows bar.
    m_pos = std::clamp(m_pos, m_min, std::max(m_min, m_max - m_page + 1));
    if (m_widget == nullptr)
        return;
    // setRange and setValue can emit valueChanged before they return, so the flag has to span all
    // the setters.
    m_updating = true;
    m_widget->setRange(m_min, std::max(m_min, m_max - m_page + 1));
    m_widget->setPageStep(m_page);
    m_widget->setSingleStep(1);
    m_widget->setValue(m_pos);
    // Nothing to scroll when one page covers the range. With min 0, max 4 and page 10, the limit 4
    // - 10 + 1 = -5 is raised to 0 and the bar is disabled.
    m_widget->setEnabled(m_max - m_min + 1 > m_page);
    m_updating = false;
}

void CChartScrollBar::SyncToAxis()
{
    int total = 1;
    int position = 1;
    m_axis->GetScrollSteps(total, position);
    m_min = 0;
    m_max = total - 1;
    m_page = 10;
    // Mirrors the position for a page of 10. With 50 steps, position 1 becomes 50 - 1 - 9 = 40,
    // the highest value ShowInfo allows (49 - 10 + 1), and position 41 becomes 0.
    m_pos = IsReversed() ? total - position - 9 : position;
    ShowInfo();
}

void CChartScrollBar::PlaceScrollBar()
{
    if (m_widget == nullptr)
    {
        // Axes attached before the window existed get their bar now.
        if (auto* chart = dynamic_cast<CWnd*>(m_axis->GetChart());
            chart != nullptr && chart->m_hWnd != nullptr)
            CreateScrollBar(chart->m_hWnd);
        if (m_widget == nullptr)
            return;
    }
    const CRect plot = m_axis->GetChart()->GetPlotRect();
    const QSize hint = m_widget->sizeHint();
    if (m_axis->IsHorizontal())
    {
        const int thickness = hint.height();
        // A secondary axis has its bar at the top edge of the plot, a primary one at the bottom;
        // for vertical axes it is right and left.
        const int y = m_axis->IsSecondary() ? plot.top + 1 : plot.bottom - thickness;
        m_widget->setGeometry(plot.left + 1, y, std::max(0, plot.Width() - 1), thickness);
    }
    else
    {
        const int thickness = hint.width();
        const int x = m_axis->IsSecondary() ? plot.right - thickness : plot.left + 1;
        m_widget->setGeometry(x, plot.top + 1, thickness, std::max(0, plot.Height() - 1));
    }
    m_widget->update();
}

void CChartScrollBar::OnScroll(int code, int thumbPosition)
{
    // Taken before m_pos changes, as the axis scrolls by the difference between old and new.
    const int old = m_pos;
    int position = old;
    switch (code)
    {
    case LineUp:
        if (position > m_min)
            --position;
        break;
    case LineDown:
        // m_max - 9 equals the highest thumb position for a page of 10: with m_max 49 the steps
        // stop at 40.
        if (position < m_max - 9)
            ++position;
        break;
    case PageUp:
        if (position > m_min)
            position = std::max(m_min, position - 10);
        break;
    case PageDown:
        if (position < m_max - 9)
            position = std::min(m_max, position + 10);
        break;
    case ThumbPosition:
    case ThumbTrack:
        position = thumbPosition;
        break;
    case Top:
        position = 0;
        break;
    case Bottom:
        position = m_max;
        break;
    case EndScroll:
        // The end of a drag carries no movement, so neither the bar nor the axis is touched.
        return;
    default:
        break;
    }
    // The bar shows the position as Windows clamps it; the axis moves by the asked steps.
    m_pos = position;
    ShowInfo();
    m_axis->ScrollBySteps(old, position, IsReversed());
}

void CChartScrollBar::SetEnabled(bool enabled)
{
    m_enabled = enabled;
    // Enabling shows nothing by itself; an auto-hide bar appears at the next UpdateVisibility with
    // the point over it.
    if (m_widget != nullptr && !enabled)
        m_widget->hide();
}

void CChartScrollBar::UpdateVisibility(int x, int y)
{
    if (!m_enabled || !m_autoHide || m_widget == nullptr)
        return;
    m_widget->setVisible(m_widget->geometry().contains(x, y));
}

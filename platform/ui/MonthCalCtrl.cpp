/*
 * Presents a Qt calendar widget as the SysMonthCal32 window class and wraps it in a control that
 * reads and sets the selected day. The window class record pairs the function that builds the
 * widget with the one that builds its CMonthCalCtrl. SetCurSel and GetCurSel reach the widget
 * through Calendar, whose checked cast gives null for a missing or different widget, and they then
 * return FALSE.
 */
#include "platform/ui/MonthCalCtrl.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/DateTimeCtrl.h"
#include "platform/ui/WindowClass.h"

#include <QCalendarWidget>
#include <QDateTime>
#include <QSignalBlocker>

IMPLEMENT_DYNAMIC(CMonthCalCtrl, CWnd)

namespace
{

QWidget* CreateMonthCalWidget(const CREATESTRUCT& cs, QWidget* parent)
{
    auto* calendar = new QCalendarWidget(parent);
    // The C locale keeps month and day names in English whatever the system locale is.
    calendar->setLocale(QLocale::c());
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat((cs.style & MCS_WEEKNUMBERS) != 0 ? QCalendarWidget::ISOWeekNumbers
                                                                        : QCalendarWidget::NoVerticalHeader);
    // Connected to clicked rather than selectionChanged, so a date set by SetCurSel does not
    // notify the parent.
    QObject::connect(calendar, &QCalendarWidget::clicked, calendar,
                     [calendar]
                     {
                         NMHDR header;
                         header.code = MCN_SELCHANGE;
                         platform::ui::NotifyParent(calendar, header);
                         header.code = MCN_SELECT;
                         platform::ui::NotifyParent(calendar, header);
                     });
    return calendar;
}

CWnd* MakeMonthCal()
{
    return new CMonthCalCtrl;
}

QCalendarWidget* Calendar(HWND hwnd)
{
    return qobject_cast<QCalendarWidget*>(hwnd);
}

} // namespace

const platform::ui::CWindowClass& platform::ui::MonthCalWindowClass()
{
    // The name must stay equal to the one CMonthCalCtrl::Create passes.
    static const CWindowClass windowClass{u"SysMonthCal32", &CreateMonthCalWidget, &MakeMonthCal, nullptr,
                                          nullptr};
    return windowClass;
}

BOOL CMonthCalCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(u"SysMonthCal32", u"", style, rect, parent, id);
}

BOOL CMonthCalCtrl::SetCurSel(const COleDateTime& date)
{
    QCalendarWidget* calendar = Calendar(m_hWnd);
    const QDateTime value = platform::ui::QDateTimeFromOle(date);
    if (calendar == nullptr || !value.isValid())
    {
        return FALSE;
    }
    const QSignalBlocker block(calendar);
    // Only the date part is kept: setting 15 March 14:30 makes GetCurSel return 15 March 00:00.
    calendar->setSelectedDate(value.date());
    return TRUE;
}

BOOL CMonthCalCtrl::GetCurSel(COleDateTime& date) const
{
    const QCalendarWidget* calendar = Calendar(m_hWnd);
    if (calendar == nullptr)
    {
        return FALSE;
    }
    const QDate day = calendar->selectedDate();
    // The calendar answers the day at midnight.
    date = COleDateTime(day.year(), day.month(), day.day(), 0, 0, 0);
    return TRUE;
}

BOOL CMonthCalCtrl::SetToday(const COleDateTime&)
{
    return m_hWnd != nullptr;
}

// Saving copies the control's day into value, otherwise value is shown in the control. A failed
// read leaves value as it was.
void DDX_MonthCalCtrl(CDataExchange* pDX, int id, COleDateTime& value)
{
    auto* control = static_cast<CMonthCalCtrl*>(CWnd::FromHandle(pDX->PrepareCtrl(id)));
    if (pDX->m_bSaveAndValidate)
    {
        (void)control->GetCurSel(value);
    }
    else
    {
        (void)control->SetCurSel(value);
    }
}

/*
 * Implements a date or time field on top of QDateTimeEdit and converts between COleDateTime and
 * QDateTime. The window class defined here supplies both the widget and its CDateTimeCtrl object.
 * Methods that read or change the field recover the widget from the window handle and report
 * failure when there is none. A changed value goes to the parent as DTN_DATETIMECHANGE, but
 * SetTime and SetRange block the widget's signals, so their own changes are not announced.
 */
#include "platform/ui/DateTimeCtrl.h"

#include "platform/ui/DataExchange.h"
#include "platform/ui/QtString.h"
#include "platform/ui/WindowClass.h"

#include <QDateTime>
#include <QDateTimeEdit>
#include <QSignalBlocker>
#include <QTimeZone>

IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)

QDateTime platform::ui::QDateTimeFromOle(const COleDateTime& time)
{
    // The date parts mean nothing unless the status is valid, so other states become a null
    // QDateTime, which callers detect with isValid.
    if (time.GetStatus() != COleDateTime::valid)
    {
        return QDateTime();
    }
    return QDateTime(QDate(time.GetYear(), time.GetMonth(), time.GetDay()),
                     QTime(time.GetHour(), time.GetMinute(), time.GetSecond()));
}

COleDateTime platform::ui::OleFromQDateTime(const QDateTime& time)
{
    if (!time.isValid())
    {
        // The status is set explicitly so that the result cannot pass for a real date.
        COleDateTime invalid;
        invalid.SetStatus(COleDateTime::invalid);
        return invalid;
    }
    return COleDateTime(time.date().year(), time.date().month(), time.date().day(), time.time().hour(),
                        time.time().minute(), time.time().second());
}

namespace
{

QString FormatFor(DWORD style)
{
    // DTS_TIMEFORMAT has more than one bit and shares one with DTS_UPDOWN, so the whole mask is
    // compared; a plain bit test would take a date field with arrows for a time field.
    if ((style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT)
    {
        return QStringLiteral("HH:mm:ss");
    }
    if ((style & DTS_LONGDATEFORMAT) != 0)
    {
        return QStringLiteral("dddd, d MMMM yyyy");
    }
    return QStringLiteral("yyyy-MM-dd");
}

QWidget* CreateDateTimeWidget(const CREATESTRUCT& cs, QWidget* parent)
{
    auto* edit = new QDateTimeEdit(QDateTime::currentDateTime(), parent);
    const auto style = static_cast<DWORD>(cs.style);
    edit->setDisplayFormat(FormatFor(style));
    // The calendar is offered only for dates, and only when the style does not ask for up-down
    // arrows.
    edit->setCalendarPopup((style & DTS_UPDOWN) == 0 && (style & DTS_TIMEFORMAT) != DTS_TIMEFORMAT);
    // English month and day names, whatever the user's language.
    edit->setLocale(QLocale::c());
    // Connected after the initial value and format are set, so building the field notifies nobody.
    QObject::connect(edit, &QDateTimeEdit::dateTimeChanged, edit,
                     [edit](const QDateTime& value)
                     {
                         NMDATETIMECHANGE change;
                         change.nmhdr.code = DTN_DATETIMECHANGE;
                         change.st.wYear = static_cast<WORD>(value.date().year());
                         change.st.wMonth = static_cast<WORD>(value.date().month());
                         change.st.wDay = static_cast<WORD>(value.date().day());
                         // Qt counts Monday as 1 to Sunday as 7, SYSTEMTIME counts Sunday as 0: 7
                         // % 7 gives 0, and Saturday stays 6.
                         change.st.wDayOfWeek = static_cast<WORD>(value.date().dayOfWeek() % 7);
                         change.st.wHour = static_cast<WORD>(value.time().hour());
                         change.st.wMinute = static_cast<WORD>(value.time().minute());
                         change.st.wSecond = static_cast<WORD>(value.time().second());
                         // The structure lives on the stack of this call, so a handler has to copy
                         // what it wants to keep.
                         platform::ui::NotifyParent(edit, change.nmhdr);
                     });
    return edit;
}

CWnd* MakeDateTime()
{
    return new CDateTimeCtrl;
}

// Gives null both before the window exists and for a widget of another type.
QDateTimeEdit* Edit(HWND hwnd)
{
    return qobject_cast<QDateTimeEdit*>(hwnd);
}

} // namespace

const platform::ui::CWindowClass& platform::ui::DateTimeWindowClass()
{
    // A function-local static, so the returned reference stays good after the call and names the
    // same object each time.
    static const CWindowClass windowClass{u"SysDateTimePick32", &CreateDateTimeWidget, &MakeDateTime, nullptr,
                                          nullptr};
    return windowClass;
}

BOOL CDateTimeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(u"SysDateTimePick32", u"", style, rect, parent, id);
}

BOOL CDateTimeCtrl::SetTime(const COleDateTime& time)
{
    QDateTimeEdit* edit = Edit(m_hWnd);
    const QDateTime value = platform::ui::QDateTimeFromOle(time);
    // An invalid date is refused before the widget is touched, so the field goes on showing its
    // old value.
    if (edit == nullptr || !value.isValid())
    {
        return FALSE;
    }
    const QSignalBlocker block(edit);
    edit->setDateTime(value);
    return TRUE;
}

DWORD CDateTimeCtrl::GetTime(COleDateTime& time) const
{
    const QDateTimeEdit* edit = Edit(m_hWnd);
    if (edit == nullptr)
    {
        return GDT_ERROR;
    }
    // The caller's variable is overwritten even when the result is GDT_ERROR; only a missing
    // widget leaves it alone.
    time = platform::ui::OleFromQDateTime(edit->dateTime());
    return time.GetStatus() == COleDateTime::valid ? GDT_VALID : GDT_ERROR;
}

BOOL CDateTimeCtrl::SetRange(const COleDateTime* minTime, const COleDateTime* maxTime)
{
    QDateTimeEdit* edit = Edit(m_hWnd);
    if (edit == nullptr)
    {
        return FALSE;
    }
    // Narrowing the range can move the shown time to the new bound, which would otherwise reach
    // the parent as a change.
    const QSignalBlocker block(edit);
    // A null pointer leaves that bound as it is; it does not remove it.
    if (minTime != nullptr)
    {
        edit->setMinimumDateTime(platform::ui::QDateTimeFromOle(*minTime));
    }
    if (maxTime != nullptr)
    {
        edit->setMaximumDateTime(platform::ui::QDateTimeFromOle(*maxTime));
    }
    return TRUE;
}

// Qt writes the morning and afternoon marker as AP, so "hh:mm tt" becomes "hh:mm AP". A null
// format is refused and does not bring back the format chosen from the style.
BOOL CDateTimeCtrl::SetFormat(LPCTSTR format)
{
    QDateTimeEdit* edit = Edit(m_hWnd);
    if (edit == nullptr || format == nullptr)
    {
        return FALSE;
    }
    // The picture codes of both agree on d, M, y, H, h, m, s and t.
    edit->setDisplayFormat(platform::ui::QStringFromCString(CString(format))
                               .replace(QStringLiteral("tt"), QStringLiteral("AP")));
    return TRUE;
}

// An invalid date does not fail the exchange: loading one leaves the field as it was. Only a
// missing control ends the exchange, through PrepareCtrl.
void DDX_DateTimeCtrl(CDataExchange* pDX, int id, COleDateTime& value)
{
    auto* control = static_cast<CDateTimeCtrl*>(CWnd::FromHandle(pDX->PrepareCtrl(id)));
    if (pDX->m_bSaveAndValidate)
    {
        (void)control->GetTime(value);
    }
    else
    {
        (void)control->SetTime(value);
    }
}

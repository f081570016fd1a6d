/*
 * Shows a calendar and a time field that start at m_timestamp and, on OK, joins the two choices
 * into it. Both controls must deliver a value; otherwise OnOK returns before the base class is
 * called, so the dialog stays open and m_timestamp is unchanged.
 */
#include "app/DlgPickTimestamp.h"

#include "app/DialogTexts.h"

CDlgPickTimestamp::CDlgPickTimestamp(CWnd* parent)
    : CBaseDialog(IDD, parent)
{
}

BOOL CDlgPickTimestamp::OnInitDialog()
{
    CBaseDialog::OnInitDialog();
    ApplyDialogTexts(*this, IDD);
    (void)m_time.SubclassDlgItem(IDC_TIME, this);
    (void)m_calendar.SubclassDlgItem(IDC_CALENDAR, this);
    // A grid cell may hand over a timestamp that is not set; the pickers then start at the present.
    const COleDateTime shown =
        m_timestamp.GetStatus() == COleDateTime::valid ? m_timestamp : COleDateTime::GetCurrentTime();
    // Needs the subclassing above: until then the control objects are not attached to a window.
    m_time.SetTime(shown);
    m_calendar.SetCurSel(shown);
    return TRUE;
}

void CDlgPickTimestamp::OnOK()
{
    COleDateTime date;
    COleDateTime time;
    if (!m_calendar.GetCurSel(date) || m_time.GetTime(time) != GDT_VALID)
        return;
    m_timestamp = CombineDateAndTime(date, time);
    CBaseDialog::OnOK();
}

COleDateTime CombineDateAndTime(const COleDateTime& date, const COleDateTime& time)
{
    COleDateTime result;
    result.SetDateTime(date.GetYear(), date.GetMonth(), date.GetDay(), time.GetHour(), time.GetMinute(),
                       time.GetSecond());
    return result;
}

#pragma once

#include "app/BaseDialog.h"
#include "platform/base/OleDateTime.h"
#include "platform/ui/DateTimeCtrl.h"
#include "platform/ui/MonthCalCtrl.h"

// Picks a date on a month calendar and a time of day in a time field.
class CDlgPickTimestamp : public CBaseDialog
{
public:
    static constexpr UINT IDD = 350;
    static constexpr int IDC_TIME = 1014;
    static constexpr int IDC_CALENDAR = 1026;

    explicit CDlgPickTimestamp(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;

    // Set by the caller before the dialog and read after it.
    COleDateTime m_timestamp;

private:
    CDateTimeCtrl m_time;
    CMonthCalCtrl m_calendar;
};

// The date's day with the time's time of day, valid; taken field by field, since an OLE date before
// 1899-12-30 counts its time of day the other way.
[[nodiscard]] COleDateTime CombineDateAndTime(const COleDateTime& date, const COleDateTime& time);

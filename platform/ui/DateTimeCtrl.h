#pragma once

#include "platform/base/OleDateTime.h"
#include "platform/ui/Wnd.h"

class CDataExchange;
class QDateTime;

constexpr DWORD GDT_ERROR = static_cast<DWORD>(-1);
constexpr DWORD GDT_VALID = 0;
constexpr DWORD GDT_NONE = 1;

struct SYSTEMTIME
{
    WORD wYear = 0;
    WORD wMonth = 0;
    WORD wDayOfWeek = 0;
    WORD wDay = 0;
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;
};

struct NMDATETIMECHANGE
{
    NMHDR nmhdr;
    DWORD dwFlags = GDT_VALID;
    SYSTEMTIME st;
};
using LPNMDATETIMECHANGE = NMDATETIMECHANGE*;

// A date or time field ("SysDateTimePick32"): DTS_TIMEFORMAT shows the time, DTS_LONGDATEFORMAT the
// date with the weekday, else the short date. A change by the user reaches the parent as
// DTN_DATETIMECHANGE.
class CDateTimeCtrl : public CWnd
{
    DECLARE_DYNAMIC(CDateTimeCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    // False for a date that is not valid.
    BOOL SetTime(const COleDateTime& time);
    DWORD GetTime(COleDateTime& time) const;
    BOOL SetRange(const COleDateTime* minTime, const COleDateTime* maxTime);
    BOOL SetFormat(LPCTSTR format);
};

void DDX_DateTimeCtrl(CDataExchange* pDX, int id, COleDateTime& value);

namespace platform::ui
{
struct CWindowClass;
const CWindowClass& DateTimeWindowClass();
// Between the program's dates and Qt's (whole seconds, local time as it stands).
QDateTime QDateTimeFromOle(const COleDateTime& time);
COleDateTime OleFromQDateTime(const QDateTime& time);
} // namespace platform::ui

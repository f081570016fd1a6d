#pragma once

#include "platform/base/OleDateTime.h"
#include "platform/ui/Wnd.h"

class CDataExchange;

// A month calendar ("SysMonthCal32"). A day chosen by the user reaches the parent as MCN_SELCHANGE then
// MCN_SELECT.
class CMonthCalCtrl : public CWnd
{
    DECLARE_DYNAMIC(CMonthCalCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    BOOL SetCurSel(const COleDateTime& date);
    BOOL GetCurSel(COleDateTime& date) const;
    BOOL SetToday(const COleDateTime& date);
};

void DDX_MonthCalCtrl(CDataExchange* pDX, int id, COleDateTime& value);

namespace platform::ui
{
struct CWindowClass;
const CWindowClass& MonthCalWindowClass();
} // namespace platform::ui

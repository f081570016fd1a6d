#pragma once

#include "platform/ui/Wnd.h"

struct NMUPDOWN
{
    NMHDR hdr;
    int iPos = 0;
    int iDelta = 0;
};
using LPNMUPDOWN = NMUPDOWN*;

// Up and down arrows ("msctls_updown32"). A press asks the parent first (UDN_DELTAPOS; a non-zero answer
// refuses), then moves the position within the range, writes it into the buddy with UDS_SETBUDDYINT and
// tells the parent WM_VSCROLL (WM_HSCROLL with UDS_HORZ) SB_THUMBPOSITION.
class CSpinButtonCtrl : public CWnd
{
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetRange(short lower, short upper) { SetRange32(lower, upper); }
    void SetRange32(int lower, int upper);
    void GetRange32(int& lower, int& upper) const;
    int SetPos(int pos);
    int GetPos() const;
    CWnd* SetBuddy(CWnd* buddy);
    CWnd* GetBuddy() const;
};

namespace platform::ui
{
struct CWindowClass;
const CWindowClass& SpinWindowClass();
} // namespace platform::ui

/*
 * Declares the progress control; range and position are read from the window's Qt bar, so they
 * need a created window.
 */
#pragma once

#include "platform/ui/Wnd.h"

// A progress bar ("msctls_progress32").
class CProgressCtrl : public CWnd
{
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetRange(short lower, short upper) { SetRange32(lower, upper); }
    void SetRange32(int lower, int upper);
    void GetRange(int& lower, int& upper) const;
    // Each returns the previous position.
    int SetPos(int pos);
    int GetPos() const;
    int OffsetPos(int delta);
    int SetStep(int step);
    int StepIt();

private:
    // Kept here rather than in the bar, so SetStep works before Create.
    int m_step = 10;
};

namespace platform::ui
{
struct CWindowClass;
const CWindowClass& ProgressWindowClass();
} // namespace platform::ui

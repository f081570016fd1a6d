#pragma once

#include "platform/ui/MDIFrameWnd.h"

// The frame of every document window, a tab of the main frame.
class CChildFrame : public CMDIChildWndEx
{
    DECLARE_DYNCREATE(CChildFrame)

public:
    CChildFrame();
    ~CChildFrame() override;
};

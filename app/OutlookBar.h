#pragma once

#include "platform/ui/OutlookBar.h"

// The navigation pane of the main frame; it gives the frame's pane menu an empty name.
class COutlookBar : public CMFCOutlookBar
{
public:
    void GetPaneName(CString& name) const override { name.Empty(); }
};

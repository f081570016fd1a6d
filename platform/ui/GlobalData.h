#pragma once

#include "platform/base/Types.h"
#include "platform/ui/GdiObject.h"

// The framework's shared colours and fonts, taken from the system colour table.
// The fonts hold descriptions only, so the object can exist before the application.
struct AFX_GLOBAL_DATA
{
    AFX_GLOBAL_DATA();

    COLORREF clrBtnFace;
    COLORREF clrBtnShadow;
    COLORREF clrBtnHilite;
    COLORREF clrBtnText;
    COLORREF clrBtnDkShadow;
    COLORREF clrBtnLight;
    COLORREF clrGrayedText;
    COLORREF clrHilite;
    COLORREF clrTextHilite;
    COLORREF clrHotLinkNormalText;
    COLORREF clrWindow;
    COLORREF clrWindowText;
    COLORREF clrWindowFrame;
    COLORREF clrActiveCaption;
    COLORREF clrCaptionText;
    COLORREF clrBarFace;
    COLORREF clrBarShadow;
    COLORREF clrBarHilite;
    COLORREF clrBarText;
    COLORREF clrBarWindow;
    COLORREF clrBarDkShadow;
    COLORREF clrBarLight;

    CFont fontRegular;
    CFont fontBold;
    CFont fontUnderline;
    CFont fontSmall;
};

AFX_GLOBAL_DATA* GetGlobalData();
inline AFX_GLOBAL_DATA& afxGlobalData = *GetGlobalData();

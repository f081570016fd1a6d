#pragma once

#include "platform/ui/GdiTypes.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Object.h"

class CDC;

// The look of the extended framework's bars: the colours and the drawing of their parts. One manager
// is current; SetDefaultManager replaces it with a new one of the given class.
class CMFCVisualManager : public CObject
{
    DECLARE_DYNCREATE(CMFCVisualManager)

public:
    CMFCVisualManager();
    ~CMFCVisualManager() override;

    static CMFCVisualManager* GetInstance();
    // FALSE when the class is not a creatable visual manager; the current one stays.
    static BOOL SetDefaultManager(const CRuntimeClass* managerClass);

    // The page button of a navigation bar: fills it and proposes the colour of its text.
    virtual void OnFillOutlookPageButton(CDC* dc, const CRect& rect, BOOL highlighted, BOOL pressed,
                                         COLORREF& textColor);
    virtual void OnDrawOutlookPageButtonBorder(CDC* dc, CRect& rect, BOOL highlighted, BOOL pressed);
    virtual COLORREF GetToolbarButtonTextColor(BOOL disabled) const;
    virtual COLORREF GetBarBackgroundColor() const;
};

// The Windows look that the program installs.
class CMFCVisualManagerWindows : public CMFCVisualManager
{
    DECLARE_DYNCREATE(CMFCVisualManagerWindows)
};

class CMFCVisualManagerWindows7 : public CMFCVisualManagerWindows
{
    DECLARE_DYNCREATE(CMFCVisualManagerWindows7)
};

class CMFCVisualManagerOffice2003 : public CMFCVisualManager
{
    DECLARE_DYNCREATE(CMFCVisualManagerOffice2003)
};

// The look with gradients and its own colour settings.
class CMFCVisualManagerOffice2007 : public CMFCVisualManagerOffice2003
{
    DECLARE_DYNCREATE(CMFCVisualManagerOffice2007)

public:
    enum Style
    {
        Office2007_LunaBlue,
        Office2007_ObsidianBlack,
        Office2007_Aqua,
        Office2007_Silver
    };
    static void SetStyle(Style style);
    static Style GetStyle();

    void OnFillOutlookPageButton(CDC* dc, const CRect& rect, BOOL highlighted, BOOL pressed,
                                 COLORREF& textColor) override;
    void OnDrawOutlookPageButtonBorder(CDC* dc, CRect& rect, BOOL highlighted, BOOL pressed) override;
    COLORREF GetBarBackgroundColor() const override;
};

// Drawing helpers of the visual managers.
class CDrawingManager
{
public:
    explicit CDrawingManager(CDC& dc)
        : m_dc(dc)
    {
    }
    // From start to finish colour, left to right when horizontal, else top to bottom.
    void FillGradient(CRect rect, COLORREF startColor, COLORREF finishColor, BOOL horizontal = TRUE,
                      int startFlatPercentage = 0, int endFlatPercentage = 0);

private:
    CDC& m_dc;
};

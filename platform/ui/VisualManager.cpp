/*
 * Holds the current visual manager and draws the parts of the bars in two looks, one from system
 * colours and one from fixed colours with gradients. Callers get the manager from GetInstance and
 * call its virtual methods; SetDefaultManager swaps in another class at run time. The gradient
 * look fills through CDrawingManager, which mixes two colours strip by strip.
 */
#include "platform/ui/VisualManager.h"

#include "platform/ui/DC.h"
#include "platform/ui/SysColor.h"

#include <memory>

IMPLEMENT_DYNCREATE(CMFCVisualManager, CObject)
IMPLEMENT_DYNCREATE(CMFCVisualManagerWindows, CMFCVisualManager)
IMPLEMENT_DYNCREATE(CMFCVisualManagerWindows7, CMFCVisualManagerWindows)
IMPLEMENT_DYNCREATE(CMFCVisualManagerOffice2003, CMFCVisualManager)
IMPLEMENT_DYNCREATE(CMFCVisualManagerOffice2007, CMFCVisualManagerOffice2003)

namespace
{

// A static inside a function is built on first use, so the manager can be set from other static
// initialisers whatever their order.
std::unique_ptr<CMFCVisualManager>& Current()
{
    static std::unique_ptr<CMFCVisualManager> manager;
    return manager;
}

// Kept outside the managers, so it can be set before one is installed and outlives its
// replacement.
CMFCVisualManagerOffice2007::Style g_office2007Style = CMFCVisualManagerOffice2007::Office2007_LunaBlue;

// Red sits in the lowest byte: Rgb(21, 66, 139) is 0x8B4215. Each part must be 0 to 255, as
// nothing is masked.
constexpr COLORREF Rgb(int r, int g, int b)
{
    return static_cast<COLORREF>(r | (g << 8) | (b << 16));
}

// Returns a signed int, so Mix can subtract a larger channel from a smaller one.
int Channel(COLORREF colour, int shift)
{
    return static_cast<int>((colour >> shift) & 0xFF);
}

COLORREF Mix(COLORREF from, COLORREF to, int step, int steps)
{
    const auto mix = [&](int shift) {
        // Going from 175 to 227, step 5 of 10 gives 175 + 52 * 5 / 10 = 201. The lower bound of 1
        // prevents a division by zero when a gradient is one pixel long.
        return Channel(from, shift) + (Channel(to, shift) - Channel(from, shift)) * step / std::max(steps, 1);
    };
    return Rgb(mix(0), mix(8), mix(16));
}

} // namespace

CMFCVisualManager::CMFCVisualManager() = default;
CMFCVisualManager::~CMFCVisualManager() = default;

// Creates the plain manager if none was set. The pointer stays owned here and is valid only until
// SetDefaultManager succeeds.
CMFCVisualManager* CMFCVisualManager::GetInstance()
{
    if (Current() == nullptr)
    {
        Current() = std::make_unique<CMFCVisualManager>();
    }
    return Current().get();
}

BOOL CMFCVisualManager::SetDefaultManager(const CRuntimeClass* managerClass)
{
    if (managerClass == nullptr || !managerClass->IsDerivedFrom(RUNTIME_CLASS(CMFCVisualManager)))
    {
        return FALSE;
    }
    CObject* object = managerClass->CreateObject();
    auto* manager = dynamic_cast<CMFCVisualManager*>(object);
    // Covers a class that could not create an object as well as one of the wrong type; deleting
    // null does nothing.
    if (manager == nullptr)
    {
        delete object;
        return FALSE;
    }
    Current().reset(manager);
    return TRUE;
}

void CMFCVisualManager::OnFillOutlookPageButton(CDC* dc, const CRect& rect, BOOL highlighted, BOOL pressed,
                                                COLORREF& textColor)
{
    if (dc == nullptr)
    {
        return;
    }
    // Pressed wins over highlighted when both are set.
    const int face = pressed ? COLOR_3DSHADOW : (highlighted ? COLOR_3DLIGHT : COLOR_BTNFACE);
    dc->FillSolidRect(&rect, GetSysColor(face));
    textColor = GetSysColor(COLOR_BTNTEXT);
}

void CMFCVisualManager::OnDrawOutlookPageButtonBorder(CDC* dc, CRect& rect, BOOL, BOOL pressed)
{
    if (dc == nullptr)
    {
        return;
    }
    // Light at the top left looks raised; when pressed the two colours change places and the
    // button looks sunken.
    dc->Draw3dRect(&rect, GetSysColor(pressed ? COLOR_3DSHADOW : COLOR_3DHILIGHT),
                   GetSysColor(pressed ? COLOR_3DHILIGHT : COLOR_3DSHADOW));
}

COLORREF CMFCVisualManager::GetToolbarButtonTextColor(BOOL disabled) const
{
    return GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
}

COLORREF CMFCVisualManager::GetBarBackgroundColor() const
{
    return GetSysColor(COLOR_BTNFACE);
}

void CMFCVisualManagerOffice2007::SetStyle(Style style)
{
    g_office2007Style = style;
}

CMFCVisualManagerOffice2007::Style CMFCVisualManagerOffice2007::GetStyle()
{
    return g_office2007Style;
}

void CMFCVisualManagerOffice2007::OnFillOutlookPageButton(CDC* dc, const CRect& rect, BOOL highlighted,
                                                          BOOL pressed, COLORREF& textColor)
{
    if (dc == nullptr)
    {
        return;
    }
    const COLORREF light =
        pressed ? Rgb(255, 189, 105) : (highlighted ? Rgb(255, 231, 162) : Rgb(227, 239, 255));
    const COLORREF dark =
        pressed ? Rgb(251, 140, 60) : (highlighted ? Rgb(255, 216, 108) : Rgb(175, 210, 255));
    // The darker colour is the start and so lies at the top.
    CDrawingManager(*dc).FillGradient(rect, dark, light, FALSE);
    textColor = Rgb(21, 66, 139);
}

void CMFCVisualManagerOffice2007::OnDrawOutlookPageButtonBorder(CDC* dc, CRect& rect, BOOL, BOOL)
{
    if (dc == nullptr)
    {
        return;
    }
    dc->Draw3dRect(&rect, Rgb(255, 255, 255), Rgb(101, 147, 207));
}

COLORREF CMFCVisualManagerOffice2007::GetBarBackgroundColor() const
{
    return Rgb(191, 219, 255);
}

void CDrawingManager::FillGradient(CRect rect, COLORREF startColor, COLORREF finishColor, BOOL horizontal,
                                   int, int)
{
    const int length = horizontal ? rect.Width() : rect.Height();
    // An empty or inverted rectangle draws nothing.
    if (length <= 0)
    {
        return;
    }
    for (int step = 0; step < length; ++step)
    {
        // Dividing by length - 1 makes the last strip exactly the finish colour: with a height of
        // 5 the steps run from 0/4 to 4/4.
        const COLORREF colour = Mix(startColor, finishColor, step, length - 1);
        if (horizontal)
        {
            m_dc.FillSolidRect(rect.left + step, rect.top, 1, rect.Height(), colour);
        }
        else
        {
            m_dc.FillSolidRect(rect.left, rect.top + step, rect.Width(), 1, colour);
        }
    }
}

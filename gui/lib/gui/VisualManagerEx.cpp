/*
 * Paints gradients, page buttons and their borders with solid fills, using the global system
 * colours or an optional Office colour table. FillPageButtonOrColour either hands over to
 * FillPageButton or fills with a table colour, and DrawPageButtonBorder takes its edges from the
 * table too. The table pointer is the one shared state: without it GetColor gives 0 and no border
 * is drawn.
 */
#include "gui/lib/gui/VisualManagerEx.h"

#include "platform/ui/GlobalData.h"

namespace lib::gui
{
namespace
{

int Channel(COLORREF colour, int shift)
{
    return static_cast<int>((colour >> shift) & 0xFF);
}

COLORREF Blend(COLORREF from, COLORREF to, int step, int steps)
{
    // Mixes one channel in integers, so the first step gives the from value and the last gives
    // exactly the to value: 0 to 255 over 3 steps gives 0, 127, 255. A single step would divide by
    // zero, hence the separate case.
    const auto mix = [&](int shift)
    {
        const int a = Channel(from, shift);
        const int b = Channel(to, shift);
        return static_cast<COLORREF>(steps <= 1 ? a : a + (b - a) * step / (steps - 1)) << shift;
    };
    return mix(0) | mix(8) | mix(16);
}

} // namespace

void CVisualManagerEx::FillGradient(CDC* dc, const CRect& rect, COLORREF finish, COLORREF start,
                                    BOOL horizontal)
{
    if (dc == nullptr || rect.IsRectEmpty())
    {
        return;
    }
    // From the start colour at the left (or top) to the finish colour.
    const int steps = horizontal ? rect.Width() : rect.Height();
    for (int i = 0; i < steps; ++i)
    {
        const COLORREF colour = Blend(start, finish, i, steps);
        if (horizontal)
        {
            dc->FillSolidRect(rect.left + i, rect.top, 1, rect.Height(), colour);
        }
        else
        {
            dc->FillSolidRect(rect.left, rect.top + i, rect.Width(), 1, colour);
        }
    }
}

void CVisualManagerEx::FillPageButtonOrColour(CDC* dc, const CRect& rect, BOOL themed, BOOL highlighted,
                                              BOOL pressed, COLORREF& textColour)
{
    if (themed)
    {
        FillPageButton(dc, rect, highlighted, pressed, textColour);
        return;
    }
    if (dc != nullptr)
    {
        // The caller's textColour stays as it was on this path.
        dc->FillSolidRect(&rect, GetColor(58));
    }
}

void CVisualManagerEx::FillPageButton(CDC* dc, const CRect& rect, BOOL highlighted, BOOL pressed,
                                      COLORREF& textColour)
{
    if (dc == nullptr)
    {
        return;
    }
    const AFX_GLOBAL_DATA& global = afxGlobalData;
    if (pressed)
    {
        dc->FillSolidRect(&rect, global.clrBtnShadow);
        textColour = global.clrBtnText;
        return;
    }
    dc->FillSolidRect(&rect, highlighted ? global.clrBtnLight : global.clrBtnFace);
    textColour = global.clrBtnText;
}

int CVisualManagerEx::DrawPageButtonBorder(CDC* dc, const CRect& rect, BOOL highlighted, BOOL pressed)
{
    if (dc == nullptr || !IsOfficeLook())
    {
        return 0;
    }
    CRect border = rect;
    // Pressed and highlighted together swap the two colours; with just one of them set, both edges
    // get the same colour.
    const COLORREF light = pressed ? GetColor(1) : GetColor(0);
    const COLORREF dark = highlighted ? GetColor(0) : GetColor(1);
    dc->Draw3dRect(&border, light, dark);
    return 1;
}

COLORREF CVisualManagerEx::GetColor(int id) const
{
    if (m_officeColours == nullptr || id < 0 || id >= kColourIds)
    {
        return 0;
    }
    // Ids 144 and 145 select the same setting.
    const int setting = id <= 144 ? id : id - 1;
    // 155 ids share 154 entries: id 145 reads entry 144 and id 154 reads entry 153, the last.
    return (*m_officeColours)[static_cast<std::size_t>(setting)];
}

} // namespace lib::gui

#pragma once

#include "platform/ui/DC.h"

#include <array>

namespace lib::gui
{

// The colour settings of an Office-look visual manager, in their order.
using CVisualManagerColours = std::array<COLORREF, 154>;

// The drawing and colours of the current visual manager, for one drawing job. The framework of this
// program installs the Windows look, which has no Office colour settings: every colour is black and
// no page-button border is drawn.
class CVisualManagerEx
{
public:
    static constexpr int kColourIds = 155;

    CVisualManagerEx() = default;
    // Over the colour settings of an Office-look manager; null for another kind.
    explicit CVisualManagerEx(const CVisualManagerColours* officeColours)
        : m_officeColours(officeColours)
    {
    }
    virtual ~CVisualManagerEx() = default;

    virtual void FillGradient(CDC* dc, const CRect& rect, COLORREF finish, COLORREF start, BOOL horizontal);
    virtual void FillPageButtonOrColour(CDC* dc, const CRect& rect, BOOL themed, BOOL highlighted,
                                        BOOL pressed, COLORREF& textColour);
    virtual void FillPageButton(CDC* dc, const CRect& rect, BOOL highlighted, BOOL pressed,
                                COLORREF& textColour);
    virtual int DrawPageButtonBorder(CDC* dc, const CRect& rect, BOOL highlighted, BOOL pressed);

    // The colour setting that the id selects; black for an unknown id or a manager of another kind.
    [[nodiscard]] COLORREF GetColor(int id) const;
    [[nodiscard]] bool IsOfficeLook() const { return m_officeColours != nullptr; }

private:
    const CVisualManagerColours* m_officeColours = nullptr;
};

} // namespace lib::gui

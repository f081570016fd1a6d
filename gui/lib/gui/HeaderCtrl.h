#pragma once

#include "gui/lib/gui/ImpHover.h"
#include "gui/lib/gui/MFCHeaderCtrl.h"

#include <vector>

namespace lib::gui
{

// A column header whose columns carry tips: hovering a column sends the parent WM_PAGESET with the
// column and its tip, or (-1, 0) for a column without tip and when the pointer leaves the header.
class CHeaderCtrl : public CImpHover<CMFCHeaderCtrl>
{
public:
    // False when the column does not exist.
    bool SetColumnText(int column, const CString& text);
    [[nodiscard]] int GetHoveredColumn() const { return m_lastColumn; }

    void OnMouseLeave() override;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnHoverAt(CPoint point);

    std::vector<CString> m_texts;
    std::vector<bool> m_hasText;
    int m_lastColumn = -1;
};

} // namespace lib::gui

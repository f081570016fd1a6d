#pragma once

#include "platform/ui/GdiObject.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/SysColor.h"
#include "platform/ui/Wnd.h"

namespace lib::gui
{

// Lengths of a window scaled by the display percentage.
template <class Base>
class CImplDPIAware : public Base
{
public:
    using Base::Base;
};

// The header strip of a dialog: a bitmap or a colour gradient across the top of the dialog, which
// makes the dialog taller and moves its controls down.
class CBannerWnd : public CImplDPIAware<CWnd>
{
public:
    enum class Side
    {
        Top,
        Bottom,
        Left,
        Right
    };

    CBannerWnd();
    ~CBannerWnd() override;

    // Creates the banner in the dialog when needed and lays both out; false for a null dialog or a
    // failed creation.
    [[nodiscard]] bool Attach(CWnd* dialog);
    [[nodiscard]] bool Layout(CWnd* dialog);
    // Turns the bitmap for the banner's side; at the top it stays as it is.
    void RotateBitmap();
    virtual void OffsetSiblings();

    COLORREF m_textColour = 0;
    CImageList m_icon;
    HBITMAP m_bitmap = nullptr;
    bool m_ownsBitmap = false;
    COLORREF m_firstColour;
    COLORREF m_secondColour = RGB(16, 16, 127);
    bool m_ownColours = false;
    int m_size = 60;
    Side m_side = Side::Top;
    CString m_title;
    CString m_subtitle;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint();
    void PaintBackground(CDC& dc, const CRect& client) const;
    void PaintContent(CDC& dc, const CRect& client);

    CWnd* m_dialog = nullptr;
};

} // namespace lib::gui

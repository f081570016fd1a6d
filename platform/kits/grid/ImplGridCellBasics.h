/*
 * Keeps the properties of a grid cell in plain members on top of whatever cell base is passed as
 * the template argument, so that one implementation can serve several bases. The setters store
 * only; nothing here redraws the grid. The font is the exception to plain storage: SetFont keeps a
 * description, and GetFontObject turns it into a GDI font when one is first asked for, or else
 * borrows one from the default cell or the global data.
 */
#pragma once

#include "platform/base/String.h"
#include "platform/kits/grid/GridCellBase.h"
#include "platform/ui/GdiObject.h"
#include "platform/ui/GlobalData.h"

#include <memory>
#include <optional>

namespace lib::mfcgridctrl
{

// Adds the storage of a cell's properties to a cell base.
template <typename TBase>
class CImplGridCellBasics : public TBase
{
public:
    // A null text is stored as an empty one.
    void SetText(LPCTSTR text) override { m_strText = text != nullptr ? text : u""; }
    void SetImage(int image) override { m_nImage = image; }
    void SetData(LPARAM data) override { m_lParam = data; }
    void SetState(DWORD state) override { m_nState = state; }
    void SetFormat(DWORD format) override { m_nFormat = format; }
    void SetTextClr(COLORREF colour) override { m_crFgClr = colour; }
    void SetBackClr(COLORREF colour) override { m_crBkClr = colour; }
    void SetFont(const LOGFONTW* font) override
    {
        // Drops the built font along with its description, so the next GetFontObject builds from
        // the new one; null returns the cell to the fallback font.
        m_font.reset();
        m_logFont.reset();
        if (font != nullptr)
        {
            m_logFont = *font;
        }
    }
    void SetMargin(UINT margin) override { m_nMargin = margin; }
    void SetGrid(CGridCtrl* grid) override { m_pGrid = grid; }

    LPCTSTR GetText() const override { return m_strText.GetString(); }
    int GetImage() const override { return m_nImage; }
    LPARAM GetData() const override { return m_lParam; }
    DWORD GetState() const override { return m_nState; }
    DWORD GetFormat() const override { return m_nFormat; }
    COLORREF GetTextClr() const override { return m_crFgClr; }
    COLORREF GetBackClr() const override { return m_crBkClr; }
    const LOGFONTW* GetFont() const override { return m_logFont ? &*m_logFont : nullptr; }
    CFont* GetFontObject() const override
    {
        if (m_logFont)
        {
            if (!m_font)
            {
                m_font = std::make_unique<CFont>();
                m_font->CreateFontIndirect(&*m_logFont);
            }
            return m_font.get();
        }
        // The comparison with this ends the chain: a default cell without its own font would
        // otherwise call itself forever.
        const CGridCellBase* defaultCell = this->GetDefaultCell();
        if (defaultCell != nullptr && defaultCell != this)
        {
            return defaultCell->GetFontObject();
        }
        return &afxGlobalData.fontRegular;
    }
    UINT GetMargin() const override { return m_nMargin; }
    CGridCtrl* GetGrid() const override { return m_pGrid; }
    CWnd* GetEditWnd() const override { return m_pEditWnd; }
    BOOL IsEditing() const override { return m_bEditing; }

protected:
    CString m_strText;
    LPARAM m_lParam = 0;
    DWORD m_nState = 0;
    DWORD m_nFormat = 0;
    int m_nImage = -1;
    COLORREF m_crFgClr = CLR_DEFAULT;
    COLORREF m_crBkClr = CLR_DEFAULT;
    UINT m_nMargin = 3;
    CGridCtrl* m_pGrid = nullptr;
    BOOL m_bEditing = FALSE;
    CWnd* m_pEditWnd = nullptr;

private:
    std::optional<LOGFONTW> m_logFont;
    // Mutable because the const GetFontObject fills it on first use. The cell owns it, so a
    // pointer handed out earlier dies with the next SetFont.
    mutable std::unique_ptr<CFont> m_font;
};

} // namespace lib::mfcgridctrl

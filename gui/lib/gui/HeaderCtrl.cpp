/*
 * Keeps a tip for each column and reports to the parent which column with a tip the pointer is
 * over. Mouse moves pass through the hover base class first, then reach OnHoverAt, where
 * m_lastColumn stops repeated reports for the same column.
 */
#include "gui/lib/gui/HeaderCtrl.h"

namespace lib::gui
{

bool CHeaderCtrl::SetColumnText(int column, const CString& text)
{
    if (column < 0 || column >= GetItemCount())
    {
        return false;
    }
    const auto index = static_cast<std::size_t>(column);
    if (m_texts.size() <= index)
    {
        // Both vectors grow together: a first tip for column 3 makes four entries, with 0 to 2
        // marked as having none.
        m_texts.resize(index + 1);
        m_hasText.resize(index + 1, false);
    }
    m_texts[index] = text;
    m_hasText[index] = true;
    return true;
}

void CHeaderCtrl::OnMouseLeave()
{
    CImpHover<CMFCHeaderCtrl>::OnMouseLeave();
    m_lastColumn = -1;
    if (CWnd* parent = GetParent())
    {
        parent->SendMessage(WM_PAGESET, static_cast<WPARAM>(-1), 0);
    }
}

void CHeaderCtrl::OnHoverAt(CPoint point)
{
    const int column = HitTest(point);
    if (column < 0)
    {
        // Nothing is sent here, but a return to the same column is reported again.
        m_lastColumn = -1;
        return;
    }
    if (column == m_lastColumn)
    {
        return;
    }
    CWnd* parent = GetParent();
    const auto index = static_cast<std::size_t>(column);
    if (index < m_hasText.size() && m_hasText[index])
    {
        m_lastColumn = column;
        if (parent != nullptr)
        {
            parent->SendMessage(WM_PAGESET, static_cast<WPARAM>(column),
                                reinterpret_cast<LPARAM>(m_texts[index].GetString()));
        }
        return;
    }
    m_lastColumn = -1;
    if (parent != nullptr)
    {
        parent->SendMessage(WM_PAGESET, static_cast<WPARAM>(-1), 0);
    }
}

LRESULT CHeaderCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CImpHover<CMFCHeaderCtrl>::WindowProc(message, wParam, lParam);
    if (message == WM_MOUSEMOVE)
    {
        // The casts to short keep negative coordinates: 0xFFFF becomes -1, not 65535.
        OnHoverAt(CPoint(static_cast<short>(LOWORD(static_cast<DWORD>(lParam))),
                         static_cast<short>(HIWORD(static_cast<DWORD>(lParam)))));
    }
    return result;
}

} // namespace lib::gui

#pragma once

#include "platform/ui/Wnd.h"

#include <vector>

namespace lib::gui
{

// Header item formats and fields.
constexpr int HDF_LEFT = 0x0000;
constexpr int HDF_RIGHT = 0x0001;
constexpr int HDF_CENTER = 0x0002;
constexpr int HDF_JUSTIFYMASK = 0x0003;
constexpr int HDF_STRING = 0x4000;
constexpr UINT HDI_WIDTH = 0x0001;
constexpr UINT HDI_TEXT = 0x0002;
constexpr UINT HDI_FORMAT = 0x0004;

struct HDITEMW
{
    UINT mask = 0;
    int cxy = 0;
    CString text;
    int fmt = HDF_LEFT;
};

struct NMHEADERW
{
    NMHDR hdr;
    int iItem = -1;
    int iButton = 0;
    HDITEMW* pitem = nullptr;
};

// A column header drawn by this library: items with a width, a format and a caption; dragging a
// divider asks the parent with HDN_ITEMCHANGINGW (non-zero refuses) and reports HDN_ITEMCHANGEDW.
class CMFCHeaderCtrl : public CWnd
{
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // The index of the new item, or -1.
    int InsertItem(int index, const HDITEMW* item);
    [[nodiscard]] BOOL GetItem(int index, HDITEMW* item) const;
    // Changes the item as a user change would: the parent is asked first and told afterwards.
    BOOL SetItem(int index, const HDITEMW* item);
    [[nodiscard]] int GetItemCount() const { return static_cast<int>(m_items.size()); }
    // The item under a point of the client area, or -1.
    [[nodiscard]] int HitTest(CPoint point) const;
    BOOL GetItemRect(int index, LPRECT rect) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Paint();
    [[nodiscard]] int DividerAt(CPoint point) const;
    bool ChangeItem(int index, const HDITEMW& item);

    std::vector<HDITEMW> m_items;
    int m_tracking = -1;
};

} // namespace lib::gui

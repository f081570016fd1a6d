#pragma once

#include "platform/ui/Wnd.h"

constexpr UINT HDI_WIDTH = 0x0001;
constexpr UINT HDI_TEXT = 0x0002;
constexpr UINT HDI_FORMAT = 0x0004;
constexpr UINT HDI_LPARAM = 0x0008;
constexpr int HDF_LEFT = 0x0000;
constexpr int HDF_RIGHT = 0x0001;
constexpr int HDF_CENTER = 0x0002;
constexpr int HDF_JUSTIFYMASK = 0x0003;
constexpr UINT HHT_NOWHERE = 0x0001;
constexpr UINT HHT_ONHEADER = 0x0002;
constexpr UINT HHT_ONDIVIDER = 0x0004;

struct HDITEMW
{
    UINT mask = 0;
    int cxy = 0;
    LPTSTR pszText = nullptr;
    void* hbm = nullptr;
    int cchTextMax = 0;
    int fmt = 0;
    LPARAM lParam = 0;
};
using HDITEM = HDITEMW;
using LPHDITEM = HDITEMW*;

struct NMHEADERW
{
    NMHDR hdr;
    int iItem = 0;
    int iButton = 0;
    HDITEMW* pitem = nullptr;
};
using NMHEADER = NMHEADERW;
using LPNMHEADER = NMHEADERW*;

struct HDHITTESTINFO
{
    POINT pt;
    UINT flags = 0;
    int iItem = -1;
};

// The column headings of a list, or a heading row of its own ("SysHeader32"). Width changes by the user
// reach the parent as HDN_ITEMCHANGING / HDN_ITEMCHANGED, clicks as HDN_ITEMCLICK.
class CHeaderCtrl : public CWnd
{
    DECLARE_DYNAMIC(CHeaderCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int GetItemCount() const;
    int InsertItem(int position, HDITEM* item);
    BOOL DeleteItem(int position);
    BOOL GetItem(int position, HDITEM* item) const;
    BOOL SetItem(int position, HDITEM* item);
    BOOL GetItemRect(int position, LPRECT rect) const;
    int HitTest(HDHITTESTINFO* info) const;
};

namespace platform::ui
{
struct CWindowClass;
const CWindowClass& HeaderWindowClass();
// Makes a list's own heading row a header control.
void AdoptHeader(QWidget* header);
} // namespace platform::ui

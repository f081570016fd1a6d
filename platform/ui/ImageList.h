#pragma once

#include "platform/base/Types.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/GdiTypes.h"
#include "platform/ui/Geometry.h"

#include <QIcon>
#include <QImage>

#include <memory>
#include <optional>
#include <vector>

class CDC;
class CWnd;
class QWidget;

namespace platform::ui
{

// The images of a list: cells of one size, 32-bit with their transparency.
struct CImageListData
{
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
    COLORREF bkColour = CLR_NONE;
    std::vector<QImage> images;
};

} // namespace platform::ui

using HIMAGELIST = platform::ui::CImageListData*;

BOOL ImageList_Draw(HIMAGELIST list, int index, CDC* dc, int x, int y, UINT style);

class CImageList
{
public:
    CImageList() = default;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;
    ~CImageList();

    HIMAGELIST m_hImageList = nullptr;
    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }

    // Cells of cx by cy; the counts are accepted and not needed.
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
    // The bitmap resource cut into cells cx wide, with the mask colour transparent.
    BOOL Create(UINT bitmapId, int cx, int grow, COLORREF mask);
    BOOL DeleteImageList();

    // Each adds the cells of the bitmap (its width divided by the cell width) and
    // returns the index of the first, or -1. The mask colour becomes transparent.
    int Add(CBitmap* bitmap, COLORREF mask);
    int Add(CBitmap* bitmap, CBitmap* mask);
    int Add(HICON icon);
    int Add(const QImage& image);
    BOOL Remove(int index);
    BOOL Replace(int index, CBitmap* bitmap, CBitmap* mask);

    int GetImageCount() const;
    BOOL GetIconSize(int* cx, int* cy) const;
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const;

    // ILD_NORMAL draws on the background colour unless it is CLR_NONE; ILD_TRANSPARENT
    // leaves the background; ILD_FOCUS and ILD_SELECTED blend with the highlight colour.
    BOOL Draw(CDC* dc, int index, POINT point, UINT style);
    HICON ExtractIcon(int index) const;

    // For widgets: the cell image, or a null image outside the list.
    QImage GetImage(int index) const;
    QIcon GetIcon(int index) const;

    // The drag image: image index of this list with its hot spot (from the image's top-left corner),
    // shown with the hot spot at a point of the lock window's client area (of the screen without one).
    BOOL BeginDrag(int index, CPoint hotSpot);
    static BOOL DragEnter(CWnd* lockWindow, CPoint point);
    static BOOL DragMove(CPoint point);
    // Where the drag image's top-left corner is on the screen; FALSE while none shows.
    static BOOL GetDragImagePosition(CPoint& topLeft);
    static BOOL DragLeave(CWnd* lockWindow);
    static BOOL DragShowNolock(BOOL show);
    static void EndDrag();

private:
    int AddCells(const QImage& strip, const QImage* mask, std::optional<QRgb> maskColour);
};

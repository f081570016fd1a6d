/*
 * Keeps images as 32-bit cells of one size, cuts bitmaps into such cells, draws them with an
 * optional background and highlight tint, and carries one of them about as a drag image. A
 * CImageList owns its data from Create until DeleteImageList; without it the methods fail or
 * return empty values. Bitmaps pass through AddCells, while icons and single images become one
 * cell each. The drag state belongs to the program, not to a list: BeginDrag stores the image,
 * DragEnter makes the window that the moving and hiding calls need, and EndDrag discards both.
 */
#include "platform/ui/ImageList.h"

#include "platform/ui/DC.h"
#include "platform/ui/Resources.h"
#include "platform/ui/SysColor.h"
#include "platform/ui/Wnd.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPixmap>
#include <QPointer>

#include <optional>

namespace
{

// Moves each colour channel the given percentage of the way to the colour and keeps alpha, so the
// shape of the image stays. At 25 percent, a red of 100 going to 200 becomes 125, and 200 going to
// 100 becomes 175.
QImage Blend(const QImage& image, COLORREF colour, int percent)
{
    QImage out = image.convertToFormat(QImage::Format_ARGB32);
    // The conversion may return shared pixels if the format already matches; a private copy keeps
    // the tint out of the list's own cell.
    out.detach();
    const int r = GetRValue(colour);
    const int g = GetGValue(colour);
    const int b = GetBValue(colour);
    for (int y = 0; y < out.height(); ++y)
    {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
        {
            const QRgb p = row[x];
            row[x] =
                qRgba(qRed(p) + (r - qRed(p)) * percent / 100, qGreen(p) + (g - qGreen(p)) * percent / 100,
                      qBlue(p) + (b - qBlue(p)) * percent / 100, qAlpha(p));
        }
    }
    return out;
}

// Reads the rows as QRgb, so the image must have 32 bits per pixel. An image without pixels counts
// as transparent.
bool AllTransparent(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
    {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) != 0)
                return false;
    }
    return true;
}

// The one drag image of the program, as in the system's image lists.
struct DragState
{
    // Not null from BeginDrag to EndDrag; DragEnter takes this as the sign that a drag is running.
    QImage image;
    QPoint hotSpot;
    // The window whose client coordinates DragEnter and DragMove take; none: the screen's.
    QPointer<QWidget> lock;
    // A top-level widget, deleted by EndDrag or with the application.
    QPointer<QLabel> window;
    // Kept apart from the existence of the window, because DragLeave hides the window without
    // deleting it.
    bool shown = false;
};

DragState& Drag()
{
    static DragState state;
    return state;
}

void MoveDragWindow(CPoint point)
{
    DragState& drag = Drag();
    if (!drag.window)
        return;
    const QPoint at(point.x, point.y);
    // With a lock window whose client area starts at (200, 100) on the screen, the point (30, 40)
    // and the hot spot (8, 8) put the corner at (222, 132). If the lock window has been destroyed,
    // its pointer reads null and the point counts as a screen position.
    drag.window->move((drag.lock ? drag.lock->mapToGlobal(at) : at) - drag.hotSpot);
}

} // namespace

BOOL ImageList_Draw(HIMAGELIST list, int index, CDC* dc, int x, int y, UINT style)
{
    if (!list || !dc || index < 0 || index >= static_cast<int>(list->images.size()))
        return FALSE;
    QImage image = list->images[static_cast<std::size_t>(index)];
    // ILD_BLEND50 is tested first and wins if both blend bits are set.
    if (style & ILD_BLEND50)
        image = Blend(image, GetSysColor(COLOR_HIGHLIGHT), 50);
    else if (style & ILD_BLEND25)
        image = Blend(image, GetSysColor(COLOR_HIGHLIGHT), 25);
    // The background has to be filled before the icon is drawn, so that it shows through the
    // transparent pixels.
    if (!(style & ILD_TRANSPARENT) && list->bkColour != CLR_NONE)
    {
        dc->FillSolidRect(CRect(x, y, x + list->cx, y + list->cy), list->bkColour);
    }
    platform::ui::CIconHandle icon(image);
    return dc->DrawIcon(x, y, &icon);
}

CImageList::~CImageList()
{
    DeleteImageList();
}

// The size is checked before the old data goes, so a refused call leaves an existing list as it
// was. The new list has no background colour until SetBkColor.
BOOL CImageList::Create(int cx, int cy, UINT flags, int, int)
{
    if (cx <= 0 || cy <= 0 || cx > CImage32::kMaxSide || cy > CImage32::kMaxSide)
        return FALSE;
    DeleteImageList();
    m_hImageList = new platform::ui::CImageListData{cx, cy, flags, CLR_NONE, {}};
    return TRUE;
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF mask)
{
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(bitmapId))
        return FALSE;
    BITMAP info;
    bitmap.GetBitmap(&info);
    // The bitmap is one row of cells, so its height is the cell height: 64 by 16 with cx 16 gives
    // four cells. ILC_MASK is needed for Add to heed the mask colour.
    if (!Create(cx, info.bmHeight, ILC_COLOR32 | ILC_MASK, 0, grow))
        return FALSE;
    return Add(&bitmap, mask) >= 0;
}

// Handles obtained through GetSafeHandle or the conversion operator point to this same object and
// must not be used afterwards.
BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    delete m_hImageList;
    m_hImageList = nullptr;
    return TRUE;
}

int CImageList::AddCells(const QImage& strip, const QImage* mask, std::optional<QRgb> maskColour)
{
    if (!m_hImageList || strip.isNull())
        return -1;
    const int cx = m_hImageList->cx;
    const int cy = m_hImageList->cy;
    // Whole cells only: a strip 70 wide with cells of 16 gives 4, and the last 6 columns of pixels
    // are dropped. A strip narrower than one cell fails.
    const int count = strip.width() / cx;
    if (count < 1)
        return -1;
    // A bitmap drawn by GDI rules may carry no alpha at all: then it is opaque.
    const bool opaque = AllTransparent(strip);
    const int first = static_cast<int>(m_hImageList->images.size());
    for (int i = 0; i < count; ++i)
    {
        QImage cell(cx, cy, QImage::Format_ARGB32);
        // Where the strip is lower than the cell, the rows below it are not written and stay
        // transparent.
        cell.fill(0u);
        for (int y = 0; y < std::min(cy, strip.height()); ++y)
        {
            auto* row = reinterpret_cast<QRgb*>(cell.scanLine(y));
            const auto* source = reinterpret_cast<const QRgb*>(strip.constScanLine(y)) + i * cx;
            const QRgb* maskRow =
                mask && y < mask->height() ? reinterpret_cast<const QRgb*>(mask->constScanLine(y)) : nullptr;
            for (int x = 0; x < cx; ++x)
            {
                // Decided for the strip as a whole: an empty cell stays transparent as long as
                // some other cell has alpha. The colour comparisons below leave the alpha byte
                // out.
                QRgb p = opaque ? (source[x] | 0xFF000000u) : source[x];
                if (maskColour && (p & 0xFFFFFFu) == *maskColour)
                    p = 0;
                // A mask bitmap: white marks the transparent pixels.
                if (maskRow && i * cx + x < mask->width() && (maskRow[i * cx + x] & 0xFFFFFFu) == 0xFFFFFFu)
                    p = 0;
                row[x] = p;
            }
        }
        m_hImageList->images.push_back(std::move(cell));
    }
    return first;
}

int CImageList::Add(CBitmap* bitmap, COLORREF mask)
{
    const QImage* image = bitmap ? platform::ui::GetBitmapImage(*bitmap) : nullptr;
    if (!image)
        return -1;
    std::optional<QRgb> key;
    // COLORREF has red in its lowest byte and QRgb has blue there, so the key is rebuilt by
    // channel. qRgb sets alpha to 255, which is cut off because AddCells compares 24 bits.
    if (m_hImageList && (m_hImageList->flags & ILC_MASK) && mask != CLR_NONE)
        key = qRgb(GetRValue(mask), GetGValue(mask), GetBValue(mask)) & 0xFFFFFFu;
    return AddCells(*image, nullptr, key);
}

int CImageList::Add(CBitmap* bitmap, CBitmap* mask)
{
    const QImage* image = bitmap ? platform::ui::GetBitmapImage(*bitmap) : nullptr;
    const QImage* maskImage = mask ? platform::ui::GetBitmapImage(*mask) : nullptr;
    if (!image)
        return -1;
    return AddCells(*image, maskImage, std::nullopt);
}

int CImageList::Add(HICON icon)
{
    return icon ? Add(icon->m_image) : -1;
}

// Always adds one cell: an image of another size is scaled, not cut, and may lose its proportions.
// The fast scaling picks existing pixels, so no blended colours arise at transparent edges.
int CImageList::Add(const QImage& image)
{
    if (!m_hImageList || image.isNull())
        return -1;
    QImage cell = image.convertToFormat(QImage::Format_ARGB32);
    if (cell.size() != QSize(m_hImageList->cx, m_hImageList->cy))
        cell = cell.scaled(m_hImageList->cx, m_hImageList->cy, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    m_hImageList->images.push_back(std::move(cell));
    return static_cast<int>(m_hImageList->images.size()) - 1;
}

// -1 empties the list but keeps it usable. Removing a single image moves the later ones down by
// one index.
BOOL CImageList::Remove(int index)
{
    if (!m_hImageList)
        return FALSE;
    if (index == -1)
    {
        m_hImageList->images.clear();
        return TRUE;
    }
    if (index < 0 || index >= GetImageCount())
        return FALSE;
    m_hImageList->images.erase(m_hImageList->images.begin() + index);
    return TRUE;
}

BOOL CImageList::Replace(int index, CBitmap* bitmap, CBitmap* mask)
{
    if (!m_hImageList || index < 0 || index >= GetImageCount())
        return FALSE;
    // The new cells are first appended, then the first of them is copied into place and the tail
    // cut off. With 5 images and index 2, added is 5, image 5 goes to 2 and the size returns to 5.
    // If Add fails, nothing has changed.
    const int added = Add(bitmap, mask);
    if (added < 0)
        return FALSE;
    auto& images = m_hImageList->images;
    images[static_cast<std::size_t>(index)] = images[static_cast<std::size_t>(added)];
    images.resize(static_cast<std::size_t>(added));
    return TRUE;
}

int CImageList::GetImageCount() const
{
    return m_hImageList ? static_cast<int>(m_hImageList->images.size()) : 0;
}

BOOL CImageList::GetIconSize(int* cx, int* cy) const
{
    if (!m_hImageList || !cx || !cy)
        return FALSE;
    *cx = m_hImageList->cx;
    *cy = m_hImageList->cy;
    return TRUE;
}

COLORREF CImageList::SetBkColor(COLORREF colour)
{
    if (!m_hImageList)
        return CLR_NONE;
    const COLORREF old = m_hImageList->bkColour;
    m_hImageList->bkColour = colour;
    return old;
}

COLORREF CImageList::GetBkColor() const
{
    return m_hImageList ? m_hImageList->bkColour : CLR_NONE;
}

BOOL CImageList::Draw(CDC* dc, int index, POINT point, UINT style)
{
    return ImageList_Draw(m_hImageList, index, dc, point.x, point.y, style);
}

HICON CImageList::ExtractIcon(int index) const
{
    const QImage image = GetImage(index);
    return image.isNull() ? nullptr : CreateIconFromImage(image);
}

// The result shares its pixels with the cell until one of them is written to, so a caller can
// alter it without changing the list.
QImage CImageList::GetImage(int index) const
{
    if (!m_hImageList || index < 0 || index >= GetImageCount())
        return {};
    return m_hImageList->images[static_cast<std::size_t>(index)];
}

QIcon CImageList::GetIcon(int index) const
{
    const QImage image = GetImage(index);
    return image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image));
}

BOOL CImageList::BeginDrag(int index, CPoint hotSpot)
{
    const QImage image = GetImage(index);
    if (image.isNull())
        return FALSE;
    // Comes after the image check, so a bad index leaves a running drag alone. The old window must
    // go, because DragEnter sets the picture only when it makes a new one.
    EndDrag();
    Drag().image = image;
    Drag().hotSpot = QPoint(hotSpot.x, hotSpot.y);
    return TRUE;
}

BOOL CImageList::DragEnter(CWnd* lockWindow, CPoint point)
{
    DragState& drag = Drag();
    if (drag.image.isNull())
        return FALSE;
    drag.lock = lockWindow != nullptr ? lockWindow->GetSafeHwnd() : nullptr;
    if (!drag.window)
    {
        drag.window = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
        drag.window->setObjectName(QStringLiteral("dragImage"));
        // The label is the context of the connection, so the connection ends with it if EndDrag
        // deletes it first.
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QObject::destroyed, drag.window.data(),
                             [] { delete Drag().window.data(); });
        // The window lies under the cursor; mouse events must pass through it to reach the window
        // below.
        drag.window->setAttribute(Qt::WA_TransparentForMouseEvents);
        drag.window->setAttribute(Qt::WA_TranslucentBackground);
        drag.window->setPixmap(QPixmap::fromImage(drag.image));
        drag.window->resize(drag.image.size());
    }
    // Moved before it is shown, so it does not appear for a moment at its former place.
    MoveDragWindow(point);
    drag.window->show();
    drag.shown = true;
    return TRUE;
}

// Also works while the image is hidden, so it reappears at the latest point.
BOOL CImageList::DragMove(CPoint point)
{
    if (!Drag().window)
        return FALSE;
    MoveDragWindow(point);
    return TRUE;
}

BOOL CImageList::GetDragImagePosition(CPoint& topLeft)
{
    const DragState& drag = Drag();
    if (!drag.window || !drag.shown)
        return FALSE;
    topLeft = CPoint(drag.window->x(), drag.window->y());
    return TRUE;
}

// Hides the window but keeps it and the image, so the next DragEnter can show it again without a
// new BeginDrag.
BOOL CImageList::DragLeave(CWnd*)
{
    DragState& drag = Drag();
    if (!drag.window)
        return FALSE;
    drag.window->hide();
    drag.shown = false;
    return TRUE;
}

BOOL CImageList::DragShowNolock(BOOL show)
{
    DragState& drag = Drag();
    if (!drag.window)
        return FALSE;
    drag.window->setVisible(show != FALSE);
    drag.shown = show != FALSE;
    return TRUE;
}

// Can be called with no drag running, since deleting null does nothing. The window pointer clears
// itself on deletion; the hot spot stays until BeginDrag overwrites it.
void CImageList::EndDrag()
{
    DragState& drag = Drag();
    delete drag.window.data();
    drag.image = QImage();
    drag.lock = nullptr;
    drag.shown = false;
}

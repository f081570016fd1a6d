#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/GdiObject.h"
#include "platform/ui/GdiTypes.h"
#include "platform/ui/Geometry.h"

#include <memory>

class QPainter;
class QPaintDevice;

class CDC;
using HDC = CDC*;

// The handle forms of the calls the drawing surface makes on a device context.
// DeleteDC frees a device context that CreateCompatibleDC(HDC) made.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);

struct DOCINFOW
{
    int cbSize = sizeof(DOCINFOW);
    const char16_t* lpszDocName = nullptr;
    const char16_t* lpszOutput = nullptr;
    const char16_t* lpszDatatype = nullptr;
    DWORD fwType = 0;
};
using DOCINFO = DOCINFOW;

// A device context over a QPainter. It draws by GDI's rules: integer logical
// coordinates through the mapping mode, pen end points excluded, rectangles
// exclusive at right and bottom, no antialiasing of lines and fills. Coordinates
// of the painter are its device units; the painter's state belongs to the device
// context while it draws.
//
// Kinds: over a painter another owner holds (window painting); a memory device
// context (CreateCompatibleDC) drawing into the bitmap selected into it; over a
// paint device (printer, PDF writer, image) with its own painter. A printer or PDF
// device starts its painter at StartDoc, or at the first drawing.
class CDC
{
public:
    CDC();
    explicit CDC(QPainter* painter);
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;
    virtual ~CDC();

    // Equal to this while the device context has a device, else null.
    HDC m_hDC = nullptr;

    HDC GetSafeHdc() const { return m_hDC; }
    static CDC* FromHandle(HDC dc) { return dc; }

    BOOL CreateCompatibleDC(CDC* dc);
    // printing: the painter draws on a printer (print preview hands one out); its
    // pages then follow StartPage and EndPage, its document stays the painter owner's.
    BOOL AttachPainter(QPainter* painter, bool printing = false);
    // printing: the device is a printer or PDF (IsPrinting, paged).
    BOOL AttachDevice(QPaintDevice* device, bool printing);
    BOOL DeleteDC();
    BOOL IsPrinting() const;
    // The painter drawing now (null for a memory DC without bitmap or a paged device before its document).
    QPainter* GetPainter() const;
    QPaintDevice* GetDevice() const;

    // Documents of a printer or PDF device; results above 0 mean success.
    int StartDoc(const DOCINFOW* info);
    int StartDoc(const char16_t* docName);
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();

    // Objects.
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    int SelectObject(CRgn* region);
    CGdiObject* SelectObject(CGdiObject* object);
    HGDIOBJ SelectObject(HGDIOBJ object);
    CGdiObject* SelectStockObject(int index);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;
    HGDIOBJ GetCurrentObject(UINT type) const;

    // State. SaveDC returns the saved state's number (0 on failure); RestoreDC
    // takes it, or a negative count back from the newest.
    int SaveDC();
    BOOL RestoreDC(int savedDC);
    COLORREF SetTextColor(COLORREF colour);
    COLORREF GetTextColor() const;
    COLORREF SetBkColor(COLORREF colour);
    COLORREF GetBkColor() const;
    int SetBkMode(int mode);
    int GetBkMode() const;
    int SetROP2(int mode);
    int GetROP2() const;
    UINT SetTextAlign(UINT flags);
    UINT GetTextAlign() const;
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const;
    int SetStretchBltMode(int mode);
    int GetStretchBltMode() const;
    int SetGraphicsMode(int mode);
    int GetGraphicsMode() const;

    // Mapping.
    int SetMapMode(int mode);
    int GetMapMode() const;
    CPoint SetWindowOrg(int x, int y);
    CPoint SetWindowOrg(POINT point) { return SetWindowOrg(point.x, point.y); }
    CPoint OffsetWindowOrg(int dx, int dy);
    CPoint GetWindowOrg() const;
    CSize SetWindowExt(int cx, int cy);
    CSize SetWindowExt(SIZE size) { return SetWindowExt(size.cx, size.cy); }
    CSize GetWindowExt() const;
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT point) { return SetViewportOrg(point.x, point.y); }
    CPoint OffsetViewportOrg(int dx, int dy);
    CPoint GetViewportOrg() const;
    CSize SetViewportExt(int cx, int cy);
    CSize SetViewportExt(SIZE size) { return SetViewportExt(size.cx, size.cy); }
    CSize GetViewportExt() const;
    void LPtoDP(LPPOINT points, int count = 1) const;
    void LPtoDP(LPRECT rect) const;
    void LPtoDP(LPSIZE size) const;
    void DPtoLP(LPPOINT points, int count = 1) const;
    void DPtoLP(LPRECT rect) const;
    void DPtoLP(LPSIZE size) const;

    int GetDeviceCaps(int index) const;

    // Clipping; regions are in device units, rectangles in logical units.
    int SelectClipRgn(CRgn* region);
    int SelectClipRgn(CRgn* region, int mode);
    int IntersectClipRect(int left, int top, int right, int bottom);
    int IntersectClipRect(LPCRECT rect)
    {
        return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom);
    }
    int ExcludeClipRect(int left, int top, int right, int bottom);
    int ExcludeClipRect(LPCRECT rect)
    {
        return ExcludeClipRect(rect->left, rect->top, rect->right, rect->bottom);
    }
    int GetClipBox(LPRECT rect) const;
    BOOL PtVisible(int x, int y) const;
    BOOL RectVisible(LPCRECT rect) const;

    // Lines.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
    CPoint GetCurrentPosition() const;
    BOOL Polyline(const POINT* points, int count);
    BOOL PolyBezier(const POINT* points, int count);

    // Shapes, drawn with the pen and filled with the brush.
    BOOL Rectangle(int left, int top, int right, int bottom);
    BOOL Rectangle(LPCRECT rect) { return Rectangle(rect->left, rect->top, rect->right, rect->bottom); }
    BOOL Ellipse(int left, int top, int right, int bottom);
    BOOL Ellipse(LPCRECT rect) { return Ellipse(rect->left, rect->top, rect->right, rect->bottom); }
    BOOL Polygon(const POINT* points, int count);

    // Fills. FillSolidRect leaves the background colour set to its colour.
    void FillRect(LPCRECT rect, CBrush* brush);
    void FillSolidRect(LPCRECT rect, COLORREF colour);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF colour);
    void FrameRect(LPCRECT rect, CBrush* brush);
    void InvertRect(LPCRECT rect);
    void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight);
    void DrawFocusRect(LPCRECT rect);
    BOOL DrawEdge(LPRECT rect, UINT edge, UINT flags);
    COLORREF SetPixel(int x, int y, COLORREF colour);
    COLORREF GetPixel(int x, int y) const;

    // Paths: between BeginPath and EndPath the line and shape calls add to the path.
    BOOL BeginPath();
    BOOL EndPath();
    BOOL AbortPath();
    BOOL CloseFigure();
    BOOL FillPath();
    BOOL StrokePath();
    BOOL StrokeAndFillPath();

    // Text. '&' is never taken as a prefix.
    BOOL TextOut(int x, int y, const CString& text)
    {
        return TextOut(x, y, text.GetString(), text.GetLength());
    }
    BOOL TextOut(int x, int y, const char16_t* text, int count);
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text)
    {
        return ExtTextOut(x, y, options, rect, text.GetString(), text.GetLength());
    }
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const char16_t* text, int count);
    // Returns the height of the text in logical units (from the rectangle's top
    // to the text's bottom with DT_VCENTER or DT_BOTTOM); DT_CALCRECT only measures.
    int DrawText(const CString& text, LPRECT rect, UINT format)
    {
        return DrawText(text.GetString(), text.GetLength(), rect, format);
    }
    // count -1: up to the terminating zero.
    int DrawText(const char16_t* text, int count, LPRECT rect, UINT format);
    CSize GetTextExtent(const CString& text) const
    {
        return GetTextExtent(text.GetString(), text.GetLength());
    }
    CSize GetTextExtent(const char16_t* text, int count) const;
    CSize GetOutputTextExtent(const CString& text) const { return GetTextExtent(text); }
    BOOL GetTextMetrics(LPTEXTMETRIC metrics) const;

    // Bitmaps. The source must be a memory device context with a bitmap.
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                    int sourceWidth, int sourceHeight, DWORD rop);
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    // The source's alpha is taken as straight (not premultiplied) alpha.
    BOOL AlphaBlend(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                    int sourceWidth, int sourceHeight, BLENDFUNCTION blend);
    BOOL TransparentBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                        int sourceWidth, int sourceHeight, UINT transparentColour);
    BOOL GradientFill(const TRIVERTEX* vertices, ULONG vertexCount, const void* mesh, ULONG meshCount,
                      ULONG mode);
    BOOL DrawIcon(int x, int y, HICON icon);
    BOOL DrawIcon(POINT point, HICON icon) { return DrawIcon(point.x, point.y, icon); }
    // cx, cy 0: the icon's own size.
    BOOL DrawIconEx(int x, int y, HICON icon, int cx, int cy);

    struct Impl;

protected:
    std::unique_ptr<Impl> m_impl;

private:
    friend HDC CreateCompatibleDC(HDC dc);
    friend BOOL DeleteDC(HDC dc);
};

// Double buffering: drawing goes into a memory bitmap of the rectangle (device
// units of the target), copied to the target when the object goes.
class CMemDC
{
public:
    CMemDC(CDC& target, const CRect& rect);
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;
    ~CMemDC();

    CDC& GetDC() { return m_isMemDC ? m_memDC : m_target; }
    bool IsMemDC() const { return m_isMemDC; }

private:
    CDC& m_target;
    CDC m_memDC;
    CBitmap m_bitmap;
    CBitmap* m_oldBitmap = nullptr;
    CRect m_rect;
    bool m_isMemDC = false;
};

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
int SelectClipRgn(HDC dc, HRGN region);
int GetDeviceCaps(HDC dc, int index);

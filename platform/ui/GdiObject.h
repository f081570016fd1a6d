#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"
#include "platform/ui/GdiTypes.h"

#include <QColor>
#include <QImage>
#include <QRegion>

#include <cstdint>
#include <memory>

class CDC;
class CGdiObject;

namespace platform::ui
{

// The object behind a GDI handle. It holds the GDI description only; Qt objects
// are made from it when it is drawn with. A handle lives until DeleteObject, or,
// when it is still selected into a device context then, until its last selection
// ends (so a painter never draws into a freed bitmap).
class CGdiHandle
{
public:
    CGdiHandle(DWORD type, bool stock);
    CGdiHandle(const CGdiHandle&) = delete;
    CGdiHandle& operator=(const CGdiHandle&) = delete;
    virtual ~CGdiHandle();

    DWORD Type() const { return m_type; }
    // Unique for the run, unlike the address: drawing caches key on it.
    std::uint64_t Serial() const { return m_serial; }
    bool IsStock() const { return m_stock; }
    bool IsSelected() const { return m_selections > 0; }
    // Deleted already and held by one selection only: it goes when that ends.
    bool EndsWithLastSelection() const { return m_deletePending && m_selections == 1; }

    void AddSelection() { ++m_selections; }
    void ReleaseSelection();
    // Deletes now, or marks the handle for deletion at its last release.
    void RequestDelete();

    // The wrapper object that owns the handle, if any, and the temporary one
    // that FromHandle made.
    CGdiObject* m_owner = nullptr;
    std::unique_ptr<CGdiObject> m_temporary;

private:
    DWORD m_type;
    bool m_stock;
    bool m_deletePending = false;
    int m_selections = 0;
    std::uint64_t m_serial;
};

class CPenHandle : public CGdiHandle
{
public:
    CPenHandle(int style, int width, COLORREF colour, bool stock = false);
    // Full style word: PS_GEOMETRIC, end caps and joins included.
    int m_style;
    int m_width;
    COLORREF m_colour;
};

class CBrushHandle : public CGdiHandle
{
public:
    CBrushHandle(const LOGBRUSH& brush, bool stock = false);
    LOGBRUSH m_brush;
};

class CFontHandle : public CGdiHandle
{
public:
    CFontHandle(const LOGFONTW& font, bool stock = false);
    LOGFONTW m_font;
};

class CRgnHandle : public CGdiHandle
{
public:
    explicit CRgnHandle(const QRegion& region);
    QRegion m_region;
};

// A bitmap is a 32-bit QImage (Format_ARGB32: B,G,R,A bytes in memory), top-down.
class CBitmapHandle : public CGdiHandle
{
public:
    explicit CBitmapHandle(QImage image);
    QImage m_image;
    // The memory device context it is selected into; a bitmap is selected into one at most.
    CDC* m_dc = nullptr;
};

// A counted selection of a handle, held by a device context and its saved states.
class CSelection
{
public:
    CSelection() = default;
    explicit CSelection(CGdiHandle* handle)
        : m_handle(handle)
    {
        if (m_handle)
            m_handle->AddSelection();
    }
    CSelection(const CSelection& other)
        : CSelection(other.m_handle)
    {
    }
    CSelection& operator=(const CSelection& other)
    {
        CSelection copy(other);
        std::swap(m_handle, copy.m_handle);
        return *this;
    }
    ~CSelection()
    {
        if (m_handle)
            m_handle->ReleaseSelection();
    }
    CGdiHandle* Get() const { return m_handle; }

private:
    CGdiHandle* m_handle = nullptr;
};

QColor ToQColor(COLORREF colour);
COLORREF FromQColor(const QColor& colour);

// The installed font that stands for a Windows face name ("Arial" -> Liberation Sans ...).
QString ResolveFaceName(const char16_t* faceName);

} // namespace platform::ui

using HGDIOBJ = platform::ui::CGdiHandle*;
using HPEN = platform::ui::CPenHandle*;
using HBRUSH = platform::ui::CBrushHandle*;
using HFONT = platform::ui::CFontHandle*;
using HRGN = platform::ui::CRgnHandle*;
using HBITMAP = platform::ui::CBitmapHandle*;

// The GDI handle functions. (No free functions named like the drawing members of
// CDC: the drawing surfaces of the program have members of those names.)
HPEN CreatePen(int style, int width, COLORREF colour);
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles);
HBRUSH CreateSolidBrush(COLORREF colour);
HBRUSH CreateHatchBrush(int hatch, COLORREF colour);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);
HFONT CreateFontIndirectW(const LOGFONTW* font);
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, const char16_t* faceName);
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode);
HGDIOBJ GetStockObject(int index);
BOOL DeleteObject(HGDIOBJ object);
DWORD GetObjectType(HGDIOBJ object);
// Copies the LOGPEN, LOGBRUSH, LOGFONTW or BITMAP of the object; returns the bytes written, 0 on failure.
int GetObjectW(HGDIOBJ object, int size, void* buffer);

// The MFC wrappers. A wrapper deletes the handle it holds when it is destroyed.
class CGdiObject
{
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject();

    HGDIOBJ m_hObject = nullptr;

    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    // The wrapper of a handle: its owning wrapper, or a temporary one that lives as long as the handle.
    static CGdiObject* FromHandle(HGDIOBJ handle);

    BOOL Attach(HGDIOBJ handle);
    HGDIOBJ Detach();
    BOOL DeleteObject();
    BOOL CreateStockObject(int index);
    int GetObject(int size, void* buffer) const { return GetObjectW(m_hObject, size, buffer); }
    UINT GetObjectType() const { return ::GetObjectType(m_hObject); }
};

class CPen : public CGdiObject
{
public:
    CPen() = default;
    CPen(int style, int width, COLORREF colour) { CreatePen(style, width, colour); }
    CPen(int style, int width, const LOGBRUSH* brush, int styleCount = 0, const DWORD* styles = nullptr)
    {
        CreatePen(style, width, brush, styleCount, styles);
    }

    BOOL CreatePen(int style, int width, COLORREF colour);
    BOOL CreatePen(int style, int width, const LOGBRUSH* brush, int styleCount = 0,
                   const DWORD* styles = nullptr);
    BOOL CreatePenIndirect(const LOGPEN* pen);
    int GetLogPen(LOGPEN* pen) const { return GetObject(sizeof(LOGPEN), pen); }

    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
    static CPen* FromHandle(HPEN handle);
};

class CBrush : public CGdiObject
{
public:
    CBrush() = default;
    explicit CBrush(COLORREF colour) { CreateSolidBrush(colour); }
    CBrush(int hatch, COLORREF colour) { CreateHatchBrush(hatch, colour); }

    BOOL CreateSolidBrush(COLORREF colour);
    BOOL CreateHatchBrush(int hatch, COLORREF colour);
    BOOL CreateBrushIndirect(const LOGBRUSH* brush);
    BOOL CreateSysColorBrush(int index);
    int GetLogBrush(LOGBRUSH* brush) const { return GetObject(sizeof(LOGBRUSH), brush); }

    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    static CBrush* FromHandle(HBRUSH handle);
};

class CFont : public CGdiObject
{
public:
    BOOL CreateFontIndirect(const LOGFONTW* font);
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                    BYTE quality, BYTE pitchAndFamily, const char16_t* faceName);
    // Sizes in tenths of a point, turned into logical units of the device context
    // (the screen when none is given).
    BOOL CreatePointFont(int pointSize, const char16_t* faceName, CDC* dc = nullptr);
    BOOL CreatePointFontIndirect(const LOGFONTW* font, CDC* dc = nullptr);
    int GetLogFont(LOGFONTW* font) const { return GetObject(sizeof(LOGFONTW), font); }

    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
    static CFont* FromHandle(HFONT handle);
};

// Regions are in device units.
class CRgn : public CGdiObject
{
public:
    BOOL CreateRectRgn(int left, int top, int right, int bottom);
    BOOL CreateRectRgnIndirect(LPCRECT rect);
    void SetRectRgn(int left, int top, int right, int bottom);
    void SetRectRgn(LPCRECT rect) { SetRectRgn(rect->left, rect->top, rect->right, rect->bottom); }
    int CombineRgn(const CRgn* source1, const CRgn* source2, int mode);
    int CopyRgn(const CRgn* source) { return CombineRgn(source, nullptr, RGN_COPY); }
    int OffsetRgn(int dx, int dy);
    BOOL PtInRegion(int x, int y) const;
    BOOL RectInRegion(LPCRECT rect) const;
    int GetRgnBox(LPRECT rect) const;
    BOOL EqualRgn(const CRgn* other) const;

    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
    static CRgn* FromHandle(HRGN handle);
};

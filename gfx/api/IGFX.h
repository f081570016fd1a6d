#pragma once

#include "gfx/api/IGFXResource.h"
#include "gfx/lib/gfx/GFXPoint.h"
#include "gfx/lib/gfx/GFXRect.h"
#include "platform/ui/GdiTypes.h"
#include "platform/ui/Geometry.h"

class CWnd;
namespace platform::ui
{
class CBitmapHandle;
}
using HBITMAP = platform::ui::CBitmapHandle*;

namespace api
{

class IGFXResourceManager;

// TextOut flags.
inline constexpr unsigned GFX_TEXT_CENTER_X = 0x01;
inline constexpr unsigned GFX_TEXT_RIGHT = 0x02;
inline constexpr unsigned GFX_TEXT_CENTER_Y = 0x04;
inline constexpr unsigned GFX_TEXT_TOP = 0x08;
inline constexpr unsigned GFX_TEXT_ALIGN = 0x20;
inline constexpr unsigned GFX_TEXT_VERTICAL = 0x800;
inline constexpr unsigned GFX_TEXT_DEVICE_UNITS = 0x1000;
// DrawText: rotated text at the selected font's escapement.
inline constexpr unsigned GFX_DRAWTEXT_ROTATED = 0x800;

// Document operations.
inline constexpr int GFX_DOC_START = 0;
inline constexpr int GFX_DOC_START_PAGE = 1;
inline constexpr int GFX_DOC_END_PAGE = 2;
inline constexpr int GFX_DOC_END = 3;

// The device-independent drawing surface. Coordinates are floats in a user unit
// (millimetres throughout the program): device = (v + offset) * scale + origin.
class IGFX
{
public:
    using Point = lib::gfx::CGFXPoint;
    using RectF = lib::gfx::CGFXRect<float>;

    virtual ~IGFX() = default;

    // Resources: new, empty, count 0, no id; null on failure.
    [[nodiscard]] virtual IGFXBrush* CreateBrush() = 0;
    [[nodiscard]] virtual IGFXFont* CreateFont() = 0;
    [[nodiscard]] virtual IGFXPen* CreatePen() = 0;
    [[nodiscard]] virtual IGFXResourceManager* GetResourceManager() = 0;
    virtual int SetResourceManager(IGFXResourceManager* manager) = 0;
    virtual IGFXResource* SelectResourceRef(IGFXResourceRef* reference) = 0;
    // Makes the resource current and returns the previous one of its kind.
    virtual IGFXResource* SelectResource(IGFXResource* resource, int force) = 0;
    IGFXResource* SelectResource(IGFXResource* resource) { return SelectResource(resource, 0); }
    virtual IGFXResource* SelectBrushById(std::uint32_t id) = 0;
    virtual IGFXResource* SelectFontById(std::uint32_t id) = 0;
    virtual IGFXResource* SelectPenById(std::uint32_t id) = 0;

    // Device and drawing pass.
    virtual int AttachWindow(CWnd* window, int reserved) = 0;
    virtual int BeginDraw() = 0;
    virtual int EndDraw() = 0;

    // Surface rectangle (device units) and scale (device units per user unit).
    virtual int SetRect(const RECT& rect) = 0;
    virtual RECT& GetRect(RECT& rect) = 0;
    [[nodiscard]] virtual float GetScale() = 0;
    virtual float SetScale(const float& scale) = 0;
    [[nodiscard]] virtual int IsPrinterAttached() = 0;

    virtual int ToggleMirrorX() = 0;
    virtual int ToggleMirrorY() = 0;

    // Origin (kept in device units, given and read in user units) and offsets (user units).
    [[nodiscard]] virtual float GetOriginX() = 0;
    [[nodiscard]] virtual float GetOriginY() = 0;
    virtual int SetOriginX(float x) = 0;
    virtual int SetOriginY(float y) = 0;
    [[nodiscard]] virtual float GetOffsetX() = 0;
    [[nodiscard]] virtual float GetOffsetY() = 0;
    virtual int SetOffsetX(float x) = 0;
    virtual int SetOffsetY(float y) = 0;
    virtual Point& GetOrigin(Point& point) = 0;
    virtual int SetOrigin(const Point& point) = 0;
    virtual int ResetOrigin() = 0;

    virtual int BeginPath() = 0;
    virtual int CloseFigure() = 0;
    virtual int EndPath() = 0;
    virtual int FillPath() = 0;

    // Primitives. Angles in degrees; a negative diameter or radius is in device units.
    virtual int Arc(float x, float y, float rx, float ry, float start, float end) = 0;
    int Arc(const Point* c, float rx, float ry, float start, float end)
    {
        return Arc(c->x, c->y, rx, ry, start, end);
    }
    virtual int Circle(float x, float y, float diameter) = 0;
    int Circle(const Point* c, float diameter) { return Circle(c->x, c->y, diameter); }
    virtual int Ellipse(float x, float y, float rx, float ry) = 0;
    int Ellipse(const Point* c, float rx, float ry) { return Ellipse(c->x, c->y, rx, ry); }
    virtual int Line(float x1, float y1, float x2, float y2) = 0;
    int Line(const Point* a, const Point* b) { return Line(a->x, a->y, b->x, b->y); }
    virtual int LineTo(float x, float y) = 0;
    int LineTo(const Point* p) { return LineTo(p->x, p->y); }
    virtual int MoveTo(float x, float y) = 0;
    int MoveTo(const Point* p) { return MoveTo(p->x, p->y); }
    virtual int Rectangle(float left, float top, float right, float bottom) = 0;
    int Rectangle(const Point* a, const Point* b) { return Rectangle(a->x, a->y, b->x, b->y); }
    int Rectangle(const RectF* r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
    // Returns the height of the drawn text.
    virtual float DrawText(const char16_t* text, float left, float top, float right, float bottom,
                           unsigned format) = 0;
    float DrawText(const char16_t* text, const RectF* r, unsigned format)
    {
        return DrawText(text, r->left, r->top, r->right, r->bottom, format);
    }
    virtual float TextOut(const char16_t* text, float x, float y, unsigned flags) = 0;
    float TextOut(const char16_t* text, const Point* p, unsigned flags)
    {
        return TextOut(text, p->x, p->y, flags);
    }
    virtual int DrawBitmap(HBITMAP bitmap, int width, int height, float left, float top, float right,
                           float bottom) = 0;
    virtual int StretchBitmap(HBITMAP bitmap, int sourceWidth, int sourceHeight, float left, float top,
                              float right, float bottom) = 0;
    int StretchBitmap(HBITMAP bitmap, int sourceWidth, int sourceHeight, const RectF* r)
    {
        return StretchBitmap(bitmap, sourceWidth, sourceHeight, r->left, r->top, r->right, r->bottom);
    }

    // 0 start document (name), 1 start page, 2 end page, 3 end document.
    virtual int Document(int operation, const char16_t* name) = 0;
    // The device capability indexes HORZSIZE and VERTSIZE (the page in mm),
    // LOGPIXELSX and LOGPIXELSY; 0 for any other index.
    [[nodiscard]] virtual float GetDeviceMetric(int index) = 0;

    virtual int BeginClip() = 0;
    virtual int EndClip() = 0;
};

} // namespace api

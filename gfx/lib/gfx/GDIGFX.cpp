/*
 * Draws lines, shapes, text and bitmaps on a Windows device context that the caller attaches,
 * turning surface coordinates into whole device units. A pass runs from AttachDC or
 * AttachPrinterDC through BeginDraw, which saves the selected objects and puts defaults in their
 * place, to EndDraw, which selects the saved ones again. In between, ApplyResource selects the
 * pen, brush or font that the following drawing calls use. They share m_dc, and while it is null
 * they draw nothing and return 0. Clipping is a small state machine in m_clipState, driven by
 * BeginClip, Rectangle and EndClip.
 */
#include "gfx/lib/gfx/GDIGFX.h"

#include "gfx/lib/gfx/TextPlacement.h"

#include "gfx/lib/gfx/gdi/GDIUnits.h"
#include "gfx/lib/gfx/gdi/ImplGDIFont.h"
#include "gfx/lib/gfx/gdi/ImplGDISolidBrush.h"
#include "gfx/lib/gfx/gdi/ImplGDISolidPen.h"

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>

namespace lib::gfx
{

using gdi::ToDeviceInt;

namespace
{

// The default font of every drawing pass, made on first use (no font object
// may exist before the application) and deleted at exit.
struct CDefaultFont
{
    // The negative height asks GDI for a character height of 10 device units, not a cell height.
    CDefaultFont()
        : handle(::CreateFontW(-10, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, u"Ms Sans Serif"))
    {
    }
    ~CDefaultFont() { ::DeleteObject(handle); }
    CDefaultFont(const CDefaultFont&) = delete;
    CDefaultFont& operator=(const CDefaultFont&) = delete;
    HFONT handle;
};

// A memory device context with a bitmap selected, for the bitmap copies.
class CBitmapSource
{
public:
    explicit CBitmapSource(HBITMAP bitmap)
        : m_dc(::CreateCompatibleDC(nullptr))
    {
        if (m_dc != nullptr && bitmap != nullptr)
            m_old = ::SelectObject(m_dc, bitmap);
    }
    ~CBitmapSource()
    {
        if (m_dc == nullptr)
            return;
        // The bitmap is the caller's and GDI cannot delete it while it is selected, so it is taken
        // out before the context goes.
        if (m_old != nullptr)
            ::SelectObject(m_dc, m_old);
        ::DeleteDC(m_dc);
    }
    CBitmapSource(const CBitmapSource&) = delete;
    CBitmapSource& operator=(const CBitmapSource&) = delete;

    // Null when either the context could not be made or the bitmap could not be selected, so
    // callers need only this one test.
    [[nodiscard]] CDC* Get() const { return m_old != nullptr ? m_dc : nullptr; }

private:
    HDC m_dc;
    HGDIOBJ m_old = nullptr;
};

} // namespace

HBRUSH CGDIGFX::DefaultBrush()
{
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

HFONT CGDIGFX::DefaultFont()
{
    static const CDefaultFont font;
    return font.handle;
}

HPEN CGDIGFX::DefaultPen()
{
    return static_cast<HPEN>(::GetStockObject(NULL_PEN));
}

CGDIGFX::~CGDIGFX()
{
    Detach();
}

void CGDIGFX::Detach()
{
    // The window layer has no device context of its own for a window yet, so
    // nothing is ever obtained here that would need releasing.
    m_window = nullptr;
    m_dc = nullptr;
    m_kind = DCKind::None;
    m_printer = 0;
}

// Ownership leaves the unique_ptr here: the new object has reference count 0 and the caller has to
// take the first reference. The font and pen versions work the same way.
api::IGFXBrush* CGDIGFX::CreateBrush()
{
    return std::make_unique<gdi::CImplGDISolidBrush>().release();
}

api::IGFXFont* CGDIGFX::CreateFont()
{
    return std::make_unique<gdi::CImplGDIFont>().release();
}

api::IGFXPen* CGDIGFX::CreatePen()
{
    return std::make_unique<gdi::CImplGDISolidPen>().release();
}

// A null context is accepted; the surface then stays without a device and drawing calls return 0.
int CGDIGFX::AttachDC(CDC* dc, const RECT& rect)
{
    Detach();
    m_dc = dc;
    m_kind = DCKind::Attached;
    SetRect(rect);
    ResetTransform();
    return 1;
}

int CGDIGFX::AttachPrinterDC(CDC* dc, const float& scale)
{
    if (dc == nullptr)
        return 0;
    Detach();
    m_dc = dc;
    m_kind = DCKind::Attached;
    // Has to follow Detach, which clears the printer flag.
    m_printer = 1;
    SetRect(RECT{0, 0, dc->GetDeviceCaps(HORZSIZE), dc->GetDeviceCaps(VERTSIZE)});
    SetScale(scale);
    ResetTransform();
    return 1;
}

int CGDIGFX::AttachWindow(CWnd*, int)
{
    // No device context can be had for a window: report it rather than pretend.
    return 0;
}

int CGDIGFX::BeginDraw()
{
    CImplGFX::BeginDraw();
    if (m_kind == DCKind::None)
        m_kind = DCKind::Attached;
    if (m_dc != nullptr)
    {
        m_dc->SetBkMode(TRANSPARENT);
        // Advanced mode lets a font's orientation be set independently of its escapement, and
        // allows world transforms.
        m_dc->SetGraphicsMode(GM_ADVANCED);
    }
    // Device objects depend on the scale, so after a change they are made again before any of them
    // is selected in this pass.
    if (IsScaleChanged())
        GetResourceManager()->RealiseAll(this);
    if (m_dc != nullptr)
    {
        // The saved handles are overwritten here, so a pass must be closed by EndDraw before the
        // next one begins.
        m_savedBrush = ::SelectObject(m_dc, DefaultBrush());
        m_savedFont = ::SelectObject(m_dc, DefaultFont());
        m_savedPen = ::SelectObject(m_dc, DefaultPen());
    }
    return 1;
}

int CGDIGFX::EndDraw()
{
    if (m_dc != nullptr)
    {
        // Selecting the old objects again frees the resources' own handles from the device, so
        // that they can be deleted. Clearing each saved handle makes a second EndDraw select
        // nothing.
        for (HGDIOBJ* saved : {&m_savedBrush, &m_savedPen, &m_savedFont})
        {
            if (*saved != nullptr)
                ::SelectObject(m_dc, *saved);
            *saved = nullptr;
        }
    }
    return CImplGFX::EndDraw();
}

// Makes the device object if there is none yet or force is set, then selects it. The handle is not
// part of the resource interfaces, so the concrete GDI class is looked up by dynamic_cast. If no
// handle results, the earlier selection stays in place and the call still returns 1.
int CGDIGFX::ApplyResource(api::IGFXResource* resource, int force)
{
    if (m_dc == nullptr || resource == nullptr)
        return 0;
    if (resource->IsUnrealised() || force)
        resource->Realise(this);
    HGDIOBJ handle = nullptr;
    if (const auto* brush = dynamic_cast<const gdi::CImplGDISolidBrush*>(resource))
        handle = brush->GetHandle();
    else if (const auto* font = dynamic_cast<const gdi::CImplGDIFont*>(resource))
        handle = font->GetHandle();
    else if (const auto* pen = dynamic_cast<const gdi::CImplGDISolidPen*>(resource))
        handle = pen->GetHandle();
    if (handle != nullptr)
        ::SelectObject(m_dc, handle);
    return 1;
}

void CGDIGFX::TransformPoint(float& x, float& y)
{
    CImplGFX::TransformPoint(x, y);
    // For example, 10.4 becomes 10.9 and truncates to 10, while 10.6 becomes 11.1 and truncates to
    // 11.
    x += 0.5f;
    y += 0.5f;
}

POINT CGDIGFX::DevicePoint(float x, float y)
{
    TransformPoint(x, y);
    return POINT{ToDeviceInt(x), ToDeviceInt(y)};
}

int CGDIGFX::DeviceLength(float length)
{
    return ToDeviceInt(ScaleLength(length));
}

int CGDIGFX::BeginPath()
{
    return m_dc != nullptr ? m_dc->BeginPath() : 0;
}

int CGDIGFX::CloseFigure()
{
    return m_dc != nullptr ? m_dc->CloseFigure() : 0;
}

int CGDIGFX::EndPath()
{
    return m_dc != nullptr ? m_dc->EndPath() : 0;
}

int CGDIGFX::FillPath()
{
    return m_dc != nullptr ? m_dc->FillPath() : 0;
}

// Approximates the arc by straight segments of at most 5 degrees, up to the limit of 360 segments.
// Angles are in degrees, and an end below the start runs clockwise.
int CGDIGFX::Arc(float x, float y, float rx, float ry, float start, float end)
{
    if (m_dc == nullptr)
        return 0;
    TransformPoint(x, y);
    ScaleLength(rx);
    ScaleLength(ry);
    // Counter-clockwise from the start angle, as the screen shows it (y grows
    // downwards), starting exactly at the arc so that no lead-in chord is drawn.
    const double sweep = static_cast<double>(end) - start;
    // A sweep of 90 gives 90 / 5 + 1 = 19 segments and a full circle gives 73. The lower limit of
    // 1 also keeps the division by steps below valid.
    const int steps = std::clamp(static_cast<int>(std::abs(sweep) / 5.0) + 1, 1, 360);
    const auto pointAt = [&](double degrees)
    {
        const double a = degrees * std::numbers::pi / 180.0;
        // The centre already carries the half unit from TransformPoint, so these sums are rounded
        // too. The sine is subtracted because y grows downwards: from 0 to 90 degrees the arc goes
        // from the right of the centre to above it.
        return POINT{ToDeviceInt(x + std::cos(a) * rx), ToDeviceInt(y - std::sin(a) * ry)};
    };
    m_dc->MoveTo(pointAt(start));
    for (int i = 1; i <= steps; ++i)
        m_dc->LineTo(pointAt(start + sweep * i / steps));
    return 1;
}

// A positive diameter is in surface units and gets scaled; a negative one is a size in device
// units, used without its sign. With -20 and a centre at device unit 100, the box runs from 90 to
// 110 at any scale.
int CGDIGFX::Circle(float x, float y, float diameter)
{
    if (m_dc == nullptr)
        return 0;
    TransformPoint(x, y);
    if (diameter > 0.0f)
        ScaleLength(diameter);
    else
        diameter = std::abs(diameter);
    const float r = diameter * 0.5f;
    return m_dc->Ellipse(ToDeviceInt(x - r), ToDeviceInt(y - r), ToDeviceInt(x + r), ToDeviceInt(y + r));
}

int CGDIGFX::Ellipse(float x, float y, float rx, float ry)
{
    if (m_dc == nullptr)
        return 0;
    TransformPoint(x, y);
    // The sign of rx alone decides for both radii: positive means surface units, zero or negative
    // means device units.
    if (rx > 0.0f)
    {
        ScaleLength(rx);
        ScaleLength(ry);
    }
    else
    {
        rx = std::abs(rx);
        ry = std::abs(ry);
    }
    return m_dc->Ellipse(ToDeviceInt(x - rx), ToDeviceInt(y - ry), ToDeviceInt(x + rx), ToDeviceInt(y + ry));
}

int CGDIGFX::Line(float x1, float y1, float x2, float y2)
{
    if (m_dc == nullptr)
        return 0;
    m_dc->MoveTo(DevicePoint(x1, y1));
    return m_dc->LineTo(DevicePoint(x2, y2));
}

int CGDIGFX::LineTo(float x, float y)
{
    return m_dc != nullptr ? m_dc->LineTo(DevicePoint(x, y)) : 0;
}

int CGDIGFX::MoveTo(float x, float y)
{
    if (m_dc == nullptr)
        return 0;
    m_dc->MoveTo(DevicePoint(x, y));
    return 1;
}

// Draws the outline as four lines with the current pen and leaves the inside untouched, unlike
// Rectangle, and it ignores the clip state. The device position ends at the first corner.
int CGDIGFX::FrameRect(float left, float top, float right, float bottom)
{
    if (m_dc == nullptr)
        return 0;
    const POINT a = DevicePoint(left, top);
    const POINT b = DevicePoint(right, bottom);
    m_dc->MoveTo(a.x, a.y);
    m_dc->LineTo(b.x, a.y);
    m_dc->LineTo(b.x, b.y);
    m_dc->LineTo(a.x, b.y);
    return m_dc->LineTo(a.x, a.y);
}

// Outside clip mode this draws; between BeginClip and EndClip it draws nothing and makes the
// rectangle the clip region. Each further rectangle replaces the region rather than adding to it.
int CGDIGFX::Rectangle(float left, float top, float right, float bottom)
{
    if (m_dc == nullptr)
        return 0;
    const POINT a = DevicePoint(left, top);
    const POINT b = DevicePoint(right, bottom);
    if (m_clipState == 0)
        return m_dc->Rectangle(a.x, a.y, b.x, b.y);
    auto region = std::make_unique<CRgn>();
    if (!region->CreateRectRgn(a.x, a.y, b.x, b.y))
        return 0;
    m_clipRegion = std::move(region);
    m_dc->SelectClipRgn(m_clipRegion.get());
    ++m_clipState;
    return 1;
}

// Refused while clip mode is already on, so pairs do not nest.
int CGDIGFX::BeginClip()
{
    if (m_clipState != 0)
        return 0;
    m_clipState = 1;
    return 1;
}

// The call has two meanings. The first one after BeginClip only ends clip mode, so that Rectangle
// draws again; a further one, with the mode off, removes the clip. The full order is BeginClip,
// Rectangle, EndClip, clipped drawing, EndClip.
int CGDIGFX::EndClip()
{
    if (m_clipState != 0)
    {
        // The clip stays on the device: later drawing is clipped until the next EndClip.
        m_clipState = 0;
        return 1;
    }
    if (m_dc != nullptr)
        m_dc->SelectClipRgn(nullptr);
    m_clipRegion.reset();
    return 1;
}

POINT CGDIGFX::AlignText(int x, int y, int cx, int cy, unsigned flags)
{
    const auto at = lib::gfx::AlignText<int>(x, y, cx, cy, flags);
    return POINT{at.x, at.y};
}

float CGDIGFX::TextOut(const char16_t* text, float x, float y, unsigned flags)
{
    if (m_dc == nullptr || text == nullptr)
        return 0.0f;
    // Coordinates given in device units skip the transform, and with it the added half unit.
    if (!(flags & api::GFX_TEXT_DEVICE_UNITS))
        TransformPoint(x, y);
    POINT at{ToDeviceInt(x), ToDeviceInt(y)};
    const int length = static_cast<int>(std::char_traits<char16_t>::length(text));
    if (flags & api::GFX_TEXT_ALIGN)
    {
        // The extent is measured with the font now selected, so the font must be applied before
        // the call.
        const CSize extent = m_dc->GetTextExtent(text, length);
        at = AlignText(at.x, at.y, extent.cx, extent.cy, flags);
    }
    m_dc->TextOut(at.x, at.y, text, length);
    return 0.0f;
}

POINT CGDIGFX::AlignRotatedText(const RECT& rect, int w, int h, bool vertical, unsigned format)
{
    const auto at =
        lib::gfx::AlignRotatedText<int>(rect.left, rect.top, rect.right, rect.bottom, w, h, vertical, format);
    return POINT{at.x, at.y};
}

float CGDIGFX::DrawText(const char16_t* text, float left, float top, float right, float bottom,
                        unsigned format)
{
    if (m_dc == nullptr || text == nullptr)
        return 0.0f;
    const POINT a = DevicePoint(left, top);
    const POINT b = DevicePoint(right, bottom);
    RECT rect{a.x, a.y, b.x, b.y};
    if (!(format & api::GFX_DRAWTEXT_ROTATED))
        return static_cast<float>(m_dc->DrawText(text, -1, &rect, format));

    // The angle is read back from the selected font, which stores it in tenths of a degree: an
    // escapement of 900 gives 90.0. Without a readable font the text counts as unrotated.
    LOGFONTW lf;
    const HGDIOBJ font = m_dc->GetCurrentObject(OBJ_FONT);
    const double degrees =
        font != nullptr && ::GetObjectW(font, sizeof(lf), &lf) > 0 ? lf.lfEscapement / 10.0 : 0.0;
    const int length = static_cast<int>(std::char_traits<char16_t>::length(text));
    const CSize extent = m_dc->GetTextExtent(text, length);
    double boxW = 0.0;
    double boxH = 0.0;
    // The extent is that of the unrotated text, so the box it fills once turned is worked out
    // before aligning.
    RotatedBox(extent.cx, extent.cy, degrees, boxW, boxH);
    const POINT at =
        AlignRotatedText(rect, ToDeviceInt(boxW), ToDeviceInt(boxH), IsVerticalEscapement(degrees), format);
    // The start point refers to the bottom of the text for this one call. The alignment then goes
    // back to 0, top left, which TextOut relies on when it places text.
    m_dc->SetTextAlign(TA_BOTTOM);
    m_dc->SetBkMode(TRANSPARENT);
    m_dc->ExtTextOut(at.x, at.y, ETO_CLIPPED, nullptr, text, length);
    m_dc->SetTextAlign(0);
    return 0.0f;
}

int CGDIGFX::StretchBitmap(HBITMAP bitmap, int sourceWidth, int sourceHeight, float left, float top,
                           float right, float bottom)
{
    if (m_dc == nullptr || bitmap == nullptr)
        return 0;
    const CBitmapSource source(bitmap);
    if (source.Get() == nullptr)
        return 0;
    // Both corners are transformed and their difference is the target size, so the scale is
    // applied once.
    const POINT a = DevicePoint(left, top);
    const POINT b = DevicePoint(right, bottom);
    return m_dc->StretchBlt(a.x, a.y, b.x - a.x, b.y - a.y, source.Get(), 0, 0, sourceWidth, sourceHeight,
                            SRCCOPY);
}

int CGDIGFX::DrawBitmap(HBITMAP bitmap, int width, int height, float left, float top, float right,
                        float bottom)
{
    if (m_dc == nullptr || bitmap == nullptr)
        return 0;
    // At another scale the rectangle is taken once through the transform and
    // the whole bitmap stretched into it.
    if (GetScale() != 1.0f)
        return StretchBitmap(bitmap, width, height, left, top, right, bottom);
    const CBitmapSource source(bitmap);
    if (source.Get() == nullptr)
        return 0;
    // At scale 1 the pixels are copied one to one, and the amount comes from the rectangle, not
    // from width and height.
    const POINT a = DevicePoint(left, top);
    return m_dc->BitBlt(a.x, a.y, ToDeviceInt(right - left), ToDeviceInt(bottom - top), source.Get(), 0, 0,
                        SRCCOPY);
}

int CGDIGFX::Document(int operation, const char16_t* name)
{
    if (m_dc == nullptr)
        return 0;
    switch (operation)
    {
    case api::GFX_DOC_START:
    {
        DOCINFOW info;
        info.lpszDocName = name;
        // StartDoc reports success by a value above zero. Only then does the drawing pass begin,
        // and if it cannot, the document is closed again.
        if (m_dc->StartDoc(&info) > 0 && !BeginDraw())
            m_dc->EndDoc();
        break;
    }
    case api::GFX_DOC_START_PAGE:
        m_dc->StartPage();
        break;
    case api::GFX_DOC_END_PAGE:
        m_dc->EndPage();
        break;
    case api::GFX_DOC_END:
        // The pass is closed before the document, mirroring the order at the start.
        EndDraw();
        m_dc->EndDoc();
        break;
    default:
        break;
    }
    return 0;
}

float CGDIGFX::GetDeviceMetric(int index)
{
    if (m_dc == nullptr)
        return 0.0f;
    switch (index)
    {
    case HORZSIZE:
    case VERTSIZE:
    case LOGPIXELSX:
    case LOGPIXELSY:
        return static_cast<float>(m_dc->GetDeviceCaps(index));
    default:
        return 0.0f;
    }
}

float CGDIGFX::GetResolution(int unit)
{
    const float dpi = m_dc != nullptr ? static_cast<float>(m_dc->GetDeviceCaps(LOGPIXELSX)) : 0.0f;
    switch (unit)
    {
    case 0:
        // An inch is 25.4 mm, so a device of 254 pixels per inch gives 10 pixels per millimetre.
        return dpi / 25.4f;
    case 1:
        return dpi;
    default:
        return 1.0f;
    }
}

} // namespace lib::gfx

/*
 * Provides Win32-style pens, brushes, fonts, bitmaps and regions as heap-allocated handle objects,
 * with QImage and QRegion behind the last two. The free functions create, query and delete
 * handles, and the CGdiObject classes wrap a handle and mostly forward to them. A handle and its
 * wrapper point at each other: m_hObject leads to the handle, while m_owner or m_temporary leads
 * back, so each path that ends one side must clear the link on the other. Deletion goes through
 * RequestDelete, which spares stock objects and postpones the delete while the handle is still
 * selected; ReleaseSelection then finishes it.
 */
#include "platform/ui/GdiObject.h"

#include "platform/ui/Bitmap.h"
#include "platform/ui/DC.h"
#include "platform/ui/SysColor.h"

#include <QHash>

#include <atomic>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace platform::ui
{

CGdiHandle::CGdiHandle(DWORD type, bool stock)
    : m_type(type)
    , m_stock(stock)
{
    // The counter is shared by all kinds of handle and is atomic, so handles made on different
    // threads still get distinct serials, even when a new handle reuses a freed address.
    static std::atomic<std::uint64_t> next{1};
    m_serial = next++;
}

CGdiHandle::~CGdiHandle()
{
    // A wrapper can outlive its handle, so it must not keep a dangling pointer.
    if (m_owner)
        m_owner->m_hObject = nullptr;
    // The temporary wrapper is destroyed along with this handle, and its destructor calls
    // DeleteObject. With m_hObject cleared, that call returns at once instead of reaching back
    // into a handle that is being destroyed.
    if (m_temporary)
        m_temporary->m_hObject = nullptr;
}

void CGdiHandle::ReleaseSelection()
{
    // With two selections and a delete pending, the first call leaves the count at 1 and the
    // second frees the handle. The caller must not touch the handle after this call, since it may
    // be gone.
    --m_selections;
    if (m_selections == 0 && m_deletePending)
        delete this;
}

void CGdiHandle::RequestDelete()
{
    // Stock handles are shared by the whole process, so a delete request leaves them untouched.
    if (m_stock)
        return;
    if (m_owner)
    {
        // The links are cut before the selection check: when the delete is postponed, the owner
        // may be destroyed first, and the destructor would then write through a stale m_owner.
        m_owner->m_hObject = nullptr;
        m_owner = nullptr;
    }
    if (m_selections > 0)
    {
        m_deletePending = true;
        return;
    }
    delete this;
}

CPenHandle::CPenHandle(int style, int width, COLORREF colour, bool stock)
    : CGdiHandle(OBJ_PEN, stock)
    , m_style(style)
    , m_width(width)
    , m_colour(colour & 0xFFFFFF)
{
}

CBrushHandle::CBrushHandle(const LOGBRUSH& brush, bool stock)
    : CGdiHandle(OBJ_BRUSH, stock)
    , m_brush(brush)
{
    // Same rule as for pens: only the red, green and blue bytes are kept.
    m_brush.lbColor &= 0xFFFFFF;
}

CFontHandle::CFontHandle(const LOGFONTW& font, bool stock)
    : CGdiHandle(OBJ_FONT, stock)
    , m_font(font)
{
    // Forces a terminator, because a caller's structure may fill the whole array; a name that long
    // loses its last character.
    m_font.lfFaceName[LF_FACESIZE - 1] = 0;
}

CRgnHandle::CRgnHandle(const QRegion& region)
    : CGdiHandle(OBJ_REGION, false)
    , m_region(region)
{
}

CBitmapHandle::CBitmapHandle(QImage image)
    : CGdiHandle(OBJ_BITMAP, false)
    , m_image(std::move(image))
{
}

QColor ToQColor(COLORREF colour)
{
    // The high byte of the COLORREF is ignored, and the result is opaque.
    return QColor(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

COLORREF FromQColor(const QColor& colour)
{
    // Alpha is dropped, as a COLORREF has no place for it.
    return RGB(colour.red(), colour.green(), colour.blue());
}

QString ResolveFaceName(const char16_t* faceName)
{
    // The Windows faces the program names, mapped onto the fonts the set-up installs.
    static const QHash<QString, QString> table = {
        {"arial", "Liberation Sans"},
        {"helvetica", "Liberation Sans"},
        {"calibri", "Liberation Sans"},
        {"segoe ui", "Liberation Sans"},
        {"microsoft sans serif", "Liberation Sans"},
        {"verdana", "DejaVu Sans"},
        {"tahoma", "DejaVu Sans"},
        {"ms sans serif", "DejaVu Sans"},
        {"ms shell dlg", "DejaVu Sans"},
        {"ms shell dlg 2", "DejaVu Sans"},
        {"system", "DejaVu Sans"},
        {"times new roman", "Liberation Serif"},
        {"times", "Liberation Serif"},
        {"courier new", "Liberation Mono"},
        {"courier", "Liberation Mono"},
        {"consolas", "DejaVu Sans Mono"},
        {"lucida console", "DejaVu Sans Mono"},
    };
    // faceName must end with a zero, since no length is passed. A null pointer is treated like an
    // empty name.
    const QString name = faceName ? QString::fromUtf16(faceName).trimmed() : QString();
    if (name.isEmpty())
        return "DejaVu Sans";
    // The lookup ignores case, but a name that is not in the table is returned as the caller
    // spelled it: " Arial " gives "Liberation Sans", while an unlisted face passes through with
    // only its outer spaces removed.
    return table.value(name.toLower(), name);
}

} // namespace platform::ui

using namespace platform::ui;

namespace
{

// Fills in the fields common to the stock fonts, CreateFontW and CreatePointFont. The face must
// not be null, as a string_view is built from it; callers pass u"" when they have no name.
LOGFONTW MakeLogFont(int height, int weight, const char16_t* face, BYTE pitchAndFamily)
{
    LOGFONTW lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfPitchAndFamily = pitchAndFamily;
    std::u16string_view name(face);
    // Copies at most LF_FACESIZE - 1 characters, which leaves the last element for the terminator.
    std::copy_n(name.begin(), std::min<std::size_t>(name.size(), LF_FACESIZE - 1), lf.lfFaceName);
    return lf;
}

// Builds one stock object, flagged as stock so that RequestDelete never frees it. An index without
// an object gives null.
HGDIOBJ MakeStock(int index)
{
    auto brush = [](UINT style, COLORREF colour) {
        return new CBrushHandle(LOGBRUSH{style, colour, 0}, true);
    };
    switch (index)
    {
    case WHITE_BRUSH:
        return brush(BS_SOLID, RGB(255, 255, 255));
    case LTGRAY_BRUSH:
        return brush(BS_SOLID, RGB(192, 192, 192));
    case GRAY_BRUSH:
        return brush(BS_SOLID, RGB(128, 128, 128));
    case DKGRAY_BRUSH:
        return brush(BS_SOLID, RGB(64, 64, 64));
    case BLACK_BRUSH:
        return brush(BS_SOLID, RGB(0, 0, 0));
    case NULL_BRUSH:
        return brush(BS_NULL, 0);
    case DC_BRUSH:
        return brush(BS_SOLID, RGB(255, 255, 255));
    case WHITE_PEN:
        return new CPenHandle(PS_SOLID, 0, RGB(255, 255, 255), true);
    case BLACK_PEN:
    case DC_PEN:
        return new CPenHandle(PS_SOLID, 0, RGB(0, 0, 0), true);
    case NULL_PEN:
        return new CPenHandle(PS_NULL, 0, 0, true);
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
        return new CFontHandle(MakeLogFont(-13, FW_NORMAL, u"Courier New", FIXED_PITCH | FF_MODERN), true);
    case ANSI_VAR_FONT:
    case DEVICE_DEFAULT_FONT:
    case DEFAULT_GUI_FONT:
        return new CFontHandle(MakeLogFont(-11, FW_NORMAL, u"MS Shell Dlg", VARIABLE_PITCH | FF_SWISS), true);
    case SYSTEM_FONT:
        return new CFontHandle(MakeLogFont(-13, FW_BOLD, u"System", VARIABLE_PITCH | FF_SWISS), true);
    default:
        return nullptr;
    }
}

} // namespace

HPEN CreatePen(int style, int width, COLORREF colour)
{
    return new CPenHandle(style, width, colour);
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD, const DWORD*)
{
    if (!brush)
        return nullptr;
    // A pen drawn with a null brush must be invisible, so only the line style bits are replaced by
    // PS_NULL and the others stay: PS_GEOMETRIC | PS_DASH becomes PS_GEOMETRIC | PS_NULL.
    const int penStyle = brush->lbStyle == BS_NULL ? static_cast<int>((style & ~PS_STYLE_MASK) | PS_NULL)
                                                   : static_cast<int>(style);
    return new CPenHandle(penStyle, static_cast<int>(width), brush->lbColor);
}

HBRUSH CreateSolidBrush(COLORREF colour)
{
    return new CBrushHandle(LOGBRUSH{BS_SOLID, colour, 0});
}

HBRUSH CreateHatchBrush(int hatch, COLORREF colour)
{
    return new CBrushHandle(LOGBRUSH{BS_HATCHED, colour, hatch});
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush)
{
    // Only solid, null and hatched brushes are supported; the pattern styles have higher values
    // and are refused with null.
    if (!brush || brush->lbStyle > BS_HATCHED)
        return nullptr;
    return new CBrushHandle(*brush);
}

HFONT CreateFontIndirectW(const LOGFONTW* font)
{
    return font ? new CFontHandle(*font) : nullptr;
}

HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, const char16_t* faceName)
{
    // MakeLogFont sets the default character set, which the assignment of lfCharSet below replaces
    // with the caller's. The casts to BYTE keep only the low 8 bits of each argument.
    LOGFONTW lf = MakeLogFont(height, weight, faceName ? faceName : u"", static_cast<BYTE>(pitchAndFamily));
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    return new CFontHandle(lf);
}

HRGN CreateRectRgn(int left, int top, int right, int bottom)
{
    // The corners may come in any order. GDI leaves out the right and bottom edges while a QRect
    // built from two points includes both, hence the - 1: (0, 0, 10, 5) becomes the points (0, 0)
    // and (9, 4), which is 10 by 5 pixels.
    QRect rect(QPoint(std::min(left, right), std::min(top, bottom)),
               QPoint(std::max(left, right) - 1, std::max(top, bottom) - 1));
    // Equal edges give a QRect of zero width or height, which is not valid; the result is then a
    // handle to an empty region, not null.
    return new CRgnHandle(rect.isValid() ? QRegion(rect) : QRegion());
}

HRGN CreateRectRgnIndirect(const RECT* rect)
{
    return rect ? CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom) : nullptr;
}

namespace
{

int RegionType(const QRegion& region)
{
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace

int CombineRgn(HRGN destination, HRGN source1, HRGN source2, int mode)
{
    // The second source may be null only for RGN_COPY, which never reads it.
    if (!destination || !source1 || (mode != RGN_COPY && !source2))
        return RGN_ERROR;
    switch (mode)
    {
    case RGN_AND:
        // The result is computed before it is assigned, so the destination may also be one of the
        // sources.
        destination->m_region = source1->m_region.intersected(source2->m_region);
        break;
    case RGN_OR:
        destination->m_region = source1->m_region.united(source2->m_region);
        break;
    case RGN_XOR:
        destination->m_region = source1->m_region.xored(source2->m_region);
        break;
    case RGN_DIFF:
        destination->m_region = source1->m_region.subtracted(source2->m_region);
        break;
    case RGN_COPY:
        destination->m_region = source1->m_region;
        break;
    default:
        // An unknown mode leaves the destination as it was.
        return RGN_ERROR;
    }
    return RegionType(destination->m_region);
}

HGDIOBJ GetStockObject(int index)
{
    // Made once, on first use, and never deleted.
    static HGDIOBJ stock[DC_PEN + 1] = {};
    // DC_PEN is the highest index the table holds, so this check keeps the access inside the
    // array.
    if (index < 0 || index > DC_PEN)
        return nullptr;
    static std::once_flag once;
    // Fills the whole table in one go; other threads that arrive meanwhile wait here, so none
    // reads a half-filled table.
    std::call_once(once,
                   []
                   {
                       for (int i = 0; i <= DC_PEN; ++i)
                           stock[i] = MakeStock(i);
                   });
    return stock[index];
}

BOOL DeleteObject(HGDIOBJ object)
{
    if (!object)
        return FALSE;
    // TRUE means the request was accepted, not that the object is gone: stock handles stay, and
    // selected ones live until their last selection is released.
    object->RequestDelete();
    return TRUE;
}

DWORD GetObjectType(HGDIOBJ object)
{
    return object ? object->Type() : 0;
}

namespace
{

// Follows the GetObject convention: a null buffer asks for the size needed, and a short buffer
// receives just the first size bytes. The return value is the number of bytes needed or copied,
// and 0 for a size of zero or less.
template <class T>
int CopyOut(const T& value, int size, void* buffer)
{
    if (!buffer)
        return static_cast<int>(sizeof(T));
    const int n = std::min(size, static_cast<int>(sizeof(T)));
    if (n <= 0)
        return 0;
    std::memcpy(buffer, &value, static_cast<std::size_t>(n));
    return n;
}

} // namespace

int GetObjectW(HGDIOBJ object, int size, void* buffer)
{
    if (!object)
        return 0;
    // Type() decides which cast is valid. Kinds without a case, such as regions, report 0.
    switch (object->Type())
    {
    case OBJ_PEN:
    {
        const auto* pen = static_cast<const CPenHandle*>(object);
        LOGPEN lp;
        lp.lopnStyle = static_cast<UINT>(pen->m_style);
        lp.lopnWidth.x = pen->m_width;
        lp.lopnColor = pen->m_colour;
        return CopyOut(lp, size, buffer);
    }
    case OBJ_BRUSH:
        return CopyOut(static_cast<const CBrushHandle*>(object)->m_brush, size, buffer);
    case OBJ_FONT:
        return CopyOut(static_cast<const CFontHandle*>(object)->m_font, size, buffer);
    case OBJ_BITMAP:
    {
        auto* bitmap = static_cast<CBitmapHandle*>(object);
        BITMAP bm;
        bm.bmWidth = bitmap->m_image.width();
        bm.bmHeight = bitmap->m_image.height();
        // The stride is the one QImage uses, including its row padding.
        bm.bmWidthBytes = static_cast<LONG>(bitmap->m_image.bytesPerLine());
        bm.bmPlanes = 1;
        bm.bmBitsPixel = 32;
        return CopyOut(bm, size, buffer);
    }
    default:
        return 0;
    }
}

// CGdiObject and its kinds.

CGdiObject::~CGdiObject()
{
    // Frees the handle this wrapper holds, unless the wrapper is a temporary one or the handle is
    // stock.
    DeleteObject();
}

// Prefers the owning wrapper, then the cached temporary one, and creates a temporary only if there
// is neither. Repeated calls thus give the same pointer while the ownership does not change. A
// temporary belongs to the handle and dies with it, so callers must neither delete it nor keep it
// longer.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ handle)
{
    if (!handle)
        return nullptr;
    if (handle->m_owner)
        return handle->m_owner;
    if (!handle->m_temporary)
    {
        std::unique_ptr<CGdiObject> wrapper;
        // The wrapper's class must match the handle's type, because the FromHandle of each derived
        // class casts the result down without a check.
        switch (handle->Type())
        {
        case OBJ_PEN:
            wrapper = std::make_unique<CPen>();
            break;
        case OBJ_BRUSH:
            wrapper = std::make_unique<CBrush>();
            break;
        case OBJ_FONT:
            wrapper = std::make_unique<CFont>();
            break;
        case OBJ_BITMAP:
            wrapper = std::make_unique<CBitmap>();
            break;
        case OBJ_REGION:
            wrapper = std::make_unique<CRgn>();
            break;
        default:
            wrapper = std::make_unique<CGdiObject>();
            break;
        }
        // Sets the handle directly instead of through Attach, which would make this wrapper the
        // owner.
        wrapper->m_hObject = handle;
        handle->m_temporary = std::move(wrapper);
    }
    return handle->m_temporary.get();
}

BOOL CGdiObject::Attach(HGDIOBJ handle)
{
    // A failed creation passes null here, and the wrapper then keeps the object it already had.
    if (!handle)
        return FALSE;
    DeleteObject();
    m_hObject = handle;
    // Stock handles get no owner, since many wrappers may hold the same one. An owner that is
    // already recorded is not replaced.
    if (!handle->IsStock() && !handle->m_owner)
        handle->m_owner = this;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ handle = m_hObject;
    // Only the recorded owner clears the link; another wrapper that holds the same handle must
    // leave it alone. Afterwards the caller is responsible for deleting the returned handle.
    if (handle && handle->m_owner == this)
        handle->m_owner = nullptr;
    m_hObject = nullptr;
    return handle;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    // A temporary wrapper never owns its handle.
    if (m_hObject->m_temporary.get() == this)
        return FALSE;
    // Detaching first clears both links, so this wrapper is already empty when the handle is freed
    // or its delete is postponed.
    HGDIOBJ handle = Detach();
    return ::DeleteObject(handle);
}

BOOL CGdiObject::CreateStockObject(int index)
{
    HGDIOBJ stock = GetStockObject(index);
    // The wrapper can later be reused or destroyed freely, as deleting a stock handle does
    // nothing.
    return stock ? Attach(stock) : FALSE;
}

BOOL CPen::CreatePen(int style, int width, COLORREF colour)
{
    return Attach(::CreatePen(style, width, colour));
}

BOOL CPen::CreatePen(int style, int width, const LOGBRUSH* brush, int styleCount, const DWORD* styles)
{
    return Attach(::ExtCreatePen(static_cast<DWORD>(style), static_cast<DWORD>(width), brush,
                                 static_cast<DWORD>(styleCount), styles));
}

BOOL CPen::CreatePenIndirect(const LOGPEN* pen)
{
    // Only the x part of lopnWidth is the pen's width.
    return pen ? CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor) : FALSE;
}

CPen* CPen::FromHandle(HPEN handle)
{
    return static_cast<CPen*>(CGdiObject::FromHandle(handle));
}

BOOL CBrush::CreateSolidBrush(COLORREF colour)
{
    return Attach(::CreateSolidBrush(colour));
}

BOOL CBrush::CreateHatchBrush(int hatch, COLORREF colour)
{
    return Attach(::CreateHatchBrush(hatch, colour));
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* brush)
{
    return Attach(::CreateBrushIndirect(brush));
}

BOOL CBrush::CreateSysColorBrush(int index)
{
    // The colour is copied into the brush, so a later change of the system colour does not reach
    // it.
    return Attach(::CreateSolidBrush(GetSysColor(index)));
}

CBrush* CBrush::FromHandle(HBRUSH handle)
{
    return static_cast<CBrush*>(CGdiObject::FromHandle(handle));
}

BOOL CFont::CreateFontIndirect(const LOGFONTW* font)
{
    return Attach(::CreateFontIndirectW(font));
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, const char16_t* faceName)
{
    return Attach(::CreateFontW(height, width, escapement, orientation, weight, italic, underline, strikeOut,
                                charSet, outPrecision, clipPrecision, quality, pitchAndFamily, faceName));
}

BOOL CFont::CreatePointFont(int pointSize, const char16_t* faceName, CDC* dc)
{
    // lfHeight carries tenths of a point here, 120 for a 12 point font, until
    // CreatePointFontIndirect converts it.
    LOGFONTW lf = MakeLogFont(pointSize, FW_NORMAL, faceName ? faceName : u"", 0);
    return CreatePointFontIndirect(&lf, dc);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONTW* font, CDC* dc)
{
    if (!font)
        return FALSE;
    LOGFONTW lf = *font;
    // Without a device context the screen resolution is used and the DPtoLP step is skipped, so
    // device units serve as the logical ones. The division by 720 is 72 points per inch times ten,
    // and adding 360 rounds to nearest: 110 at 96 dpi gives (10560 + 360) / 720 = 15. The 64-bit
    // product avoids overflow.
    const int dpiY = dc ? dc->GetDeviceCaps(LOGPIXELSY) : kScreenDpi;
    // Tenths of a point to device units, then to logical units of the device context.
    const long long device = (static_cast<long long>(dpiY) * lf.lfHeight + 360) / 720;
    // Two points are converted rather than one so that a shifted origin cancels out in the
    // difference.
    POINT points[2] = {{0, 0}, {0, static_cast<LONG>(device)}};
    if (dc)
        dc->DPtoLP(points, 2);
    // abs copes with a mapping whose y axis points up. The negative sign asks for a character
    // height rather than a cell height, as LOGFONT defines it.
    lf.lfHeight = -std::abs(points[1].y - points[0].y);
    return CreateFontIndirect(&lf);
}

CFont* CFont::FromHandle(HFONT handle)
{
    return static_cast<CFont*>(CGdiObject::FromHandle(handle));
}

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom)
{
    return Attach(::CreateRectRgn(left, top, right, bottom));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT rect)
{
    return Attach(::CreateRectRgnIndirect(rect));
}

void CRgn::SetRectRgn(int left, int top, int right, int bottom)
{
    HRGN region = *this;
    if (!region)
        return;
    // The new area is copied into the existing handle, so the handle value stays the same for
    // everyone who holds it; the helper region is then deleted.
    HRGN fresh = ::CreateRectRgn(left, top, right, bottom);
    region->m_region = fresh->m_region;
    ::DeleteObject(fresh);
}

int CRgn::CombineRgn(const CRgn* source1, const CRgn* source2, int mode)
{
    // This object must already hold a region to receive the result; otherwise the call returns
    // RGN_ERROR.
    return ::CombineRgn(*this, source1 ? static_cast<HRGN>(*source1) : nullptr,
                        source2 ? static_cast<HRGN>(*source2) : nullptr, mode);
}

int CRgn::OffsetRgn(int dx, int dy)
{
    HRGN region = *this;
    if (!region)
        return RGN_ERROR;
    region->m_region.translate(dx, dy);
    return RegionType(region->m_region);
}

BOOL CRgn::PtInRegion(int x, int y) const
{
    HRGN region = *this;
    return region && region->m_region.contains(QPoint(x, y));
}

BOOL CRgn::RectInRegion(LPCRECT rect) const
{
    HRGN region = *this;
    if (!region || !rect)
        return FALSE;
    // Going through a region applies the same edge rules as CreateRectRgn: a rectangle that starts
    // at x = 10 does not touch a region that spans 0 to 10. Any overlap counts as a hit, not just
    // full containment.
    HRGN probe = ::CreateRectRgnIndirect(rect);
    const bool hit = region->m_region.intersects(probe->m_region);
    ::DeleteObject(probe);
    return hit;
}

int CRgn::GetRgnBox(LPRECT rect) const
{
    HRGN region = *this;
    if (!region || !rect)
        return RGN_ERROR;
    // QRect reports the last pixel inside, so 1 is added to get back to exclusive edges: pixels 0
    // to 9 give a right edge of 10. An empty region yields an all-zero rectangle.
    const QRect box = region->m_region.boundingRect();
    *rect = box.isEmpty() ? RECT{} : RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    return RegionType(region->m_region);
}

BOOL CRgn::EqualRgn(const CRgn* other) const
{
    HRGN region = *this;
    // Compares the areas, not the handles. A wrapper without a region equals nothing, not even
    // another empty wrapper.
    return region && other && static_cast<HRGN>(*other) &&
           region->m_region == static_cast<HRGN>(*other)->m_region;
}

CRgn* CRgn::FromHandle(HRGN handle)
{
    return static_cast<CRgn*>(CGdiObject::FromHandle(handle));
}

/*
 * Implements a GDI-style device context on top of QPainter. CDC forwards to its Impl, which holds
 * a copyable State (selected objects, colours, mapping, clip) and a painter that is borrowed, or
 * begun for a bitmap or device. Drawing calls map logical points to device pixels, obtain the
 * painter through Painter, PrepareShape or PrepareFill, and then paint; plain lines into 32-bit
 * images bypass it. CreateCompatibleDC, AttachPainter or AttachDevice has to come first. An open
 * path collects lines and shapes instead of painting them.
 */
#include "platform/ui/DC.h"

#include "platform/ui/SysColor.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

using platform::ui::CBitmapHandle;
using platform::ui::CBrushHandle;
using platform::ui::CFontHandle;
using platform::ui::CGdiHandle;
using platform::ui::CPenHandle;
using platform::ui::CSelection;
using platform::ui::kScreenDpi;
using platform::ui::ResolveFaceName;
using platform::ui::ToQColor;

namespace
{

// a * b / c rounded half away from zero, as GDI's coordinate arithmetic does.
long long MulDivRound(long long a, long long b, long long c)
{
    // With c zero the result is zero instead of a division by zero. Otherwise the quotient is cut
    // towards zero and then pushed one away from it when the remainder is at least half of c: 7 *
    // 1 / 2 gives 3 remainder 1, so 4, and -7 * 1 / 2 gives -4.
    if (c == 0)
        return 0;
    const long long n = a * b;
    long long q = n / c;
    const long long r = n % c;
    if (2 * std::llabs(r) >= std::llabs(c))
        q += ((n < 0) != (c < 0)) ? -1 : 1;
    return q;
}

int Clamp(long long v)
{
    return static_cast<int>(std::clamp<long long>(v, -(1LL << 30), 1LL << 30));
}

QString ToQString(const char16_t* text, int count)
{
    if (!text)
        return {};
    // A negative count asks for the length up to the terminating zero, so a text without one needs
    // its real count.
    if (count < 0)
        count = static_cast<int>(std::char_traits<char16_t>::length(text));
    return QString::fromUtf16(text, count);
}

// A rectangle of device units from two corners, right and bottom exclusive.
QRect DeviceRect(QPoint a, QPoint b)
{
    // Mapping can flip an axis, so the corners arrive in any order. (5, 2) and (1, 8) give left 1,
    // top 2, width 4, height 6; QRect::right() is then 4, the last column covered, not the edge at
    // 5.
    const int left = std::min(a.x(), b.x());
    const int right = std::max(a.x(), b.x());
    const int top = std::min(a.y(), b.y());
    const int bottom = std::max(a.y(), b.y());
    return QRect(left, top, right - left, bottom - top);
}

QPainter::CompositionMode Rop2Mode(int rop2)
{
    // R2_COPYPEN, R2_BLACK and R2_WHITE land in the default: the last two paint normally with a
    // colour that MakePen and MakeBrush have already replaced. R2_NOP does not get here from
    // PrepareShape, which returns before asking.
    switch (rop2)
    {
    case R2_XORPEN:
        return QPainter::RasterOp_SourceXorDestination;
    case R2_NOTXORPEN:
        return QPainter::RasterOp_NotSourceXorDestination;
    case R2_NOT:
        return QPainter::RasterOp_NotDestination;
    case R2_MASKPEN:
        return QPainter::RasterOp_SourceAndDestination;
    case R2_MERGEPEN:
        return QPainter::RasterOp_SourceOrDestination;
    case R2_NOTCOPYPEN:
        return QPainter::RasterOp_NotSource;
    case R2_NOTMASKPEN:
        return QPainter::RasterOp_NotSourceOrNotDestination;
    case R2_NOTMERGEPEN:
        return QPainter::RasterOp_NotSourceAndNotDestination;
    case R2_MASKNOTPEN:
        return QPainter::RasterOp_NotSourceAndDestination;
    case R2_MASKPENNOT:
        return QPainter::RasterOp_SourceAndNotDestination;
    case R2_MERGENOTPEN:
        return QPainter::RasterOp_NotSourceOrDestination;
    case R2_MERGEPENNOT:
        return QPainter::RasterOp_SourceOrNotDestination;
    default:
        return QPainter::CompositionMode_SourceOver;
    }
}

std::optional<QPainter::CompositionMode> BlitMode(DWORD rop)
{
    switch (rop)
    {
    case SRCCOPY:
        return QPainter::CompositionMode_Source;
    case SRCINVERT:
        return QPainter::RasterOp_SourceXorDestination;
    case SRCAND:
        return QPainter::RasterOp_SourceAndDestination;
    case SRCPAINT:
        return QPainter::RasterOp_SourceOrDestination;
    case NOTSRCCOPY:
        return QPainter::RasterOp_NotSource;
    case MERGEPAINT:
        return QPainter::RasterOp_NotSourceOrDestination;
    case SRCERASE:
        return QPainter::RasterOp_SourceAndNotDestination;
    case NOTSRCERASE:
        return QPainter::RasterOp_NotSourceAndNotDestination;
    default:
        return std::nullopt;
    }
}

// Qt's one-pixel lines leave out the end point of larger major coordinate; GDI
// leaves out the end point of the line. A line running backwards is therefore
// drawn shifted by one step towards its start.
QLineF GdiLine(QPoint from, QPoint to)
{
    // From (10, 0) to (4, 0) the step is (1, 0), so the result runs from (5, 0) to (11, 0): pixels
    // 5 to 10 are covered, with the start at 10 kept and the end at 4 left out. Equal points count
    // as not backwards and return before the division by major, which would be zero.
    const int dx = to.x() - from.x();
    const int dy = to.y() - from.y();
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const bool backwards = xMajor ? dx < 0 : dy < 0;
    if (!backwards)
        return QLineF(from, to);
    const double major = xMajor ? std::abs(dx) : std::abs(dy);
    const QPointF step(-dx / major, -dy / major);
    return QLineF(QPointF(to) + step, QPointF(from) + step);
}

// The pixels the painter's one-pixel cosmetic pen covers along a line that
// lies inside the clip, without antialiasing: the same fixed-point walk, in
// 26.6 coordinates with a 16.16 step, one pixel per row or column of the
// major direction, the end of larger coordinate left out.
template <typename Plot>
void WalkCosmeticLine(const QLineF& line, Plot&& plot)
{
    // A line from (0, 0) to (4, 2) becomes (0, 0) to (256, 128) in 64ths. Its y step is 0.5, and
    // the start bias of half a pixel puts y at 0.25, so the walk plots (0, 0), (1, 0), (2, 1) and
    // (3, 1). Column 4 is the end left out.
    const auto fixed = [](double v) { return static_cast<int>(v * 64.0); };
    int x1 = fixed(line.x1());
    int y1 = fixed(line.y1());
    int x2 = fixed(line.x2());
    int y2 = fixed(line.y2());
    const auto step = [](int minor, int major)
    { return static_cast<int>((static_cast<long long>(minor) << 16) / major); };
    if (std::abs(x2 - x1) < std::abs(y2 - y1))
    {
        if (y1 > y2)
        {
            std::swap(x1, x2);
            std::swap(y1, y2);
        }
        const int xinc = step(x2 - x1, y2 - y1);
        int y = (y1 + 32) >> 6;
        const int ys = (y2 + 32) >> 6;
        if (y == ys)
            return;
        // The bias applies to a positive step only and moves the place where the minor coordinate
        // enters the next pixel. Multiplying by 1 << 10 lifts 26.6 to 16.16. The arithmetic has to
        // stay as it is, since these pixels must match those the painter strokes.
        const int round = xinc > 0 ? 32 : 0;
        int x = x1 * (1 << 10) + (((y * (1 << 6)) + round - y1) * xinc >> 6);
        for (; y < ys; ++y, x += xinc)
            plot(x >> 16, y);
        return;
    }
    if (x1 > x2)
    {
        std::swap(x1, x2);
        std::swap(y1, y2);
    }
    // Equal major ends mean a line of no length, as the major distance is the larger one; leaving
    // here also keeps step from dividing by zero.
    if (x1 == x2)
        return;
    const int yinc = step(y2 - y1, x2 - x1);
    int x = (x1 + 32) >> 6;
    const int xs = (x2 + 32) >> 6;
    if (x == xs)
        return;
    const int round = yinc > 0 ? 32 : 0;
    int y = y1 * (1 << 10) + (((x * (1 << 6)) + round - x1) * yinc >> 6);
    for (; x < xs; ++x, y += yinc)
        plot(x, y >> 16);
}

// A copy of the image with every alpha byte 0xFF: what a copy onto the screen or paper shows.
QImage Opaque(const QImage& image)
{
    // convertToFormat can return an image that shares pixels with the source when the format
    // already fits. The copy gets pixels of its own before the loop, so setting the alpha bytes
    // leaves the source untouched.
    QImage copy = image.convertToFormat(QImage::Format_ARGB32);
    copy.detach();
    for (int y = 0; y < copy.height(); ++y)
    {
        auto* row = reinterpret_cast<QRgb*>(copy.scanLine(y));
        for (int x = 0; x < copy.width(); ++x)
            row[x] |= 0xFF000000u;
    }
    return copy;
}

// The part of a device context that SaveDC copies and RestoreDC puts back. The clip is kept in
// device units and the current position in logical ones, so a change of mapping moves the position
// on the device but not the clip. The path and the painter stay outside, so a restore does not
// touch a path.
struct State
{
    CSelection pen;
    CSelection brush;
    CSelection font;
    CSelection bitmap;
    COLORREF textColour = RGB(0, 0, 0);
    COLORREF bkColour = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    UINT textAlign = TA_LEFT | TA_TOP;
    int polyFillMode = ALTERNATE;
    int stretchMode = BLACKONWHITE;
    int graphicsMode = GM_COMPATIBLE;
    int mapMode = MM_TEXT;
    QPoint windowOrg;
    QPoint viewportOrg;
    QSize windowExt{1, 1};
    QSize viewportExt{1, 1};
    bool clipped = false;
    QRegion clip;
    QPoint position;
};

} // namespace

// Holds the painter, the caches and the state behind one CDC. The caches for font, shapes and
// lines are keyed by what they were made from, so a setter only changes state and the next drawing
// call finds out what is stale.
struct CDC::Impl
{
    // Painter borrows a running QPainter, Memory draws into the selected bitmap, and Device begins
    // a painter of its own on a given device, at once or at StartDoc when it is paged. None is the
    // state after Reset, when m_hDC is null.
    enum class Kind
    {
        None,
        Painter,
        Memory,
        Device
    };

    explicit Impl(CDC& owner)
        : dc(owner)
    {
    }
    ~Impl() { EndPainter(); }

    CDC& dc;
    Kind kind = Kind::None;
    QPainter* painter = nullptr;
    std::unique_ptr<QPainter> ownPainter;
    QPaintDevice* device = nullptr;
    bool printing = false;
    bool documentOpen = false;
    int pagesEnded = 0;
    // Clip changes are only marked here, and Painter hands them over before the next drawing, so
    // several clip calls in a row cost the painter one update.
    bool clipDirty = true;
    // The clip a borrowed painter had when it was attached. A clip set later is cut against it, so
    // drawing stays inside the area the painter's owner gave.
    std::optional<QRegion> baseClip;
    bool heapOwned = false;

    State state;
    std::vector<State> saved;
    // Owned while the memory device context lives; selected when nothing else is.
    CBitmapHandle* defaultBitmap = nullptr;

    bool pathOpen = false;
    std::optional<QPainterPath> path;

    // The last font made, by its description and scale, with its metrics.
    LOGFONTW fontKey{};
    double fontScale = -1.0;
    QFont font;
    std::optional<QFontMetricsF> fontMetrics;
    // Widths of texts by font, kept from one drawing to the next: axes
    // measure the same labels every time. Few fonts, bounded, and emptied
    // when the device changes.
    struct MeasuredFont
    {
        LOGFONTW key{};
        double scale = 0.0;
        QHash<QString, double> advances;
    };
    std::vector<MeasuredFont> measured;
    std::size_t measuring = 0; // the current font's, in measured

    struct ShapeKey
    {
        std::uint64_t pen = 0;
        std::uint64_t brush = 0;
        int rop2 = 0;
        double scale = -1.0;
        bool operator==(const ShapeKey&) const = default;
    };
    ShapeKey shapeKey;
    QPen shapePen;
    QBrush shapeBrush;
    // The pen draws straight lines as opaque pixels of straightPixel,
    // straightWidth pixels wide (a solid two-pixel pen with round caps too).
    bool straightPen = false;
    int straightWidth = 1;
    QRgb straightPixel = 0;
    // The clip last given to the painter, in device units; none: unclipped.
    std::optional<QRegion> appliedClip;
    // Counts the clips given to the painter, so that what was decided for one is not kept for the next.
    std::uint64_t clipSerial = 0;

    // Where solid one-pixel lines are written straight into the image:
    // decided once for a painter, pen, mode, scale and clip, not per line.
    struct DirectKey
    {
        const QPainter* painter = nullptr;
        const QPaintDevice* device = nullptr;
        std::uint64_t pen = 0;
        int rop2 = 0;
        int viewportWidth = 0;
        int windowWidth = 0;
        std::uint64_t clip = 0;
        bool operator==(const DirectKey&) const = default;
    };
    struct DirectLines
    {
        QImage* image = nullptr; // null: lines go through the painter
        QRgb pixel = 0;
        int width = 1;
        qsizetype stride = 0;
        std::vector<QRect> rects; // the clip inside the image
        QRect bounds;             // of the rectangles
    };
    std::optional<DirectKey> directKey;
    DirectLines direct;

    void Reset()
    {
        // The order matters. The painter ends before the selections go, because dropping them may
        // free the image it draws into. The bitmap's m_dc is cleared so that another context may
        // select it, and the default bitmap is asked to go only after state and saved have let go
        // of it.
        EndPainter();
        if (state.bitmap.Get())
            static_cast<CBitmapHandle*>(state.bitmap.Get())->m_dc = nullptr;
        saved.clear();
        state = State();
        if (defaultBitmap)
        {
            defaultBitmap->RequestDelete();
            defaultBitmap = nullptr;
        }
        kind = Kind::None;
        painter = nullptr;
        device = nullptr;
        // ScaleY gives no negative value, so -1 forces Font to build again. It has to be set
        // wherever measured is emptied: an early return from Font would leave measuring as an
        // index into an empty vector.
        fontScale = -1.0;
        measured.clear();
        shapeKey = ShapeKey();
        directKey.reset();
        printing = false;
        documentOpen = false;
        pagesEnded = 0;
        baseClip.reset();
        appliedClip.reset();
        pathOpen = false;
        path.reset();
        dc.m_hDC = nullptr;
    }

    void SelectDefaults()
    {
        state.pen = CSelection(GetStockObject(BLACK_PEN));
        state.brush = CSelection(GetStockObject(WHITE_BRUSH));
        state.font = CSelection(GetStockObject(DEFAULT_GUI_FONT));
    }

    void EndPainter()
    {
        // A borrowed painter stays active and its pointer is kept, since this context did not
        // begin it; Reset clears the pointer itself.
        if (ownPainter && ownPainter->isActive())
            ownPainter->end();
        ownPainter.reset();
        if (kind != Kind::Painter)
            painter = nullptr;
    }

    bool BeginPainter(QPaintDevice* target)
    {
        EndPainter();
        ownPainter = std::make_unique<QPainter>();
        if (!ownPainter->begin(target))
        {
            ownPainter.reset();
            return false;
        }
        painter = ownPainter.get();
        PreparePainter();
        return true;
    }

    void PreparePainter()
    {
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        // A fresh painter knows nothing of the clip in state, so the clip is marked as due.
        // Applying it also raises clipSerial, which makes a line decision taken for an earlier
        // painter stale even if the new one sits at the same address.
        clipDirty = true;
    }

    // The memory device context draws into the bitmap selected now.
    void BindBitmap()
    {
        // Called once the new bitmap is in state. Font sizes and text widths depend on the device
        // they were measured for, so both caches are dropped with the old image. Setting m_dc
        // marks the bitmap as taken, which SelectHandle checks before another context may select
        // it.
        auto* bitmap = static_cast<CBitmapHandle*>(state.bitmap.Get());
        EndPainter();
        device = bitmap ? &bitmap->m_image : nullptr;
        fontScale = -1.0;
        measured.clear();
        if (bitmap)
        {
            bitmap->m_dc = &dc;
            BeginPainter(&bitmap->m_image);
        }
    }

    bool IsPaged() const { return device && dynamic_cast<QPagedPaintDevice*>(device) != nullptr; }

    QPainter* Painter()
    {
        // A paged device that is drawn on before any StartDoc gets an unnamed document here. The
        // cast picks the overload that takes a name, as a bare nullptr would fit both. The result
        // is null when nothing is attached or the painter has stopped, so callers test it.
        if (!painter && kind == Kind::Device && !documentOpen)
            dc.StartDoc(static_cast<const char16_t*>(nullptr));
        if (!painter || !painter->isActive())
            return nullptr;
        if (clipDirty)
            ApplyClip();
        return painter;
    }

    bool RasterOps() const
    {
        // Not every paint engine has raster operations. Without them PrepareShape falls back to
        // plain painting, InvertRect does nothing and StretchBlt refuses modes other than a copy.
        return painter && painter->paintEngine() &&
               painter->paintEngine()->hasFeature(QPaintEngine::RasterOpModes);
    }

    bool DrawsIntoArgbImage() const
    {
        auto* image = dynamic_cast<QImage*>(device);
        return image && image->format() == QImage::Format_ARGB32;
    }

    QRect DeviceBounds() const
    {
        if (!device)
            return {};
        return QRect(0, 0, device->width(), device->height());
    }

    void ApplyClip()
    {
        // The effective clip is the user's clip cut with baseClip, or whichever of the two exists;
        // with neither, clipping is switched off. appliedClip keeps what the painter was told,
        // because DecideDirect reads it to limit the pixels written past the painter.
        clipDirty = false;
        ++clipSerial;
        if (!state.clipped && !baseClip)
        {
            appliedClip.reset();
            painter->setClipping(false);
            return;
        }
        QRegion region = state.clipped ? state.clip : *baseClip;
        if (state.clipped && baseClip)
            region = region.intersected(*baseClip);
        appliedClip = region;
        painter->setClipRegion(region);
    }

    // Mapping.
    // Equal extents map without the division, by far the common case.
    static long long Scale(long long value, int numerator, int denominator)
    {
        return numerator == denominator ? value : MulDivRound(value, numerator, denominator);
    }
    int MapX(long long x) const
    {
        // A point loses the window origin, is scaled by viewport over window extent and gains the
        // viewport origin. With window extent 100, viewport extent 96 and both origins zero, 50
        // maps to 48; in MapY an extent of -96 gives -48, which is how y grows upwards.
        return Clamp(Scale(x - state.windowOrg.x(), state.viewportExt.width(), state.windowExt.width()) +
                     state.viewportOrg.x());
    }
    int MapY(long long y) const
    {
        return Clamp(Scale(y - state.windowOrg.y(), state.viewportExt.height(), state.windowExt.height()) +
                     state.viewportOrg.y());
    }
    int UnmapX(long long x) const
    {
        // The inverse of MapX: the viewport origin goes first and the extents swap places.
        // Rounding makes the pair inexact: with window 100 and viewport 96, logical 12 maps to
        // pixel 12, which comes back as 13.
        return Clamp(
            MulDivRound(x - state.viewportOrg.x(), state.windowExt.width(), state.viewportExt.width()) +
            state.windowOrg.x());
    }
    int UnmapY(long long y) const
    {
        return Clamp(
            MulDivRound(y - state.viewportOrg.y(), state.windowExt.height(), state.viewportExt.height()) +
            state.windowOrg.y());
    }
    QPoint Map(int x, int y) const { return {MapX(x), MapY(y)}; }
    QRect MapRect(int left, int top, int right, int bottom) const
    {
        return DeviceRect(Map(left, top), Map(right, bottom));
    }
    double ScaleX() const
    {
        return std::abs(static_cast<double>(state.viewportExt.width()) / state.windowExt.width());
    }
    double ScaleY() const
    {
        return std::abs(static_cast<double>(state.viewportExt.height()) / state.windowExt.height());
    }
    int LengthToLogicalX(int device) const
    {
        // Lengths carry no origin and no direction, so the extents are taken as absolute: where y
        // grows upwards, a text height still comes out positive.
        return Clamp(
            MulDivRound(device, std::abs(state.windowExt.width()), std::abs(state.viewportExt.width())));
    }
    int LengthToLogicalY(int device) const
    {
        return Clamp(
            MulDivRound(device, std::abs(state.windowExt.height()), std::abs(state.viewportExt.height())));
    }

    void MakeIsotropic()
    {
        if (state.mapMode != MM_ISOTROPIC)
            return;
        // Only the viewport extent gives way, on the axis with the larger scale: window 100 x 100
        // with viewport 200 x 50 has scales 2 and 0.5, so the viewport becomes 50 x 50. The sign
        // is kept and the size stays at least 1. The order of calls counts: from extents of 1 x 1,
        // window 200 x 50 then viewport 200 x 50 gives 1:1, while the other way round ends at
        // viewport 50 x 13.
        const double sx = ScaleX();
        const double sy = ScaleY();
        if (sx == sy)
            return;
        auto& v = state.viewportExt;
        if (sx > sy)
        {
            const int w = static_cast<int>(std::lround(std::abs(state.windowExt.width()) * sy));
            v.setWidth(v.width() < 0 ? -std::max(w, 1) : std::max(w, 1));
        }
        else
        {
            const int h = static_cast<int>(std::lround(std::abs(state.windowExt.height()) * sx));
            v.setHeight(v.height() < 0 ? -std::max(h, 1) : std::max(h, 1));
        }
    }

    // Objects made from the selection.
    const CPenHandle* Pen() const { return static_cast<const CPenHandle*>(state.pen.Get()); }
    const CBrushHandle* Brush() const { return static_cast<const CBrushHandle*>(state.brush.Get()); }

    QPen MakePen(const CPenHandle* handle) const
    {
        if (!handle)
            return Qt::NoPen;
        const int style = handle->m_style & PS_STYLE_MASK;
        if (style == PS_NULL)
            return Qt::NoPen;
        // R2_BLACK and R2_WHITE ignore the pen's colour, so it is replaced here and the pen is
        // painted normally. The result then depends on rop2, which is why ShapeKey contains it.
        QColor colour = ToQColor(handle->m_colour);
        if (state.rop2 == R2_BLACK)
            colour = Qt::black;
        else if (state.rop2 == R2_WHITE)
            colour = Qt::white;
        const bool geometric = (handle->m_style & PS_TYPE_MASK) == PS_GEOMETRIC;
        // A width of zero or less means one device pixel at any scale. Others follow the
        // horizontal scale, also for vertical lines: width 3 at scale 0.5 gives lround(1.5), so 2,
        // and the result does not drop below 1.
        const int width =
            handle->m_width <= 0 ? 1 : std::max(1, static_cast<int>(std::lround(handle->m_width * ScaleX())));
        QPen pen(colour);
        if (width == 1 && !geometric)
        {
            // A one-pixel pen leaves out the end point of each line, as GDI does.
            pen.setWidth(1);
            pen.setCosmetic(true);
            pen.setCapStyle(Qt::FlatCap);
        }
        else
        {
            pen.setWidth(width);
            switch (handle->m_style & PS_ENDCAP_MASK)
            {
            case PS_ENDCAP_SQUARE:
                pen.setCapStyle(Qt::SquareCap);
                break;
            case PS_ENDCAP_FLAT:
                pen.setCapStyle(Qt::FlatCap);
                break;
            default:
                pen.setCapStyle(Qt::RoundCap);
                break;
            }
            switch (handle->m_style & PS_JOIN_MASK)
            {
            case PS_JOIN_BEVEL:
                pen.setJoinStyle(Qt::BevelJoin);
                break;
            case PS_JOIN_MITER:
                pen.setJoinStyle(Qt::MiterJoin);
                break;
            default:
                pen.setJoinStyle(Qt::RoundJoin);
                break;
            }
        }
        // Styled lines wider than one pixel are solid unless the pen is geometric.
        if (width == 1 || geometric)
        {
            switch (style)
            {
            case PS_DASH:
                pen.setStyle(Qt::DashLine);
                break;
            case PS_DOT:
                pen.setStyle(Qt::DotLine);
                break;
            case PS_DASHDOT:
                pen.setStyle(Qt::DashDotLine);
                break;
            case PS_DASHDOTDOT:
                pen.setStyle(Qt::DashDotDotLine);
                break;
            case PS_ALTERNATE:
                pen.setDashPattern({1.0, 1.0});
                break;
            default:
                break;
            }
        }
        return pen;
    }

    QBrush MakeBrush(const CBrushHandle* handle) const
    {
        // A missing or null brush fills nothing, so shapes keep only their outline. As with pens,
        // R2_BLACK and R2_WHITE replace the colour. A hatch value without a case of its own,
        // HS_DIAGCROSS among them, gives the diagonal cross.
        if (!handle || handle->m_brush.lbStyle == BS_NULL)
            return Qt::NoBrush;
        QColor colour = ToQColor(handle->m_brush.lbColor);
        if (state.rop2 == R2_BLACK)
            colour = Qt::black;
        else if (state.rop2 == R2_WHITE)
            colour = Qt::white;
        if (handle->m_brush.lbStyle != BS_HATCHED)
            return QBrush(colour);
        switch (handle->m_brush.lbHatch)
        {
        case HS_HORIZONTAL:
            return QBrush(colour, Qt::HorPattern);
        case HS_VERTICAL:
            return QBrush(colour, Qt::VerPattern);
        case HS_FDIAGONAL:
            return QBrush(colour, Qt::FDiagPattern);
        case HS_BDIAGONAL:
            return QBrush(colour, Qt::BDiagPattern);
        case HS_CROSS:
            return QBrush(colour, Qt::CrossPattern);
        default:
            return QBrush(colour, Qt::DiagCrossPattern);
        }
    }

    bool Hatched(const CBrushHandle* handle) const { return handle && handle->m_brush.lbStyle == BS_HATCHED; }

    const QFont& Font()
    {
        // The selected font is compared by its whole description, not by handle, so selecting an
        // equal font again costs no rebuild. Metrics are taken for the device, since the same
        // pixel size can measure differently on another one. Measure then points measuring at the
        // widths kept for this font. The object returned is overwritten by the next rebuild.
        const auto* handle = static_cast<const CFontHandle*>(state.font.Get());
        const LOGFONTW lf = handle ? handle->m_font : LOGFONTW{};
        const double scale = ScaleY();
        if (scale == fontScale && std::memcmp(&lf, &fontKey, sizeof lf) == 0)
            return font;
        fontKey = lf;
        fontScale = scale;
        font = MakeFont(lf, scale);
        fontMetrics.emplace(font, device);
        Measure(lf, scale);
        return font;
    }

    void Measure(const LOGFONTW& lf, double scale)
    {
        // Finds the width table for this font and scale, or adds an empty one, and leaves its
        // index in measuring. At 16 fonts the whole list is dropped rather than one entry, which
        // keeps the bound without any record of use.
        constexpr std::size_t Fonts = 16;
        for (measuring = 0; measuring < measured.size(); ++measuring)
        {
            const MeasuredFont& m = measured[measuring];
            if (m.scale == scale && std::memcmp(&m.key, &lf, sizeof lf) == 0)
                return;
        }
        if (measured.size() == Fonts)
            measured.clear();
        measured.push_back({lf, scale, {}});
        measuring = measured.size() - 1;
    }

    // The width of a text in the current font.
    double Advance(const QString& text)
    {
        // Metrics has to run before measured is indexed, because it brings font, fontMetrics and
        // measuring up to date. A text seen before comes from the table; a new one is measured and
        // kept, and the table is emptied first when it already holds 512 texts. The width is in
        // device pixels and not rounded.
        constexpr qsizetype Texts = 512;
        const QFontMetricsF& metrics = Metrics();
        QHash<QString, double>& advances = measured[measuring].advances;
        if (const auto found = advances.constFind(text); found != advances.constEnd())
            return *found;
        if (advances.size() == Texts)
            advances.clear();
        const double width = metrics.horizontalAdvance(text);
        advances.insert(text, width);
        return width;
    }

    const QFontMetricsF& Metrics()
    {
        Font();
        return *fontMetrics;
    }

    QFont MakeFont(const LOGFONTW& lf, double scale) const
    {
        QFont f(ResolveFaceName(lf.lfFaceName));
        f.setKerning(false);
        if (lf.lfQuality == NONANTIALIASED_QUALITY)
            f.setStyleStrategy(QFont::NoAntialias);
        f.setWeight(lf.lfWeight <= 0 ? QFont::Normal
                                     : static_cast<QFont::Weight>(std::clamp<int>(lf.lfWeight, 1, 1000)));
        f.setItalic(lf.lfItalic != 0);
        f.setUnderline(lf.lfUnderline != 0);
        f.setStrikeOut(lf.lfStrikeOut != 0);
        if (lf.lfHeight < 0)
        {
            // A negative height is the character height and sets the pixel size directly: -13 at
            // scale 2 gives 26.
            f.setPixelSize(std::max(1, static_cast<int>(std::lround(-lf.lfHeight * scale))));
            return f;
        }
        // A positive height is the cell height (ascent plus descent).
        const double cell = lf.lfHeight == 0 ? 16.0 : lf.lfHeight * scale;
        // The font is measured once at 100 pixels and the wanted cell height is scaled by the
        // result. If ascent plus descent comes to 125 there, a cell of 20 needs 20 * 100 / 125, so
        // 16 pixels. A height of 0 asks for a cell of 16, which is not scaled.
        f.setPixelSize(100);
        const QFontMetricsF probe(f, device);
        const double height = probe.ascent() + probe.descent();
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(height > 0 ? cell * 100.0 / height : cell))));
        return f;
    }

    // Pen and brush are made again only when the selection, mode or scale changed.
    void UpdateShapeObjects()
    {
        // ShapeKey lists what MakePen and MakeBrush read: the objects by serial, with 0 for none,
        // the mode and the horizontal scale that sets the pen width. If either function starts to
        // read more state, that state has to join the key, or old pens stay in use.
        const ShapeKey key{Pen() ? Pen()->Serial() : 0, Brush() ? Brush()->Serial() : 0, state.rop2,
                           ScaleX()};
        if (key == shapeKey)
            return;
        shapeKey = key;
        shapePen = MakePen(Pen());
        shapeBrush = MakeBrush(Brush());
        const bool onePixel = shapePen.isCosmetic() && shapePen.width() <= 1;
        const bool twoPixels =
            !shapePen.isCosmetic() && shapePen.width() == 2 && shapePen.capStyle() == Qt::RoundCap;
        straightWidth = twoPixels ? 2 : 1;
        // Direct writing replaces pixels, so it fits only modes that leave nothing of the
        // destination, and a solid pen without transparency. Dashed pens, pens of three pixels or
        // more and the mixing modes go through the painter.
        straightPen = shapePen.style() == Qt::SolidLine && (onePixel || twoPixels) &&
                      shapePen.color().alpha() == 255 &&
                      (state.rop2 == R2_COPYPEN || state.rop2 == R2_BLACK || state.rop2 == R2_WHITE);
        straightPixel = shapePen.color().rgba();
    }

    QPainter* PrepareShape()
    {
        // Null means there is nothing to paint with: R2_NOP draws nothing, or no painter is
        // running. LineTo and Rectangle still report TRUE then, while PaintPath reports FALSE.
        if (state.rop2 == R2_NOP)
            return nullptr;
        QPainter* p = Painter();
        if (!p)
            return nullptr;
        const QPainter::CompositionMode mode =
            RasterOps() ? Rop2Mode(state.rop2) : QPainter::CompositionMode_SourceOver;
        UpdateShapeObjects();
        // The painter is told only what changed: each change costs it a state update.
        if (p->compositionMode() != mode)
            p->setCompositionMode(mode);
        // The comparison is with the painter's own pen, not with a remembered one. PolyBezier,
        // PaintPath and InvertRect change pen, brush or mode on the painter and do not set them
        // back; this is what corrects it at the next shape.
        if (p->pen() != shapePen)
            p->setPen(shapePen);
        if (p->brush() != shapeBrush)
            p->setBrush(shapeBrush);
        const Qt::BGMode bgMode = state.bkMode == OPAQUE ? Qt::OpaqueMode : Qt::TransparentMode;
        if (p->backgroundMode() != bgMode)
            p->setBackgroundMode(bgMode);
        const QColor background = ToQColor(state.bkColour);
        if (p->background().style() != Qt::SolidPattern || p->background().color() != background)
            p->setBackground(background);
        return p;
    }

    // The 32-bit image the painter draws into untransformed, whose pixels
    // may be written directly; null for any other device.
    QImage* DirectImage(const QPainter& p) const
    {
        // In each of the three formats an opaque pixel has the same bits, alpha 255 above red,
        // green and blue, so one QRgb value fits them all; other formats would need a conversion.
        if (!device || device->devType() != QInternal::Image)
            return nullptr;
        auto* image = static_cast<QImage*>(device);
        const QImage::Format format = image->format();
        if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
            format != QImage::Format_ARGB32_Premultiplied)
            return nullptr;
        return Untransformed(p) ? image : nullptr;
    }

    static bool Untransformed(const QPainter& p)
    {
        // Direct writing takes device coordinates as pixel positions and stores full colours. With
        // a lower opacity or a transformation the painter would put something else there, so lines
        // then go through it.
        return p.opacity() == 1.0 && p.worldTransform().type() == QTransform::TxNone &&
               !p.viewTransformEnabled();
    }

    // The lines' target for the current painter, pen and clip, or null when
    // lines must be stroked. Only the device context changes the state of its
    // own painter, and always back again; a painter another owner holds may
    // have been transformed since the last call, so that is looked at each time.
    const DirectLines* Direct()
    {
        QPainter* p = Painter(); // applies a clip that is due
        if (!p)
            return nullptr;
        const CPenHandle* pen = Pen();
        // The scale enters as the two widths because they decide the pen width. clipSerial stands
        // for the clip and also for a newly begun painter, whose clip is applied afresh. A
        // decision against direct writing is kept under the same key, so refused lines do not
        // repeat the checks.
        const DirectKey key{p,
                            device,
                            pen ? pen->Serial() : 0,
                            state.rop2,
                            state.viewportExt.width(),
                            state.windowExt.width(),
                            clipSerial};
        if (!directKey || !(*directKey == key))
        {
            directKey = key;
            DecideDirect(*p);
        }
        if (!direct.image || (kind == Kind::Painter && !Untransformed(*p)))
            return nullptr;
        return &direct;
    }

    void DecideDirect(const QPainter& p)
    {
        // The image pointer is cleared first and set again near the end, so an early return leaves
        // lines to the painter. The clip parts are cut to the image here, once, and FillPixels
        // relies on that. A clip that misses the image leaves rects empty, and a straight line
        // then counts as drawn without a pixel.
        direct.image = nullptr;
        direct.rects.clear();
        QImage* image = DirectImage(p);
        if (!image)
            return;
        UpdateShapeObjects();
        if (!straightPen)
            return;
        const QRect bounds(0, 0, image->width(), image->height());
        if (!appliedClip)
            direct.rects.push_back(bounds);
        else
        {
            for (const QRect& part : *appliedClip)
            {
                const QRect inside = Intersect(bounds, part);
                if (!inside.isEmpty())
                    direct.rects.push_back(inside);
            }
        }
        direct.bounds = QRect();
        for (const QRect& part : direct.rects)
            direct.bounds |= part;
        direct.image = image;
        direct.pixel = straightPixel;
        direct.width = straightWidth;
        direct.stride = image->bytesPerLine();
    }

    static QRect Intersect(const QRect& a, const QRect& b)
    {
        // Right and bottom are computed as left plus width and top plus height, as QRect::right()
        // is one less. Columns 0 to 9 and 8 to 13 give left 8, right edge 10 and width 2.
        // Rectangles that do not meet get width or height 0, which isEmpty recognises.
        const int left = std::max(a.left(), b.left());
        const int top = std::max(a.top(), b.top());
        const int right = std::min(a.left() + a.width(), b.left() + b.width());
        const int bottom = std::min(a.top() + a.height(), b.top() + b.height());
        return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
    }

    // Four rows a step: tall columns are the bulk of a dense trend's pixels.
    static void FillColumn(uchar* row, qsizetype stride, int count, QRgb pixel)
    {
        // row advances by stride bytes, a full image row, so it moves straight down one column. A
        // count of 10 runs two blocks of four and then two single rows.
        for (; count >= 4; count -= 4, row += 4 * stride)
        {
            *reinterpret_cast<QRgb*>(row) = pixel;
            *reinterpret_cast<QRgb*>(row + stride) = pixel;
            *reinterpret_cast<QRgb*>(row + 2 * stride) = pixel;
            *reinterpret_cast<QRgb*>(row + 3 * stride) = pixel;
        }
        for (; count > 0; --count, row += stride)
            *reinterpret_cast<QRgb*>(row) = pixel;
    }

    // Opaque pixels written straight into the rows the painter draws into
    // (its buffer, never a detached copy), inside the clip.
    static void FillPixels(const DirectLines& target, const QRect& rect)
    {
        auto* bits = const_cast<uchar*>(target.image->constBits());
        for (const QRect& part : target.rects)
        {
            const QRect cut = Intersect(rect, part);
            if (cut.isEmpty())
                continue;
            uchar* row = bits + cut.top() * target.stride + cut.left() * qsizetype(sizeof(QRgb));
            if (cut.width() == 1)
            {
                FillColumn(row, target.stride, cut.height(), target.pixel);
                continue;
            }
            for (int n = cut.height(); n > 0; --n, row += target.stride)
                std::fill_n(reinterpret_cast<QRgb*>(row), cut.width(), target.pixel);
        }
    }

    // A solid one-pixel line onto a 32-bit image is written directly, the
    // same pixels the painter strokes at a fraction of its per-line cost:
    // along a row or a column it covers a rectangle of pixels; a slanted line
    // is walked as the painter walks it when it lies inside the clip's bounds.
    // False when the line must be stroked; from != to.
    bool DrawDirectLine(QPoint from, QPoint to)
    {
        const bool horizontal = from.y() == to.y();
        const bool vertical = from.x() == to.x();
        const DirectLines* target = Direct();
        if (!target)
            return false;
        // Two-pixel pens are written directly along rows and columns only; a slanted one returns
        // false and is stroked.
        if (target->width == 2)
            return (horizontal || vertical) && DrawWideStraightLine(*target, from, to, horizontal);
        if (!horizontal && !vertical)
            return DrawSlantedLine(*target, from, to);
        // The end point is left out.
        const int a = horizontal ? from.x() : from.y();
        const int b = horizontal ? to.x() : to.y();
        // From 2 to 6 this gives first 2 and length 4, so pixels 2 to 5. From 6 to 2 it gives
        // first 3 and length 4, so pixels 3 to 6: the start is kept and the end left out in either
        // direction.
        const int first = a < b ? a : b + 1;
        const int length = std::abs(b - a);
        FillPixels(*target,
                   horizontal ? QRect(first, from.y(), length, 1) : QRect(from.x(), first, 1, length));
        return true;
    }

    // A two-pixel round-capped pen along a row or column covers the pixels
    // whose centres lie within one pixel of the line: the two rows or
    // columns either side of it, one pixel past each end. No pixel centre lies
    // near the caps' edge, so the painter's flattened arcs give the same.
    static bool DrawWideStraightLine(const DirectLines& target, QPoint from, QPoint to, bool horizontal)
    {
        // GdiLine is applied here too, so that a line run backwards shifts just as the stroked one
        // would. (2, 5) to (6, 5) gives lo 2, hi 6 and the rectangle at (1, 4), 6 wide and 2 high;
        // drawn from 6 to 2 it starts at column 2 instead.
        const QLineF line = GdiLine(from, to);
        const int lo = static_cast<int>(
            std::lround(horizontal ? std::min(line.x1(), line.x2()) : std::min(line.y1(), line.y2())));
        const int hi = static_cast<int>(
            std::lround(horizontal ? std::max(line.x1(), line.x2()) : std::max(line.y1(), line.y2())));
        const int across = horizontal ? from.y() : from.x();
        const int length = hi - lo + 2;
        FillPixels(target,
                   horizontal ? QRect(lo - 1, across - 1, length, 2) : QRect(across - 1, lo - 1, 2, length));
        return true;
    }

    static bool DrawSlantedLine(const DirectLines& target, QPoint from, QPoint to)
    {
        const QLineF line = GdiLine(from, to);
        // Inside the bounds the painter neither cuts the line nor skips a pixel.
        const QRectF bounds(target.bounds);
        const auto inside = [&bounds](const QPointF& p)
        {
            return p.x() >= bounds.left() && p.x() <= bounds.right() && p.y() >= bounds.top() &&
                   p.y() <= bounds.bottom();
        };
        // A line with an end outside the clip's bounds is left to the painter. The bounds may
        // enclose gaps in a clip of several rectangles, so a line inside them still needs the test
        // for each pixel below.
        if (target.bounds.isEmpty() || !inside(line.p1()) || !inside(line.p2()))
            return false;
        auto* bits = const_cast<uchar*>(target.image->constBits());
        const qsizetype stride = target.stride;
        const QRgb pixel = target.pixel;
        // The box is widened by a pixel because GdiLine may shift the line by one step. If one
        // clip rectangle contains it, no pixel needs a test of its own; otherwise each is looked
        // up in the rectangles before it is written.
        const QRect box = QRect(from, to).normalized().adjusted(-1, -1, 1, 1);
        const QRect* single = nullptr;
        for (const QRect& part : target.rects)
            if (part.contains(box))
                single = &part;
        WalkCosmeticLine(line,
                         [&](int x, int y)
                         {
                             if (!single && !std::any_of(target.rects.begin(), target.rects.end(),
                                                         [x, y](const QRect& r) { return r.contains(x, y); }))
                                 return;
                             *reinterpret_cast<QRgb*>(bits + y * stride + x * qsizetype(sizeof(QRgb))) =
                                 pixel;
                         });
        return true;
    }

    QPainter* PrepareFill()
    {
        QPainter* p = Painter();
        if (!p)
            return nullptr;
        // Fills ignore rop2: the mode is set to plain painting each time, and PrepareShape sets
        // the shape's mode again when needed.
        p->setCompositionMode(QPainter::CompositionMode_SourceOver);
        return p;
    }

    void FillDevice(const QRect& rect, const QColor& colour)
    {
        if (rect.isEmpty())
            return;
        if (QPainter* p = PrepareFill())
            p->fillRect(rect, colour);
    }

    void FillDeviceWithBrush(const QRect& rect, const CBrushHandle* handle)
    {
        if (rect.isEmpty() || !handle)
            return;
        QPainter* p = PrepareFill();
        if (!p)
            return;
        // Hatching paints only its lines, so in OPAQUE mode the gaps are first filled with the
        // background colour; in TRANSPARENT mode what was there shows between the lines.
        if (Hatched(handle) && state.bkMode == OPAQUE)
            p->fillRect(rect, ToQColor(state.bkColour));
        p->fillRect(rect, MakeBrush(handle));
    }

    // Source image of a blit: the bitmap of a memory device context, or an image device.
    const QImage* SourceImage(CDC* source) const
    {
        if (!source)
            return nullptr;
        return dynamic_cast<const QImage*>(source->m_impl->device);
    }

    void Select(CSelection& slot, CGdiHandle* handle) { slot = CSelection(handle); }
};

CDC::CDC()
    : m_impl(std::make_unique<Impl>(*this))
{
}

CDC::CDC(QPainter* painter)
    : CDC()
{
    AttachPainter(painter);
}

CDC::~CDC()
{
    m_impl->Reset();
}

// Makes a memory context that draws into a selected bitmap. The context passed in is not read. A
// black one-pixel bitmap is selected at first, and drawing lands in this one pixel until the
// caller selects a bitmap of its own. m_hDC points to the object itself; other methods take a null
// there as not attached.
BOOL CDC::CreateCompatibleDC(CDC*)
{
    m_impl->Reset();
    m_impl->kind = Impl::Kind::Memory;
    m_impl->SelectDefaults();
    QImage single(1, 1, QImage::Format_ARGB32);
    single.fill(0xFF000000u);
    m_impl->defaultBitmap = new CBitmapHandle(std::move(single));
    m_impl->state.bitmap = CSelection(m_impl->defaultBitmap);
    m_impl->BindBitmap();
    m_hDC = this;
    return TRUE;
}

BOOL CDC::AttachPainter(QPainter* painter, bool printing)
{
    m_impl->Reset();
    // Reset has already run, so a null or inactive painter leaves the context empty rather than as
    // it was. The painter is borrowed: it has to stay active for as long as this context draws
    // with it.
    if (!painter || !painter->isActive())
        return FALSE;
    m_impl->kind = Impl::Kind::Painter;
    m_impl->printing = printing;
    m_impl->painter = painter;
    m_impl->device = painter->device();
    if (painter->hasClipping())
        m_impl->baseClip = painter->clipRegion();
    m_impl->PreparePainter();
    m_impl->SelectDefaults();
    m_hDC = this;
    return TRUE;
}

BOOL CDC::AttachDevice(QPaintDevice* device, bool printing)
{
    m_impl->Reset();
    if (!device)
        return FALSE;
    m_impl->kind = Impl::Kind::Device;
    m_impl->device = device;
    m_impl->printing = printing;
    m_impl->SelectDefaults();
    m_hDC = this;
    // Paged devices start their document at StartDoc.
    if (!m_impl->IsPaged() && !m_impl->BeginPainter(device))
    {
        m_impl->Reset();
        return FALSE;
    }
    if (!m_impl->IsPaged())
        m_impl->documentOpen = true;
    return TRUE;
}

BOOL CDC::DeleteDC()
{
    const bool had = m_hDC != nullptr;
    m_impl->Reset();
    return had;
}

BOOL CDC::IsPrinting() const
{
    return m_impl->printing;
}

QPainter* CDC::GetPainter() const
{
    return m_impl->painter;
}

QPaintDevice* CDC::GetDevice() const
{
    return m_impl->device;
}

// Documents.

int CDC::StartDoc(const DOCINFOW* info)
{
    return StartDoc(info ? info->lpszDocName : nullptr);
}

int CDC::StartDoc(const char16_t* docName)
{
    Impl& d = *m_impl;
    // A borrowed printing painter belongs to a job already under way, so only the page count
    // starts again. A device of the context's own must have no document open; a failed begin takes
    // documentOpen back, so a later call can try again.
    if (d.kind == Impl::Kind::Painter && d.printing)
    {
        d.pagesEnded = 0;
        return 1;
    }
    if (d.kind != Impl::Kind::Device || d.documentOpen)
        return -1;
    const QString name = ToQString(docName, -1);
    if (auto* printer = dynamic_cast<QPrinter*>(d.device))
        printer->setDocName(name);
    else if (auto* writer = dynamic_cast<QPdfWriter*>(d.device))
        writer->setTitle(name);
    d.documentOpen = true;
    if (!d.BeginPainter(d.device))
    {
        d.documentOpen = false;
        return -1;
    }
    d.pagesEnded = 0;
    return 1;
}

namespace
{

bool HasPages(const CDC::Impl& d)
{
    if (d.kind == CDC::Impl::Kind::Painter)
        return d.printing;
    return d.documentOpen && d.ownPainter;
}

} // namespace

int CDC::StartPage()
{
    Impl& d = *m_impl;
    if (!HasPages(d))
        return -1;
    // The first page is there as soon as painting begins, so newPage is called only once a page
    // has ended. Two pages run as StartPage, EndPage (count 1), StartPage with newPage, EndPage.
    if (d.pagesEnded > 0)
    {
        auto* paged = dynamic_cast<QPagedPaintDevice*>(d.device);
        if (paged && !paged->newPage())
            return -1;
    }
    return 1;
}

int CDC::EndPage()
{
    Impl& d = *m_impl;
    if (!HasPages(d))
        return -1;
    // Only counts: the break itself waits for the next StartPage, so the last page is not followed
    // by an empty one.
    ++d.pagesEnded;
    return 1;
}

int CDC::EndDoc()
{
    Impl& d = *m_impl;
    // The owner of a borrowed painter ends the job. For the context's own document the result of
    // end() is passed on, as closing the output can still fail; the fields are cleared either way.
    if (d.kind == Impl::Kind::Painter && d.printing)
        return 1;
    if (!d.documentOpen || !d.ownPainter)
        return -1;
    const bool ended = d.ownPainter->end();
    d.ownPainter.reset();
    d.painter = nullptr;
    d.documentOpen = false;
    return ended ? 1 : -1;
}

int CDC::AbortDoc()
{
    Impl& d = *m_impl;
    if (!d.documentOpen)
        return -1;
    // abort comes before the painter ends, as ending it would otherwise complete the job. With a
    // device other than QPrinter the painter is merely ended.
    if (auto* printer = dynamic_cast<QPrinter*>(d.device))
        printer->abort();
    d.EndPainter();
    d.documentOpen = false;
    return 1;
}

// Objects.

namespace
{

HGDIOBJ SelectHandle(CDC::Impl& d, CDC* self, HGDIOBJ object)
{
    HGDIOBJ old = nullptr;
    switch (object->Type())
    {
    case OBJ_PEN:
        old = d.state.pen.Get();
        d.Select(d.state.pen, object);
        return old;
    case OBJ_BRUSH:
        old = d.state.brush.Get();
        d.Select(d.state.brush, object);
        return old;
    case OBJ_FONT:
        old = d.state.font.Get();
        d.Select(d.state.font, object);
        return old;
    case OBJ_BITMAP:
    {
        auto* bitmap = static_cast<CBitmapHandle*>(object);
        // Bitmaps go into memory contexts only, and into one at a time: m_dc names the holder. A
        // refused selection returns null and changes nothing.
        if (d.kind != CDC::Impl::Kind::Memory || (bitmap->m_dc && bitmap->m_dc != self))
            return nullptr;
        old = d.state.bitmap.Get();
        if (old == object)
            return old;
        // The old bitmap is released for other contexts, then the painter ends, then the slot
        // changes, then painting starts on the new image. old stays as a pointer to hand back;
        // SelectObject decides whether it may be used.
        static_cast<CBitmapHandle*>(old)->m_dc = nullptr;
        // The painter ends before the old bitmap may go with its last selection.
        d.EndPainter();
        d.Select(d.state.bitmap, object);
        d.BindBitmap();
        return old;
    }
    default:
        return nullptr;
    }
}

} // namespace

HGDIOBJ CDC::SelectObject(HGDIOBJ object)
{
    if (!object || !m_hDC)
        return nullptr;
    if (object->Type() == OBJ_REGION)
    {
        // A region is copied into the clip and not held as a selection. There is no earlier object
        // to hand back, so the result is null also on success.
        SelectClipRgn(CRgn::FromHandle(static_cast<HRGN>(object)));
        return nullptr;
    }
    // An object deleted while it was selected goes now: it is not handed back.
    HGDIOBJ current = GetCurrentObject(object->Type());
    // This has to be asked before the selection: afterwards the old handle may be gone. Selecting
    // the same object again does not end its selection, hence the test against object.
    const bool goes = current && current != object && current->EndsWithLastSelection();
    HGDIOBJ old = SelectHandle(*m_impl, this, object);
    return goes ? nullptr : old;
}

CPen* CDC::SelectObject(CPen* pen)
{
    return pen ? CPen::FromHandle(static_cast<HPEN>(SelectObject(pen->GetSafeHandle()))) : nullptr;
}

CBrush* CDC::SelectObject(CBrush* brush)
{
    return brush ? CBrush::FromHandle(static_cast<HBRUSH>(SelectObject(brush->GetSafeHandle()))) : nullptr;
}

CFont* CDC::SelectObject(CFont* font)
{
    return font ? CFont::FromHandle(static_cast<HFONT>(SelectObject(font->GetSafeHandle()))) : nullptr;
}

CBitmap* CDC::SelectObject(CBitmap* bitmap)
{
    return bitmap ? CBitmap::FromHandle(static_cast<HBITMAP>(SelectObject(bitmap->GetSafeHandle())))
                  : nullptr;
}

int CDC::SelectObject(CRgn* region)
{
    return region ? SelectClipRgn(region) : RGN_ERROR;
}

CGdiObject* CDC::SelectObject(CGdiObject* object)
{
    return object ? CGdiObject::FromHandle(SelectObject(object->GetSafeHandle())) : nullptr;
}

CGdiObject* CDC::SelectStockObject(int index)
{
    return CGdiObject::FromHandle(SelectObject(GetStockObject(index)));
}

CPen* CDC::GetCurrentPen() const
{
    return CPen::FromHandle(static_cast<HPEN>(m_impl->state.pen.Get()));
}

CBrush* CDC::GetCurrentBrush() const
{
    return CBrush::FromHandle(static_cast<HBRUSH>(m_impl->state.brush.Get()));
}

CFont* CDC::GetCurrentFont() const
{
    return CFont::FromHandle(static_cast<HFONT>(m_impl->state.font.Get()));
}

CBitmap* CDC::GetCurrentBitmap() const
{
    return CBitmap::FromHandle(static_cast<HBITMAP>(m_impl->state.bitmap.Get()));
}

HGDIOBJ CDC::GetCurrentObject(UINT type) const
{
    switch (type)
    {
    case OBJ_PEN:
        return m_impl->state.pen.Get();
    case OBJ_BRUSH:
        return m_impl->state.brush.Get();
    case OBJ_FONT:
        return m_impl->state.font.Get();
    case OBJ_BITMAP:
        return m_impl->state.bitmap.Get();
    default:
        return nullptr;
    }
}

// State.

int CDC::SaveDC()
{
    if (!m_hDC)
        return 0;
    // The whole State is copied, selections included. The number returned is the level, counted
    // from 1; 0 is left to mean failure.
    m_impl->saved.push_back(m_impl->state);
    return static_cast<int>(m_impl->saved.size());
}

BOOL CDC::RestoreDC(int savedDC)
{
    Impl& d = *m_impl;
    const int count = static_cast<int>(d.saved.size());
    // Negative numbers count back from the newest level and positive ones name a level from 1.
    // With three levels saved, -1 gives index 2 and 2 gives index 1; the latter drops levels 2 and
    // 3. Zero and numbers out of range change nothing.
    const int index = savedDC < 0 ? count + savedDC : savedDC - 1;
    if (savedDC == 0 || index < 0 || index >= count)
        return FALSE;
    CGdiHandle* bitmapBefore = d.state.bitmap.Get();
    // Another bitmap means another image to draw into. The painter ends while the old bitmap is
    // still selected, then state is replaced, then BindBitmap starts on the restored image.
    const bool rebind =
        d.kind == Impl::Kind::Memory && d.saved[static_cast<std::size_t>(index)].bitmap.Get() != bitmapBefore;
    if (rebind)
    {
        static_cast<CBitmapHandle*>(bitmapBefore)->m_dc = nullptr;
        d.EndPainter();
    }
    // The entry is copied out before resize removes it. The painter does not follow by itself: the
    // clip is marked as due, and pens, brushes and fonts are compared with their keys at the next
    // use.
    d.state = d.saved[static_cast<std::size_t>(index)];
    d.saved.resize(static_cast<std::size_t>(index));
    d.clipDirty = true;
    if (rebind)
        d.BindBitmap();
    return TRUE;
}

namespace
{

template <class T>
T Exchange(T& field, T value)
{
    const T old = field;
    field = value;
    return old;
}

} // namespace

COLORREF CDC::SetTextColor(COLORREF value)
{
    // Only the low 24 bits, red, green and blue, are kept, so a later call can return a value that
    // differs from the one passed in.
    return Exchange(m_impl->state.textColour, value & 0xFFFFFF);
}

COLORREF CDC::GetTextColor() const
{
    return m_impl->state.textColour;
}

COLORREF CDC::SetBkColor(COLORREF value)
{
    return Exchange(m_impl->state.bkColour, value & 0xFFFFFF);
}

COLORREF CDC::GetBkColor() const
{
    return m_impl->state.bkColour;
}

int CDC::SetROP2(int value)
{
    return Exchange(m_impl->state.rop2, value);
}

int CDC::GetROP2() const
{
    return m_impl->state.rop2;
}

UINT CDC::SetTextAlign(UINT value)
{
    return Exchange(m_impl->state.textAlign, value);
}

UINT CDC::GetTextAlign() const
{
    return m_impl->state.textAlign;
}

int CDC::SetPolyFillMode(int value)
{
    return Exchange(m_impl->state.polyFillMode, value);
}

int CDC::GetPolyFillMode() const
{
    return m_impl->state.polyFillMode;
}

int CDC::SetStretchBltMode(int value)
{
    return Exchange(m_impl->state.stretchMode, value);
}

int CDC::GetStretchBltMode() const
{
    return m_impl->state.stretchMode;
}

int CDC::SetGraphicsMode(int value)
{
    return Exchange(m_impl->state.graphicsMode, value);
}

int CDC::GetGraphicsMode() const
{
    return m_impl->state.graphicsMode;
}

int CDC::SetBkMode(int mode)
{
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    const int old = m_impl->state.bkMode;
    m_impl->state.bkMode = mode;
    return old;
}

int CDC::GetBkMode() const
{
    return m_impl->state.bkMode;
}

// Mapping.

int CDC::SetMapMode(int mode)
{
    Impl& d = *m_impl;
    State& s = d.state;
    const int old = s.mapMode;
    int units = 0;
    switch (mode)
    {
    case MM_TEXT:
        // Extents go back to one pixel per unit, while both origins stay where they were.
        s.windowExt = {1, 1};
        s.viewportExt = {1, 1};
        break;
    case MM_LOMETRIC:
        // units is how many logical units make an inch: tenths of a millimetre give 254. On a
        // device of 96 pixels an inch, 254 units then map to 96 pixels across and -96 down. Zero
        // marks the modes whose extents are not set from the device.
        units = 254;
        break;
    case MM_HIMETRIC:
        units = 2540;
        break;
    case MM_LOENGLISH:
        units = 100;
        break;
    case MM_HIENGLISH:
        units = 1000;
        break;
    case MM_TWIPS:
        units = 1440;
        break;
    case MM_ISOTROPIC:
    case MM_ANISOTROPIC:
        break;
    default:
        return 0;
    }
    s.mapMode = mode;
    if (units > 0)
    {
        // Logical units per inch against the device's pixels per inch; y grows upwards.
        s.windowExt = {units, units};
        s.viewportExt = {GetDeviceCaps(LOGPIXELSX), -GetDeviceCaps(LOGPIXELSY)};
    }
    d.MakeIsotropic();
    return old;
}

int CDC::GetMapMode() const
{
    return m_impl->state.mapMode;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    const QPoint old = m_impl->state.windowOrg;
    m_impl->state.windowOrg = {x, y};
    return {old.x(), old.y()};
}

CPoint CDC::OffsetWindowOrg(int dx, int dy)
{
    const QPoint old = m_impl->state.windowOrg;
    return SetWindowOrg(old.x() + dx, old.y() + dy);
}

CPoint CDC::GetWindowOrg() const
{
    return {m_impl->state.windowOrg.x(), m_impl->state.windowOrg.y()};
}

CSize CDC::SetWindowExt(int cx, int cy)
{
    State& s = m_impl->state;
    const CSize old(s.windowExt.width(), s.windowExt.height());
    // Only the two scalable modes take extents of the caller's choice; in the others the call
    // changes nothing and still returns the current extent. A zero is refused as well, since it
    // would later be a divisor. SetViewportExt keeps the same rule.
    if ((s.mapMode != MM_ISOTROPIC && s.mapMode != MM_ANISOTROPIC) || cx == 0 || cy == 0)
        return old;
    s.windowExt = {cx, cy};
    m_impl->MakeIsotropic();
    return old;
}

CSize CDC::GetWindowExt() const
{
    return {m_impl->state.windowExt.width(), m_impl->state.windowExt.height()};
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    const QPoint old = m_impl->state.viewportOrg;
    m_impl->state.viewportOrg = {x, y};
    return {old.x(), old.y()};
}

CPoint CDC::OffsetViewportOrg(int dx, int dy)
{
    const QPoint old = m_impl->state.viewportOrg;
    return SetViewportOrg(old.x() + dx, old.y() + dy);
}

CPoint CDC::GetViewportOrg() const
{
    return {m_impl->state.viewportOrg.x(), m_impl->state.viewportOrg.y()};
}

CSize CDC::SetViewportExt(int cx, int cy)
{
    State& s = m_impl->state;
    const CSize old(s.viewportExt.width(), s.viewportExt.height());
    if ((s.mapMode != MM_ISOTROPIC && s.mapMode != MM_ANISOTROPIC) || cx == 0 || cy == 0)
        return old;
    s.viewportExt = {cx, cy};
    m_impl->MakeIsotropic();
    return old;
}

CSize CDC::GetViewportExt() const
{
    return {m_impl->state.viewportExt.width(), m_impl->state.viewportExt.height()};
}

void CDC::LPtoDP(LPPOINT points, int count) const
{
    for (int i = 0; points && i < count; ++i)
        points[i] = {m_impl->MapX(points[i].x), m_impl->MapY(points[i].y)};
}

void CDC::LPtoDP(LPRECT rect) const
{
    if (!rect)
        return;
    *rect = {m_impl->MapX(rect->left), m_impl->MapY(rect->top), m_impl->MapX(rect->right),
             m_impl->MapY(rect->bottom)};
}

void CDC::LPtoDP(LPSIZE size) const
{
    if (!size)
        return;
    const State& s = m_impl->state;
    // A size has no origin, and absolute extents keep its sign: with window 100 and viewport -96,
    // cy 50 gives 48, where a point at 50 would give -48.
    size->cx = Clamp(MulDivRound(size->cx, std::abs(s.viewportExt.width()), std::abs(s.windowExt.width())));
    size->cy = Clamp(MulDivRound(size->cy, std::abs(s.viewportExt.height()), std::abs(s.windowExt.height())));
}

void CDC::DPtoLP(LPPOINT points, int count) const
{
    for (int i = 0; points && i < count; ++i)
        points[i] = {m_impl->UnmapX(points[i].x), m_impl->UnmapY(points[i].y)};
}

void CDC::DPtoLP(LPRECT rect) const
{
    if (!rect)
        return;
    *rect = {m_impl->UnmapX(rect->left), m_impl->UnmapY(rect->top), m_impl->UnmapX(rect->right),
             m_impl->UnmapY(rect->bottom)};
}

void CDC::DPtoLP(LPSIZE size) const
{
    if (!size)
        return;
    size->cx = m_impl->LengthToLogicalX(size->cx);
    size->cy = m_impl->LengthToLogicalY(size->cy);
}

int CDC::GetDeviceCaps(int index) const
{
    const Impl& d = *m_impl;
    QPaintDevice* device = d.device;
    // device is tested along with printing because the size queries below dereference it. The
    // resolution, unlike the size, comes from the device whether or not it prints, so that mapping
    // modes scale for the target drawn on.
    const bool ownMetrics = device && d.printing;
    // Screens, windows and memory bitmaps report the screen, as GDI does.
    QSize screen(800, 600);
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        screen = primary->geometry().size();
    const int dpiX = device ? device->logicalDpiX() : kScreenDpi;
    const int dpiY = device ? device->logicalDpiY() : kScreenDpi;
    auto paged = [&]() -> QPagedPaintDevice* { return dynamic_cast<QPagedPaintDevice*>(device); };
    switch (index)
    {
    case HORZRES:
        return ownMetrics ? device->width() : screen.width();
    case VERTRES:
        return ownMetrics ? device->height() : screen.height();
    case LOGPIXELSX:
        return dpiX;
    case LOGPIXELSY:
        return dpiY;
    case HORZSIZE:
        return ownMetrics ? device->widthMM()
                          : static_cast<int>(std::lround(screen.width() * 25.4 / kScreenDpi));
    case VERTSIZE:
        return ownMetrics ? device->heightMM()
                          : static_cast<int>(std::lround(screen.height() * 25.4 / kScreenDpi));
    case BITSPIXEL:
        return 32;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return -1;
    case TECHNOLOGY:
        return d.printing ? DT_RASPRINTER : DT_RASDISPLAY;
    case PHYSICALWIDTH:
    case PHYSICALHEIGHT:
    case PHYSICALOFFSETX:
    case PHYSICALOFFSETY:
    {
        if (!ownMetrics)
            return 0;
        QPagedPaintDevice* pagedDevice = paged();
        if (!pagedDevice)
            return index == PHYSICALWIDTH ? device->width() : index == PHYSICALHEIGHT ? device->height() : 0;
        const QPageLayout layout = pagedDevice->pageLayout();
        const QRect full = layout.fullRectPixels(dpiX);
        QRect paint = layout.paintRectPixels(dpiX);
        // With fullPage set, the printer's origin is the corner of the paper, so the printable
        // area becomes the full page and both offsets come out as 0.
        if (auto* printer = dynamic_cast<QPrinter*>(device); printer && printer->fullPage())
            paint = full;
        switch (index)
        {
        case PHYSICALWIDTH:
            return full.width();
        case PHYSICALHEIGHT:
            return full.height();
        case PHYSICALOFFSETX:
            return paint.left() - full.left();
        default:
            return paint.top() - full.top();
        }
    }
    default:
        return 0;
    }
}

// Clipping.

namespace
{

int RegionKind(const QRegion& region)
{
    if (region.isEmpty())
        return NULLREGION;
    return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace

int CDC::SelectClipRgn(CRgn* region)
{
    return SelectClipRgn(region, RGN_COPY);
}

int CDC::SelectClipRgn(CRgn* region, int mode)
{
    Impl& d = *m_impl;
    State& s = d.state;
    if (!m_hDC)
        return RGN_ERROR;
    HRGN handle = region ? static_cast<HRGN>(*region) : nullptr;
    // No region with RGN_COPY removes the clip; with another mode there is nothing to combine and
    // it is an error. Painting is afterwards limited by baseClip alone, if there is one.
    if (!handle)
    {
        if (mode != RGN_COPY)
            return RGN_ERROR;
        s.clipped = false;
        s.clip = QRegion();
        d.clipDirty = true;
        return SIMPLEREGION;
    }
    // Without a clip the whole device stands for the current one, so RGN_DIFF leaves everything
    // but the region given. Regions are taken in device units and are not mapped, unlike the
    // rectangles of IntersectClipRect.
    const QRegion current = s.clipped ? s.clip : QRegion(d.DeviceBounds());
    switch (mode)
    {
    case RGN_COPY:
        s.clip = handle->m_region;
        break;
    case RGN_AND:
        s.clip = current.intersected(handle->m_region);
        break;
    case RGN_OR:
        s.clip = current.united(handle->m_region);
        break;
    case RGN_XOR:
        s.clip = current.xored(handle->m_region);
        break;
    case RGN_DIFF:
        s.clip = current.subtracted(handle->m_region);
        break;
    default:
        return RGN_ERROR;
    }
    s.clipped = true;
    d.clipDirty = true;
    return RegionKind(s.clip);
}

int CDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    Impl& d = *m_impl;
    if (!m_hDC)
        return RGN_ERROR;
    const QRegion current = d.state.clipped ? d.state.clip : QRegion(d.DeviceBounds());
    // This cuts the present clip further and cannot widen it; to get the wider clip back, wrap the
    // call in SaveDC and RestoreDC or select a null region.
    d.state.clip = current.intersected(d.MapRect(left, top, right, bottom));
    d.state.clipped = true;
    d.clipDirty = true;
    return RegionKind(d.state.clip);
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom)
{
    Impl& d = *m_impl;
    if (!m_hDC)
        return RGN_ERROR;
    const QRegion current = d.state.clipped ? d.state.clip : QRegion(d.DeviceBounds());
    d.state.clip = current.subtracted(d.MapRect(left, top, right, bottom));
    d.state.clipped = true;
    d.clipDirty = true;
    return RegionKind(d.state.clip);
}

int CDC::GetClipBox(LPRECT rect) const
{
    const Impl& d = *m_impl;
    if (!rect || !m_hDC)
        return RGN_ERROR;
    QRegion region = d.state.clipped ? d.state.clip : QRegion(d.DeviceBounds());
    if (d.baseClip)
        region = region.intersected(*d.baseClip);
    const QRect box = region.boundingRect();
    if (box.isEmpty())
    {
        *rect = RECT{};
        return NULLREGION;
    }
    RECT logical{box.left(), box.top(), box.left() + box.width(), box.top() + box.height()};
    DPtoLP(&logical);
    // Back in logical units top may be the larger value, where y grows upwards; the caller gets
    // the edges sorted.
    CRect normal(logical);
    normal.NormalizeRect();
    *rect = normal;
    return RegionKind(region);
}

BOOL CDC::PtVisible(int x, int y) const
{
    const Impl& d = *m_impl;
    const QPoint p = d.Map(x, y);
    return d.state.clipped ? d.state.clip.contains(p) : d.DeviceBounds().contains(p);
}

BOOL CDC::RectVisible(LPCRECT rect) const
{
    const Impl& d = *m_impl;
    if (!rect)
        return FALSE;
    const QRect r = d.MapRect(rect->left, rect->top, rect->right, rect->bottom);
    return d.state.clipped ? d.state.clip.intersects(r) : d.DeviceBounds().intersects(r);
}

// Lines.

CPoint CDC::MoveTo(int x, int y)
{
    Impl& d = *m_impl;
    const QPoint old = d.state.position;
    d.state.position = {x, y};
    if (d.pathOpen)
        d.path->moveTo(d.Map(x, y));
    return {old.x(), old.y()};
}

BOOL CDC::LineTo(int x, int y)
{
    Impl& d = *m_impl;
    // The start is mapped before position takes the new end, and the position moves even if
    // nothing is painted afterwards.
    const QPoint from = d.Map(d.state.position.x(), d.state.position.y());
    const QPoint to = d.Map(x, y);
    d.state.position = {x, y};
    if (d.pathOpen)
    {
        d.path->lineTo(to);
        return TRUE;
    }
    if (!m_hDC)
        return FALSE;
    // A line of no length paints nothing, and DrawDirectLine needs two different points. R2_NOP
    // skips the direct attempt and is then dropped in PrepareShape. If the direct way declines,
    // the painter strokes the line.
    if (from == to || (d.state.rop2 != R2_NOP && d.DrawDirectLine(from, to)))
        return TRUE;
    if (QPainter* p = d.PrepareShape())
        p->drawLine(GdiLine(from, to));
    return TRUE;
}

CPoint CDC::GetCurrentPosition() const
{
    return {m_impl->state.position.x(), m_impl->state.position.y()};
}

namespace
{

QPolygon DevicePolygon(const CDC::Impl& d, const POINT* points, int count)
{
    QPolygon polygon;
    polygon.reserve(count);
    for (int i = 0; i < count; ++i)
        polygon.append(d.Map(points[i].x, points[i].y));
    return polygon;
}

} // namespace

BOOL CDC::Polyline(const POINT* points, int count)
{
    Impl& d = *m_impl;
    if (!points || count < 2)
        return FALSE;
    const QPolygon polygon = DevicePolygon(d, points, count);
    if (d.pathOpen)
    {
        d.path->moveTo(polygon.first());
        for (int i = 1; i < polygon.size(); ++i)
            d.path->lineTo(polygon[i]);
        return TRUE;
    }
    if (!m_hDC)
        return FALSE;
    QPainter* p = d.PrepareShape();
    if (!p)
        return TRUE;
    // A wide pen is stroked as one polyline so that its joins are drawn between the pieces. A
    // one-pixel pen shows none, so its pieces can be split between direct writing and the painter.
    if (p->pen().widthF() > 1.0)
    {
        p->drawPolyline(polygon);
        return TRUE;
    }
    // Opaque pixels of one colour: the straight pieces may be filled apart from the others.
    std::vector<QLineF> lines;
    lines.reserve(static_cast<std::size_t>(polygon.size()));
    for (int i = 1; i < polygon.size(); ++i)
    {
        const QPoint from = polygon[i - 1];
        const QPoint to = polygon[i];
        // With a dashed pen or a mixing mode DrawDirectLine declines each piece, and they reach
        // the painter in their original order. Repeated points are skipped.
        if (from != to && !d.DrawDirectLine(from, to))
            lines.push_back(GdiLine(from, to));
    }
    p->drawLines(lines.data(), static_cast<int>(lines.size()));
    return TRUE;
}

BOOL CDC::PolyBezier(const POINT* points, int count)
{
    Impl& d = *m_impl;
    // A chain of curves takes one start point and three more for each curve, so 4, 7 or 10 points
    // pass and 5 does not.
    if (!points || count < 4 || (count - 1) % 3 != 0)
        return FALSE;
    const QPolygon polygon = DevicePolygon(d, points, count);
    QPainterPath curve(polygon.first());
    for (int i = 1; i + 2 < polygon.size(); i += 3)
        curve.cubicTo(polygon[i], polygon[i + 1], polygon[i + 2]);
    if (d.pathOpen)
    {
        d.path->addPath(curve);
        return TRUE;
    }
    if (!m_hDC)
        return FALSE;
    if (QPainter* p = d.PrepareShape())
    {
        // The curve is open and must not be filled. The brush is changed on the painter alone;
        // PrepareShape compares and sets it again for the next shape.
        p->setBrush(Qt::NoBrush);
        p->drawPath(curve);
    }
    return TRUE;
}

// Shapes. Qt covers the rectangle (x, y, w - 1, h - 1) with a one-pixel outline
// exactly as GDI covers (x, y, w, h), and without a pen it fills one pixel less
// each way, again as GDI does.

BOOL CDC::Rectangle(int left, int top, int right, int bottom)
{
    Impl& d = *m_impl;
    const QRect r = d.MapRect(left, top, right, bottom);
    if (d.pathOpen)
    {
        d.path->addRect(QRectF(r));
        return TRUE;
    }
    if (!m_hDC)
        return FALSE;
    if (r.width() < 1 || r.height() < 1)
        return TRUE;
    if (QPainter* p = d.PrepareShape())
        p->drawRect(QRect(r.left(), r.top(), r.width() - 1, r.height() - 1));
    return TRUE;
}

BOOL CDC::Ellipse(int left, int top, int right, int bottom)
{
    Impl& d = *m_impl;
    const QRect r = d.MapRect(left, top, right, bottom);
    if (d.pathOpen)
    {
        d.path->addEllipse(QRectF(r));
        return TRUE;
    }
    if (!m_hDC)
        return FALSE;
    if (r.width() < 1 || r.height() < 1)
        return TRUE;
    if (QPainter* p = d.PrepareShape())
        p->drawEllipse(QRect(r.left(), r.top(), r.width() - 1, r.height() - 1));
    return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count)
{
    Impl& d = *m_impl;
    if (!points || count < 2)
        return FALSE;
    const QPolygon polygon = DevicePolygon(d, points, count);
    if (d.pathOpen)
    {
        // addPolygon leaves the figure open, so it is closed by hand; drawPolygon below closes by
        // itself.
        d.path->addPolygon(polygon);
        d.path->closeSubpath();
        return TRUE;
    }
    if (!m_hDC)
        return FALSE;
    if (QPainter* p = d.PrepareShape())
        p->drawPolygon(polygon, d.state.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    return TRUE;
}

// Fills.

void CDC::FillRect(LPCRECT rect, CBrush* brush)
{
    if (!rect || !brush)
        return;
    Impl& d = *m_impl;
    d.FillDeviceWithBrush(d.MapRect(rect->left, rect->top, rect->right, rect->bottom),
                          static_cast<const CBrushHandle*>(brush->GetSafeHandle()));
}

void CDC::FillSolidRect(LPCRECT rect, COLORREF colour)
{
    if (!rect)
        return;
    Impl& d = *m_impl;
    // The colour stays behind as the background colour, as text drawn afterwards in OPAQUE mode
    // will show. Draw3dRect inherits this effect through its last call.
    d.state.bkColour = colour & 0xFFFFFF;
    d.FillDevice(d.MapRect(rect->left, rect->top, rect->right, rect->bottom), ToQColor(colour));
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF colour)
{
    const RECT rect{x, y, x + cx, y + cy};
    FillSolidRect(&rect, colour);
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush)
{
    if (!rect || !brush)
        return;
    Impl& d = *m_impl;
    // A border one logical unit wide, inside the rectangle.
    const int l = rect->left;
    const int t = rect->top;
    const int r = rect->right;
    const int b = rect->bottom;
    // The directions let a rectangle with swapped edges still get its border on the inside. The
    // sides leave out the rows that top and bottom have taken: for (0, 0, 10, 6) the bars are rows
    // 0 and 5 in full, and columns 0 and 9 over rows 1 to 4.
    const int dx = r >= l ? 1 : -1;
    const int dy = b >= t ? 1 : -1;
    if (l == r || t == b)
        return;
    const auto* handle = static_cast<const CBrushHandle*>(brush->GetSafeHandle());
    d.FillDeviceWithBrush(d.MapRect(l, t, r, t + dy), handle);
    d.FillDeviceWithBrush(d.MapRect(l, b - dy, r, b), handle);
    d.FillDeviceWithBrush(d.MapRect(l, t + dy, l + dx, b - dy), handle);
    d.FillDeviceWithBrush(d.MapRect(r - dx, t + dy, r, b - dy), handle);
}

void CDC::InvertRect(LPCRECT rect)
{
    Impl& d = *m_impl;
    // Painter is called first since RasterOps needs a running painter to ask.
    if (!rect || !d.Painter() || !d.RasterOps())
        return;
    QPainter* p = d.Painter();
    p->setCompositionMode(QPainter::RasterOp_NotDestination);
    p->fillRect(d.MapRect(rect->left, rect->top, rect->right, rect->bottom), Qt::black);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight)
{
    if (rect)
        Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, topLeft,
                   bottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF topLeft, COLORREF bottomRight)
{
    // The first two bars stop a unit short, so the two corners where the colours meet go to
    // bottomRight.
    FillSolidRect(x, y, cx - 1, 1, topLeft);
    FillSolidRect(x, y, 1, cy - 1, topLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, bottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, bottomRight);
}

void CDC::DrawFocusRect(LPCRECT rect)
{
    Impl& d = *m_impl;
    if (!rect || !d.Painter() || !d.RasterOps())
        return;
    const QRect r = d.MapRect(rect->left, rect->top, rect->right, rect->bottom);
    if (r.width() < 1 || r.height() < 1)
        return;
    // Every other pixel of the border, inverted: a second call takes it away.
    QPainter* p = d.Painter();
    p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    for (int x = r.left(); x <= r.right(); ++x)
    {
        if ((x - r.left()) % 2 == 0)
        {
            p->fillRect(QRect(x, r.top(), 1, 1), Qt::white);
            // Inverting a pixel twice restores it, so a border one pixel high or wide may not be
            // drawn from both sides; the vertical loop likewise leaves out the corner rows.
            if (r.height() > 1)
                p->fillRect(QRect(x, r.bottom(), 1, 1), Qt::white);
        }
    }
    for (int y = r.top() + 1; y < r.bottom(); ++y)
    {
        if ((y - r.top()) % 2 == 0)
        {
            p->fillRect(QRect(r.left(), y, 1, 1), Qt::white);
            if (r.width() > 1)
                p->fillRect(QRect(r.right(), y, 1, 1), Qt::white);
        }
    }
}

BOOL CDC::DrawEdge(LPRECT rect, UINT edge, UINT flags)
{
    Impl& d = *m_impl;
    if (!rect || !m_hDC)
        return FALSE;
    QRect r = d.MapRect(rect->left, rect->top, rect->right, rect->bottom);
    // Paints one ring of the edge and shrinks r by the sides it painted, so the second call works
    // inside the first. r is captured by reference for that, and BF_MIDDLE and BF_ADJUST use what
    // is left. A sunken ring is the raised one with its two colours swapped. A ring not asked for
    // in edge leaves r alone.
    auto draw = [&](UINT raised, UINT sunken, int raisedTopLeft, int raisedBottomRight)
    {
        if (!(edge & (raised | sunken)))
            return;
        const bool isRaised = (edge & raised) != 0;
        const QColor tl = ToQColor(GetSysColor(isRaised ? raisedTopLeft : raisedBottomRight));
        const QColor br = ToQColor(GetSysColor(isRaised ? raisedBottomRight : raisedTopLeft));
        if (r.width() < 1 || r.height() < 1)
            return;
        if (flags & BF_LEFT)
            d.FillDevice(QRect(r.left(), r.top(), 1, r.height()), tl);
        if (flags & BF_TOP)
            d.FillDevice(QRect(r.left(), r.top(), r.width(), 1), tl);
        if (flags & BF_RIGHT)
            d.FillDevice(QRect(r.right(), r.top(), 1, r.height()), br);
        if (flags & BF_BOTTOM)
            d.FillDevice(QRect(r.left(), r.bottom(), r.width(), 1), br);
        r.adjust(flags & BF_LEFT ? 1 : 0, flags & BF_TOP ? 1 : 0, flags & BF_RIGHT ? -1 : 0,
                 flags & BF_BOTTOM ? -1 : 0);
    };
    draw(BDR_RAISEDOUTER, BDR_SUNKENOUTER, COLOR_3DLIGHT, COLOR_3DDKSHADOW);
    draw(BDR_RAISEDINNER, BDR_SUNKENINNER, COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
    if (flags & BF_MIDDLE)
        d.FillDevice(r, ToQColor(GetSysColor(COLOR_BTNFACE)));
    if (flags & BF_ADJUST)
    {
        RECT inner{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        DPtoLP(&inner);
        *rect = inner;
    }
    return TRUE;
}

COLORREF CDC::SetPixel(int x, int y, COLORREF colour)
{
    Impl& d = *m_impl;
    const QPoint p = d.Map(x, y);
    d.FillDevice(QRect(p, QSize(1, 1)), ToQColor(colour));
    return colour & 0xFFFFFF;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    const Impl& d = *m_impl;
    // Pixels can be read back from images only; another device, a point outside the image or one
    // cut off by the clip gives CLR_INVALID.
    const auto* image = dynamic_cast<const QImage*>(d.device);
    const QPoint p = d.Map(x, y);
    if (!image || !image->rect().contains(p) || (d.state.clipped && !d.state.clip.contains(p)))
        return CLR_INVALID;
    const QRgb pixel = image->pixel(p);
    return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

// Paths.

BOOL CDC::BeginPath()
{
    Impl& d = *m_impl;
    if (!m_hDC)
        return FALSE;
    // From here on LineTo, Rectangle and the other path-aware calls add to the path and paint
    // nothing. Points are recorded in device units, so changing the mapping before the path is
    // painted does not move them. An earlier path that was not painted is discarded.
    d.pathOpen = true;
    d.path = QPainterPath();
    d.path->moveTo(d.Map(d.state.position.x(), d.state.position.y()));
    return TRUE;
}

BOOL CDC::EndPath()
{
    Impl& d = *m_impl;
    if (!d.pathOpen)
        return FALSE;
    d.pathOpen = false;
    return TRUE;
}

BOOL CDC::AbortPath()
{
    m_impl->pathOpen = false;
    m_impl->path.reset();
    return TRUE;
}

BOOL CDC::CloseFigure()
{
    Impl& d = *m_impl;
    if (!d.pathOpen)
        return FALSE;
    d.path->closeSubpath();
    return TRUE;
}

namespace
{

BOOL PaintPath(CDC::Impl& d, bool fill, bool stroke)
{
    // A path has to be ended with EndPath first and is used up by painting: it is taken out of the
    // context before the painter is asked for, so a second call returns FALSE.
    if (d.pathOpen || !d.path)
        return FALSE;
    QPainterPath path = *d.path;
    d.path.reset();
    path.setFillRule(d.state.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
    QPainter* p = d.PrepareShape();
    if (!p)
        return FALSE;
    if (!fill)
        p->setBrush(Qt::NoBrush);
    if (!stroke)
        p->setPen(Qt::NoPen);
    p->drawPath(path);
    return TRUE;
}

} // namespace

BOOL CDC::FillPath()
{
    return PaintPath(*m_impl, true, false);
}

BOOL CDC::StrokePath()
{
    return PaintPath(*m_impl, false, true);
}

BOOL CDC::StrokeAndFillPath()
{
    return PaintPath(*m_impl, true, true);
}

// Text.

namespace
{

struct TextBox
{
    double left = 0; // relative to the reference point
    double baseline = 0;
    double width = 0;
    double ascent = 0;
    double descent = 0;
};

TextBox PlaceText(const QFontMetricsF& metrics, double width, UINT align)
{
    // Measures are in device pixels and the baseline is relative to the reference point. With
    // ascent 12 and descent 3, TA_TOP puts the baseline at 12, TA_BOTTOM at -3 and TA_BASELINE at
    // 0. Ascent and descent are rounded up as in GetTextExtent, which keeps the painted box and
    // the measured height equal.
    TextBox box;
    box.width = width;
    box.ascent = std::ceil(metrics.ascent());
    box.descent = std::ceil(metrics.descent());
    // TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM, so the full mask
    // has to be compared before the single bit. A width of 25 centred starts at -12.
    if ((align & TA_CENTER) == TA_CENTER)
        box.left = -std::trunc(box.width / 2);
    else if (align & TA_RIGHT)
        box.left = -box.width;
    if ((align & TA_BASELINE) == TA_BASELINE)
        box.baseline = 0;
    else if (align & TA_BOTTOM)
        box.baseline = -box.descent;
    else
        box.baseline = box.ascent;
    return box;
}

} // namespace

BOOL CDC::TextOut(int x, int y, const char16_t* text, int count)
{
    return ExtTextOut(x, y, 0, nullptr, text, count);
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, const char16_t* text, int count)
{
    Impl& d = *m_impl;
    QPainter* p = d.Painter();
    if (!p)
        return FALSE;
    State& s = d.state;
    QRect clipRect;
    if (rect)
        clipRect = d.MapRect(rect->left, rect->top, rect->right, rect->bottom);
    // The rectangle is filled before the text is looked at, so an empty text with ETO_OPAQUE still
    // paints it.
    if ((options & ETO_OPAQUE) && rect)
        d.FillDevice(clipRect, ToQColor(s.bkColour));
    const QString string = ToQString(text, count);
    if (string.isEmpty())
        return TRUE;

    const bool updateCp = (s.textAlign & TA_UPDATECP) != 0;
    const QPoint reference = updateCp ? d.Map(s.position.x(), s.position.y()) : d.Map(x, y);
    const QFont& font = d.Font();
    const QFontMetricsF& metrics = d.Metrics();
    const TextBox box = PlaceText(metrics, d.Advance(string), s.textAlign);
    const auto* handle = static_cast<const CFontHandle*>(s.font.Get());
    const double angle = handle ? handle->m_font.lfEscapement / 10.0 : 0.0;

    // Clip, transformation, pen and font are changed for this text only. restore has to bring the
    // transformation back, because later shapes are given in device units and direct line writing
    // relies on an untransformed painter.
    p->save();
    if ((options & ETO_CLIPPED) && rect)
        p->setClipRect(clipRect, Qt::IntersectClip);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The background box is filled here, by the measured extent.
    p->setBackgroundMode(Qt::TransparentMode);
    p->translate(reference);
    // lfEscapement counts tenths of a degree anticlockwise, while QPainter turns clockwise: 900
    // becomes rotate(-90), text running upwards. Translating first makes the reference point the
    // centre of the turn.
    if (angle != 0.0)
        p->rotate(-angle);
    if (s.bkMode == OPAQUE && !(options & ETO_OPAQUE))
        p->fillRect(QRectF(box.left, box.baseline - box.ascent, box.width, box.ascent + box.descent),
                    ToQColor(s.bkColour));
    p->setFont(font);
    p->setPen(ToQColor(s.textColour));
    p->drawText(QPointF(box.left, box.baseline), string);
    p->restore();

    if (updateCp)
    {
        // The width goes back to logical units before it moves the position: left-aligned text
        // moves it by plus the width, right-aligned text by minus the width, and centred text not
        // at all.
        const int advance = d.LengthToLogicalX(static_cast<int>(std::lround(box.width)));
        if ((s.textAlign & TA_CENTER) != TA_CENTER)
            s.position.rx() += (s.textAlign & TA_RIGHT) ? -advance : advance;
    }
    return TRUE;
}

CSize CDC::GetTextExtent(const char16_t* text, int count) const
{
    Impl& d = *m_impl;
    // The width uses the same cache as ExtTextOut. Advance also refreshes the font, so the metrics
    // taken afterwards belong to it. Both measures are whole device pixels first and become
    // logical units last.
    const int width = static_cast<int>(std::lround(d.Advance(ToQString(text, count))));
    const QFontMetricsF& metrics = d.Metrics();
    const int height = static_cast<int>(std::ceil(metrics.ascent()) + std::ceil(metrics.descent()));
    return {d.LengthToLogicalX(width), d.LengthToLogicalY(height)};
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC metrics) const
{
    Impl& d = *m_impl;
    if (!metrics)
        return FALSE;
    const QFont& font = d.Font();
    const QFontMetricsF& fm = d.Metrics();
    const auto* handle = static_cast<const CFontHandle*>(d.state.font.Get());
    const LOGFONTW lf = handle ? handle->m_font : LOGFONTW{};
    const int ascent = static_cast<int>(std::ceil(fm.ascent()));
    const int descent = static_cast<int>(std::ceil(fm.descent()));
    TEXTMETRICW tm;
    tm.tmAscent = d.LengthToLogicalY(ascent);
    tm.tmDescent = d.LengthToLogicalY(descent);
    // Height is converted from the sum in pixels, not added from the converted parts, so with
    // scaling it can differ by one from tmAscent + tmDescent.
    tm.tmHeight = d.LengthToLogicalY(ascent + descent);
    // pixelSize is usable here because MakeFont sets sizes in pixels throughout; ascent 12,
    // descent 4 and size 13 give a leading of 3 pixels.
    tm.tmInternalLeading = d.LengthToLogicalY(std::max(0, ascent + descent - font.pixelSize()));
    tm.tmExternalLeading = d.LengthToLogicalY(std::max(0, static_cast<int>(std::lround(fm.leading()))));
    tm.tmAveCharWidth = d.LengthToLogicalX(static_cast<int>(std::lround(fm.averageCharWidth())));
    tm.tmMaxCharWidth = d.LengthToLogicalX(static_cast<int>(std::lround(fm.maxWidth())));
    tm.tmWeight = lf.lfWeight <= 0 ? FW_NORMAL : lf.lfWeight;
    tm.tmDigitizedAspectX = d.device ? d.device->logicalDpiX() : kScreenDpi;
    tm.tmDigitizedAspectY = d.device ? d.device->logicalDpiY() : kScreenDpi;
    tm.tmFirstChar = u' ';
    tm.tmLastChar = u'\xFFFC';
    tm.tmDefaultChar = u'?';
    tm.tmBreakChar = u' ';
    tm.tmItalic = lf.lfItalic;
    tm.tmUnderlined = lf.lfUnderline;
    tm.tmStruckOut = lf.lfStrikeOut;
    tm.tmPitchAndFamily = lf.lfPitchAndFamily;
    tm.tmCharSet = lf.lfCharSet;
    *metrics = tm;
    return TRUE;
}

namespace
{

QStringList WrapWords(const QString& paragraph, const QFontMetricsF& metrics, double width)
{
    QStringList lines;
    QString line;
    const QStringList words = paragraph.split(' ');
    for (const QString& word : words)
    {
        // Words are added while the line still fits. A word wider than the rectangle gets a line
        // of its own and sticks out, since an empty line takes any word. An empty paragraph gives
        // one empty line, which keeps blank lines in the text.
        const QString candidate = line.isEmpty() ? word : line + ' ' + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(candidate) > width)
        {
            lines.append(line);
            line = word;
        }
        else
        {
            line = candidate;
        }
    }
    lines.append(line);
    return lines;
}

QString ExpandTabs(const QString& text)
{
    QString out;
    for (const QChar c : text)
    {
        // A tab fills up to the next multiple of eight characters, and adds at least one: after
        // "ab" it adds 6 spaces, after eight characters another 8.
        if (c == '\t')
            out += QString(8 - out.size() % 8, ' ');
        else
            out += c;
    }
    return out;
}

} // namespace

int CDC::DrawText(const char16_t* text, int count, LPRECT rect, UINT format)
{
    Impl& d = *m_impl;
    if (!rect || !m_hDC)
        return 0;
    QString string = ToQString(text, count);
    if (format & DT_EXPANDTABS)
        string = ExpandTabs(string);
    const QFont& font = d.Font();
    const QFontMetricsF& metrics = d.Metrics();
    const QRect r = d.MapRect(rect->left, rect->top, rect->right, rect->bottom);
    const int ascent = static_cast<int>(std::ceil(metrics.ascent()));
    const int lineHeight =
        ascent + static_cast<int>(std::ceil(metrics.descent())) +
        ((format & DT_EXTERNALLEADING) ? static_cast<int>(std::lround(metrics.leading())) : 0);

    QStringList lines;
    if (format & DT_SINGLELINE)
    {
        // A CR LF pair is replaced before single characters, so it gives one space and not two.
        string.replace("\r\n", " ");
        string.replace('\r', ' ');
        string.replace('\n', ' ');
        lines.append(string);
    }
    else
    {
        string.remove('\r');
        for (const QString& paragraph : string.split('\n'))
        {
            if (format & DT_WORDBREAK)
                lines += WrapWords(paragraph, metrics, r.width());
            else
                lines.append(paragraph);
        }
    }
    if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS))
    {
        const Qt::TextElideMode mode = (format & DT_PATH_ELLIPSIS) ? Qt::ElideMiddle : Qt::ElideRight;
        for (QString& line : lines)
        {
            // Rounded as GetTextExtent rounds: a rectangle of the measured width holds the text whole.
            if (std::lround(metrics.horizontalAdvance(line)) > r.width())
                line = metrics.elidedText(line, mode, r.width());
        }
    }

    int widest = 0;
    for (const QString& line : lines)
        widest = std::max(widest, static_cast<int>(std::lround(metrics.horizontalAdvance(line))));
    const int height = lineHeight * static_cast<int>(lines.size());
    const bool downwards = d.MapY(rect->bottom) >= d.MapY(rect->top);

    // Measuring returns before the painter is asked for, so it does not start a document on a
    // paged device. The width is fitted to the text unless word breaking produced several lines,
    // which keep the caller's width.
    if (format & DT_CALCRECT)
    {
        if ((format & DT_SINGLELINE) || !(format & DT_WORDBREAK) || lines.size() == 1)
            rect->right = rect->left + d.LengthToLogicalX(widest);
        const int logicalHeight = d.LengthToLogicalY(height);
        rect->bottom = rect->top + (downwards ? logicalHeight : -logicalHeight);
        return logicalHeight;
    }

    int top = r.top();
    if (format & DT_SINGLELINE)
    {
        // Vertical placement works for a single line only. Text 16 high in a rectangle 40 high
        // starts 12 down with DT_VCENTER; the result is then 28, the distance from the rectangle's
        // top to the text's bottom.
        if (format & DT_VCENTER)
            top = r.top() + (r.height() - height) / 2;
        else if (format & DT_BOTTOM)
            top = r.top() + r.height() - height;
    }

    QPainter* p = d.Painter();
    if (!p)
        return 0;
    p->save();
    if (!(format & DT_NOCLIP))
        p->setClipRect(r, Qt::IntersectClip);
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->setBackgroundMode(Qt::TransparentMode);
    p->setFont(font);
    p->setPen(ToQColor(d.state.textColour));
    int y = top;
    for (const QString& line : lines)
    {
        const int width = static_cast<int>(std::lround(metrics.horizontalAdvance(line)));
        int x = r.left();
        if (format & DT_CENTER)
            x = r.left() + (r.width() - width) / 2;
        else if (format & DT_RIGHT)
            x = r.left() + r.width() - width;
        if (d.state.bkMode == OPAQUE)
            p->fillRect(QRect(x, y, width, lineHeight), ToQColor(d.state.bkColour));
        p->drawText(QPointF(x, y + ascent), line);
        y += lineHeight;
    }
    p->restore();
    if (format & (DT_VCENTER | DT_BOTTOM))
        return d.LengthToLogicalY(top + height - r.top());
    return d.LengthToLogicalY(height);
}

// Bitmaps.

namespace
{

struct BlitRects
{
    QRect target;
    QRect source;
    bool mirrorX = false;
    bool mirrorY = false;
};

BlitRects MapBlit(const CDC::Impl& target, int x, int y, int width, int height, const CDC::Impl& source,
                  int xSource, int ySource, int sourceWidth, int sourceHeight)
{
    const QPoint t1 = target.Map(x, y);
    const QPoint t2 = target.Map(x + width, y + height);
    const QPoint s1 = source.Map(xSource, ySource);
    const QPoint s2 = source.Map(xSource + sourceWidth, ySource + sourceHeight);
    BlitRects rects;
    rects.target = DeviceRect(t1, t2);
    rects.source = DeviceRect(s1, s2);
    // DeviceRect sorts the corners and so loses the direction; the flags keep it. A picture is
    // mirrored only if one side runs backwards and the other does not: target width -10 from
    // source width 10 mirrors, -10 from -10 does not.
    rects.mirrorX = (t2.x() < t1.x()) != (s2.x() < s1.x());
    rects.mirrorY = (t2.y() < t1.y()) != (s2.y() < s1.y());
    return rects;
}

} // namespace

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource, DWORD rop)
{
    // These operations read no source, so source may be null for them, and PatBlt does the work
    // with the selected brush or a fixed colour.
    if (rop == PATCOPY || rop == PATINVERT || rop == DSTINVERT || rop == BLACKNESS || rop == WHITENESS)
        return PatBlt(x, y, width, height, rop);
    return StretchBlt(x, y, width, height, source, xSource, ySource, width, height, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                     int sourceWidth, int sourceHeight, DWORD rop)
{
    Impl& d = *m_impl;
    const std::optional<QPainter::CompositionMode> mode = BlitMode(rop);
    const QImage* image = d.SourceImage(source);
    if (!mode || !image)
        return FALSE;
    QPainter* p = d.Painter();
    if (!p)
        return FALSE;
    BlitRects rects =
        MapBlit(d, x, y, width, height, *source->m_impl, xSource, ySource, sourceWidth, sourceHeight);
    if (rects.target.isEmpty() || rects.source.isEmpty())
        return TRUE;
    QImage part;
    // Source and target may be the same bitmap, and a scroll within it could read pixels it has
    // just written, so the part is copied first. Mirroring needs a copy as well. The copy begins
    // at (0, 0), so the source rectangle becomes its own.
    const bool sameImage = image == dynamic_cast<const QImage*>(d.device);
    if (rects.mirrorX || rects.mirrorY || sameImage)
    {
        part = image->copy(rects.source).mirrored(rects.mirrorX, rects.mirrorY);
        rects.source = part.rect();
        image = &part;
    }
    QPainter::CompositionMode composition = *mode;
    if (composition != QPainter::CompositionMode_Source && !d.RasterOps())
        return FALSE;
    // A copy into an ARGB32 image skips this and keeps the source's alpha bytes, so a bitmap with
    // transparency can be passed on from one memory context to another.
    if (composition == QPainter::CompositionMode_Source && !d.DrawsIntoArgbImage())
    {
        // Onto the screen or paper a copy shows the colours whatever the alpha bytes hold.
        part = Opaque(image->copy(rects.source));
        rects.source = part.rect();
        image = &part;
        composition = QPainter::CompositionMode_SourceOver;
    }
    p->setCompositionMode(composition);
    p->drawImage(rects.target, *image, rects.source);
    return TRUE;
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop)
{
    Impl& d = *m_impl;
    QPainter* p = d.Painter();
    if (!p)
        return FALSE;
    const QRect r = d.MapRect(x, y, x + width, y + height);
    switch (rop)
    {
    case PATCOPY:
        d.FillDeviceWithBrush(r, d.Brush());
        return TRUE;
    case BLACKNESS:
        d.FillDevice(r, Qt::black);
        return TRUE;
    case WHITENESS:
        d.FillDevice(r, Qt::white);
        return TRUE;
    case PATINVERT:
    case DSTINVERT:
        // Both operations read the destination, so an engine without raster operations cannot do
        // them. DSTINVERT ignores the black brush; PATINVERT mixes in the colour of the selected
        // brush.
        if (!d.RasterOps())
            return FALSE;
        p->setCompositionMode(rop == DSTINVERT ? QPainter::RasterOp_NotDestination
                                               : QPainter::RasterOp_SourceXorDestination);
        p->fillRect(r, rop == DSTINVERT ? QBrush(Qt::black) : d.MakeBrush(d.Brush()));
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CDC::AlphaBlend(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                     int sourceWidth, int sourceHeight, BLENDFUNCTION blend)
{
    Impl& d = *m_impl;
    const QImage* image = d.SourceImage(source);
    // Negative sizes are refused here, where StretchBlt would mirror; so is, further down, a
    // source rectangle that leaves the image.
    if (!image || width < 0 || height < 0 || sourceWidth < 0 || sourceHeight < 0 ||
        blend.BlendOp != AC_SRC_OVER)
        return FALSE;
    QPainter* p = d.Painter();
    if (!p)
        return FALSE;
    const BlitRects rects =
        MapBlit(d, x, y, width, height, *source->m_impl, xSource, ySource, sourceWidth, sourceHeight);
    if (!image->rect().contains(rects.source))
        return FALSE;
    const QImage part =
        (blend.AlphaFormat & AC_SRC_ALPHA) ? image->copy(rects.source) : Opaque(image->copy(rects.source));
    p->save();
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    // A constant alpha of 51 gives opacity 0.2, on top of the pixels' own alpha. restore has to
    // put the opacity back, as later drawing and the check in Untransformed depend on it.
    p->setOpacity(blend.SourceConstantAlpha / 255.0);
    p->drawImage(rects.target, part, part.rect());
    p->restore();
    return TRUE;
}

BOOL CDC::TransparentBlt(int x, int y, int width, int height, CDC* source, int xSource, int ySource,
                         int sourceWidth, int sourceHeight, UINT transparentColour)
{
    Impl& d = *m_impl;
    const QImage* image = d.SourceImage(source);
    if (!image || width < 0 || height < 0 || sourceWidth < 0 || sourceHeight < 0)
        return FALSE;
    QPainter* p = d.Painter();
    if (!p)
        return FALSE;
    const BlitRects rects =
        MapBlit(d, x, y, width, height, *source->m_impl, xSource, ySource, sourceWidth, sourceHeight);
    if (!image->rect().contains(rects.source))
        return FALSE;
    QImage part = image->copy(rects.source).convertToFormat(QImage::Format_ARGB32);
    // The key is compared without alpha, as the source's alpha bytes may hold anything. Matching
    // pixels become fully transparent and the others fully opaque, so painting leaves out just the
    // key colour. The loop works on a copy, and the source keeps its pixels.
    const QRgb key =
        qRgb(GetRValue(transparentColour), GetGValue(transparentColour), GetBValue(transparentColour)) &
        0xFFFFFFu;
    for (int row = 0; row < part.height(); ++row)
    {
        auto* line = reinterpret_cast<QRgb*>(part.scanLine(row));
        for (int col = 0; col < part.width(); ++col)
            line[col] = (line[col] & 0xFFFFFFu) == key ? 0u : (line[col] | 0xFF000000u);
    }
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->drawImage(rects.target, part, part.rect());
    return TRUE;
}

BOOL CDC::GradientFill(const TRIVERTEX* vertices, ULONG vertexCount, const void* mesh, ULONG meshCount,
                       ULONG mode)
{
    Impl& d = *m_impl;
    if (!vertices || !mesh || (mode != GRADIENT_FILL_RECT_H && mode != GRADIENT_FILL_RECT_V) || !d.Painter())
        return FALSE;
    const auto* rects = static_cast<const GRADIENT_RECT*>(mesh);
    for (ULONG i = 0; i < meshCount; ++i)
    {
        // Indices are checked one rectangle at a time, so a bad one stops the loop after the
        // rectangles before it have been painted.
        if (rects[i].UpperLeft >= vertexCount || rects[i].LowerRight >= vertexCount)
            return FALSE;
        TRIVERTEX a = vertices[rects[i].UpperLeft];
        TRIVERTEX b = vertices[rects[i].LowerRight];
        const QPoint pa = d.Map(a.x, a.y);
        const QPoint pb = d.Map(b.x, b.y);
        const bool horizontal = mode == GRADIENT_FILL_RECT_H;
        // Only the colours need to change places when the vertices come in reverse; DeviceRect
        // sorts the corners from pa and pb itself.
        if (horizontal ? pa.x() > pb.x() : pa.y() > pb.y())
            std::swap(a, b);
        const QRect r = DeviceRect(pa, pb);
        const int steps = horizontal ? r.width() : r.height();
        for (int step = 0; step < steps; ++step)
        {
            // Colours have 16 bits a channel and lose the low 8. From 0 to 0xFF00 in 4 steps the
            // channel runs 0, 63, 127, 191: the first strip has the starting colour, and the last
            // stays one step short of the end colour. An empty rectangle has no steps, so nothing
            // divides by zero.
            auto mix = [&](COLOR16 from, COLOR16 to)
            { return static_cast<int>((from + (static_cast<long long>(to) - from) * step / steps) >> 8); };
            const QColor colour(mix(a.Red, b.Red), mix(a.Green, b.Green), mix(a.Blue, b.Blue));
            d.FillDevice(horizontal ? QRect(r.left() + step, r.top(), 1, r.height())
                                    : QRect(r.left(), r.top() + step, r.width(), 1),
                         colour);
        }
    }
    return TRUE;
}

BOOL CDC::DrawIcon(int x, int y, HICON icon)
{
    return DrawIconEx(x, y, icon, 0, 0);
}

BOOL CDC::DrawIconEx(int x, int y, HICON icon, int cx, int cy)
{
    Impl& d = *m_impl;
    if (!icon || icon->m_image.isNull())
        return FALSE;
    QPainter* p = d.PrepareFill();
    if (!p)
        return FALSE;
    const QPoint origin = d.Map(x, y);
    // The icon keeps its own size in device pixels, whatever the mapping, unless both cx and cy
    // are positive; DrawIcon passes zeros for that.
    QRect target(origin, icon->m_image.size());
    if (cx > 0 && cy > 0)
        target = d.MapRect(x, y, x + cx, y + cy);
    p->drawImage(target, icon->m_image);
    return TRUE;
}

// Double buffering.

CMemDC::CMemDC(CDC& target, const CRect& rect)
    : m_target(target)
    , m_rect(rect)
{
    // Printing, an empty rectangle or a failure to create either object leaves the constructor
    // here. m_isMemDC is set only at the end, so the destructor copies nothing in these cases.
    if (target.IsPrinting() || rect.IsRectEmpty() || !m_memDC.CreateCompatibleDC(&target) ||
        !m_bitmap.CreateCompatibleBitmap(&target, rect.Width(), rect.Height()))
        return;
    m_oldBitmap = m_memDC.SelectObject(&m_bitmap);
    // Moves the origin so that the caller's own coordinates work in the small bitmap: with
    // rect.left 100, x 100 lands in column 0.
    m_memDC.SetWindowOrg(rect.left, rect.top);
    m_isMemDC = true;
}

CMemDC::~CMemDC()
{
    if (!m_isMemDC)
        return;
    // Drawing may have left another mapping or a clip behind. Mapping mode, window origin and clip
    // are set again before the copy, which reads the bitmap through them.
    m_memDC.SetMapMode(MM_TEXT);
    m_memDC.SetWindowOrg(m_rect.left, m_rect.top);
    m_memDC.SelectClipRgn(nullptr);
    m_target.BitBlt(m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), &m_memDC, m_rect.left,
                    m_rect.top, SRCCOPY);
    // The old bitmap goes back in so that m_bitmap is no longer selected when the members are
    // destroyed.
    m_memDC.SelectObject(m_oldBitmap);
}

// Handle forms.

HDC CreateCompatibleDC(HDC dc)
{
    // The unique_ptr frees the object if creation fails. On success the caller owns it through the
    // handle, and heapOwned tells DeleteDC that it has to be deleted.
    auto memory = std::make_unique<CDC>();
    if (!memory->CreateCompatibleDC(dc))
        return nullptr;
    memory->m_impl->heapOwned = true;
    return memory.release();
}

BOOL DeleteDC(HDC dc)
{
    if (!dc)
        return FALSE;
    // A context that lives elsewhere, as a member or on the stack, must not be deleted; it is only
    // emptied and can be set up again. After delete the handle must not be used.
    if (dc->m_impl->heapOwned)
    {
        delete dc;
        return TRUE;
    }
    return dc->DeleteDC();
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    return dc ? dc->SelectObject(object) : nullptr;
}

int SelectClipRgn(HDC dc, HRGN region)
{
    return dc ? dc->SelectClipRgn(CRgn::FromHandle(region)) : RGN_ERROR;
}

int GetDeviceCaps(HDC dc, int index)
{
    if (dc)
        return dc->GetDeviceCaps(index);
    // An unattached context has no device, so it answers with the primary screen's size and
    // kScreenDpi.
    const CDC screen;
    return screen.GetDeviceCaps(index);
}

/*
 * Draws through a QPainter into a PDF held in memory and writes the finished bytes to a file.
 * Points and lengths pass through the surface's transform and scale to millimetres and from there
 * to page pixels. ApplyResource keeps the selected pen, brush and font in members, which the
 * drawing calls then use; between BeginPath and EndPath, lines and shapes collect in m_path
 * instead of being painted. The document starts by request or with the first call that needs the
 * painter, and once finished it cannot be started again, only saved.
 */
#include "VexloGFX.h"

#include "gfx/lib/gfx/ImplNakedResource.h"
#include "gfx/lib/gfx/TextPlacement.h"
#include "platform/base/SafeFileWriter.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/GdiObject.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>

#include <algorithm>
#include <cmath>
#include <string>

namespace vexlo
{

namespace
{

// An inch is 25.4 mm and Resolution pixels.
constexpr double PixelsPerMillimetre = CVexloGFX::Resolution / 25.4;
// Pages the writer accepts: a positive size up to a few metres.
constexpr double MaxPageSide = 5000.0;

// A COLORREF holds red in its lowest byte, then green, then blue: 0x0000FF is pure red.
QColor ToColor(COLORREF colour)
{
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

Qt::PenStyle ToPenStyle(int style)
{
    // The mask drops the cap and join bits that a GDI pen style may also carry. Styles without a
    // case here are drawn solid.
    switch (style & PS_STYLE_MASK)
    {
    case PS_DASH:
        return Qt::DashLine;
    case PS_DOT:
        return Qt::DotLine;
    case PS_DASHDOT:
        return Qt::DashDotLine;
    case PS_DASHDOTDOT:
        return Qt::DashDotDotLine;
    case PS_NULL:
        return Qt::NoPen;
    default:
        return Qt::SolidLine;
    }
}

// GDI's defaults, left and top, are 0 and cannot be tested for, so the flags start with them and
// another alignment replaces its default. Centre goes before right, and DT_VCENTER before
// DT_BOTTOM, when both are given.
int ToTextFlags(unsigned format)
{
    int flags = Qt::AlignLeft | Qt::AlignTop;
    if (format & DT_CENTER)
        flags = (flags & ~Qt::AlignLeft) | Qt::AlignHCenter;
    else if (format & DT_RIGHT)
        flags = (flags & ~Qt::AlignLeft) | Qt::AlignRight;
    if (format & DT_VCENTER)
        flags = (flags & ~Qt::AlignTop) | Qt::AlignVCenter;
    else if (format & DT_BOTTOM)
        flags = (flags & ~Qt::AlignTop) | Qt::AlignBottom;
    if (format & DT_WORDBREAK)
        flags |= Qt::TextWordWrap;
    if (format & DT_SINGLELINE)
        flags |= Qt::TextSingleLine;
    if (format & DT_NOCLIP)
        flags |= Qt::TextDontClip;
    return flags;
}

// Font metrics at the page's resolution, whether or not a document is open.
QFontMetricsF PageMetrics(const QFont& font)
{
    // Font metrics take their resolution from a paint device, and this one-pixel image has the
    // page's. It is built once and kept. Qt wants dots per metre, hence the 0.0254: 600 dots per
    // inch would be 23622.
    static const QImage device = []
    {
        QImage image(1, 1, QImage::Format_ARGB32);
        const int dotsPerMetre = static_cast<int>(std::lround(CVexloGFX::Resolution / 0.0254));
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }();
    return QFontMetricsF(font, &device);
}

} // namespace

CVexloGFX::CVexloGFX() = default;

// A QPainter has to end while the device it paints on still exists, so it is ended here, before
// the members are destroyed.
CVexloGFX::~CVexloGFX()
{
    if (m_painter)
        m_painter->end();
}

// The object must have come from new, as in GetVexlo; the caller's pointer is dead after this.
void CVexloGFX::Release()
{
    delete this;
}

// The caller owns the new brush; nothing here keeps a pointer to it. The same goes for CreateFont
// and CreatePen.
api::IGFXBrush* CVexloGFX::CreateBrush()
{
    return std::make_unique<lib::gfx::CGFXNakedBrush>().release();
}

api::IGFXFont* CVexloGFX::CreateFont()
{
    return std::make_unique<lib::gfx::CGFXNakedFont>().release();
}

api::IGFXPen* CVexloGFX::CreatePen()
{
    return std::make_unique<lib::gfx::CGFXNakedPen>().release();
}

// False when a document is open or finished, so one surface makes at most one document. The page
// size is read here, and a later change does not reach the pages.
bool CVexloGFX::StartDocument(const char16_t* name)
{
    if (m_finished || m_painter)
        return false;
    const bool sizeOk = std::isfinite(m_pageWidth) && std::isfinite(m_pageHeight) && m_pageWidth > 0.0 &&
                        m_pageHeight > 0.0 && m_pageWidth <= MaxPageSide && m_pageHeight <= MaxPageSide;
    if (!sizeOk || !m_buffer.open(QIODevice::WriteOnly))
        return false;
    m_writer = std::make_unique<QPdfWriter>(&m_buffer);
    // Resolution, page size and margins are set before the painter begins, since begin lays out
    // the first page with them. With no margins, the origin is the corner of the paper.
    m_writer->setResolution(Resolution);
    m_writer->setPageSize(QPageSize(QSizeF(m_pageWidth, m_pageHeight), QPageSize::Millimeter));
    m_writer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    m_writer->setCreator(QStringLiteral("Ondalis"));
    if (name != nullptr)
        m_writer->setTitle(QString::fromUtf16(name));
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_writer.get()))
    {
        // Undone in the order of use, painter, writer, buffer, since each works on the next. With
        // m_finished still false, a later call may try again.
        m_painter.reset();
        m_writer.reset();
        m_buffer.close();
        return false;
    }
    m_painter->setRenderHint(QPainter::Antialiasing);
    // The painter's begin has already opened the first page, so the next GFX_DOC_START_PAGE must
    // not add one.
    m_pageOpen = true;
    return true;
}

// Ending the painter completes the PDF in the buffer, so it comes before the writer is dropped and
// the buffer closed. The closed buffer keeps its bytes for SaveToFile. With no document open this
// still sets m_finished, which rules out a later start.
void CVexloGFX::FinishDocument()
{
    if (m_painter)
        m_painter->end();
    m_painter.reset();
    m_writer.reset();
    m_buffer.close();
    m_finished = true;
}

// Starts an untitled document when none was started. The result is null once the document is
// finished or when the start failed, so callers test it before drawing.
QPainter* CVexloGFX::Painter()
{
    if (!m_painter && !m_finished)
        StartDocument(nullptr);
    return m_painter.get();
}

// x and y are copies, which TransformPoint changes in place; its results are taken as millimetres.
QPointF CVexloGFX::ToPage(float x, float y)
{
    TransformPoint(x, y);
    return QPointF(x * PixelsPerMillimetre, y * PixelsPerMillimetre);
}

double CVexloGFX::ToPageLength(float length)
{
    return ScaleLength(length) * PixelsPerMillimetre;
}

QFont CVexloGFX::PageFont(const api::IGFXFont& font)
{
    QFont page(platform::ui::ResolveFaceName(font.GetName().GetString()));
    page.setBold(font.IsBold() != 0);
    page.setItalic(font.IsItalic() != 0);
    page.setUnderline(font.IsUnderline() != 0);
    // The height is the cell height as GDI reads a positive height (ascent
    // plus descent); a negative one is the character height.
    const double millimetres = font.GetHeight() * GetScale();
    // The size in points when the height is 0 or the font has no measurable cell.
    double points = 10.0;
    // A character height converts directly: -5.08 mm is 0.2 inch, or 14.4 points.
    if (millimetres < 0.0)
        points = -millimetres / 25.4 * 72.0;
    else if (millimetres > 0.0)
    {
        // A cell height depends on the face, so it is measured at 100 points and scaled in
        // proportion: if that cell is 160 pixels high and 40 are wanted, the size is 100 * 40 /
        // 160 = 25 points.
        page.setPointSizeF(100.0);
        const double cell = PageMetrics(page).height();
        if (cell > 0.0)
            points = 100.0 * millimetres * PixelsPerMillimetre / cell;
    }
    // Qt takes only sizes above 0. A value that is not finite is sorted out first, as clamp would
    // let a NaN through.
    page.setPointSizeF(std::isfinite(points) ? std::clamp(points, 0.1, 5000.0) : 10.0);
    return page;
}

// Copies the resource's present settings into the members, so a change to it has no effect on
// drawing until it is applied again. Returns 0 only for a null resource.
int CVexloGFX::ApplyResource(api::IGFXResource* resource, int force)
{
    if (resource == nullptr)
        return 0;
    // Realised before it is read below, when it has not been yet or when the caller forces it.
    if (resource->IsUnrealised() || force)
        resource->Realise(this);
    if (const auto* font = dynamic_cast<const api::IGFXFont*>(resource))
    {
        m_font = PageFont(*font);
        m_fontRotation = font->GetRotation();
        m_textColor = ToColor(font->GetColor());
    }
    else if (const auto* pen = dynamic_cast<const api::IGFXPen*>(resource))
    {
        if (pen->GetColor() == lib::gfx::GFX_NO_COLOR)
            m_pen = QPen(Qt::NoPen);
        else
        {
            float width = static_cast<float>(pen->GetWidth());
            // A fixed pen has its width in millimetres whatever the scale; other widths are scaled
            // with the drawing. A width of 0 gives Qt's thinnest line, one pixel wide.
            const double pixels = pen->IsFixed() ? width * PixelsPerMillimetre : ToPageLength(width);
            m_pen = QPen(ToColor(pen->GetColor()), std::max(0.0, pixels), ToPenStyle(pen->GetStyle()));
        }
    }
    else if (const auto* brush = dynamic_cast<const api::IGFXBrush*>(resource))
    {
        const bool none =
            brush->GetColor() == lib::gfx::GFX_NO_COLOR || brush->GetStyle() == lib::gfx::GFX_BRUSH_NULL;
        m_brush = none ? QBrush(Qt::NoBrush) : QBrush(ToColor(brush->GetColor()));
    }
    return 1;
}

// Inside a path the shape is only added, without pen or brush; outside it is filled and outlined
// at once.
void CVexloGFX::Shape(const QPainterPath& shape)
{
    if (m_inPath)
    {
        m_path.addPath(shape);
        return;
    }
    QPainter* painter = Painter();
    if (painter == nullptr)
        return;
    painter->setPen(m_pen);
    painter->setBrush(m_brush);
    painter->drawPath(shape);
}

// Drops whatever an earlier path left behind, filled or not.
int CVexloGFX::BeginPath()
{
    m_inPath = true;
    m_path = QPainterPath();
    return 1;
}

int CVexloGFX::CloseFigure()
{
    m_path.closeSubpath();
    return 1;
}

// Ends the collecting but keeps m_path, which FillPath needs afterwards.
int CVexloGFX::EndPath()
{
    m_inPath = false;
    return 1;
}

// Fills with the brush selected now, not the one selected while the path was built, and draws no
// outline. The path is emptied, so a second call fills nothing.
int CVexloGFX::FillPath()
{
    QPainter* painter = Painter();
    if (painter == nullptr)
        return 0;
    painter->fillPath(m_path, m_brush);
    m_path = QPainterPath();
    return 1;
}

int CVexloGFX::Arc(float x, float y, float rx, float ry, float start, float end)
{
    const QPointF centre = ToPage(x, y);
    const double a = ToPageLength(rx);
    const double b = ToPageLength(ry);
    const QRectF box(centre.x() - a, centre.y() - b, 2 * a, 2 * b);
    QPainterPath arc;
    arc.arcMoveTo(box, start);
    // Qt takes a start angle and a sweep in degrees, counter-clockwise from three o'clock: 30 to
    // 120 sweeps 90. An end below the start sweeps clockwise.
    arc.arcTo(box, start, static_cast<double>(end) - start);
    // The arc's end becomes the current position, so a following LineTo goes on from there.
    m_position = arc.currentPosition();
    if (m_inPath)
    {
        m_path.addPath(arc);
        return 1;
    }
    QPainter* painter = Painter();
    if (painter == nullptr)
        return 0;
    painter->strokePath(arc, m_pen);
    return 1;
}

int CVexloGFX::Circle(float x, float y, float diameter)
{
    // The diameter is turned into pixels here, and half of it goes on as negative millimetres,
    // which Ellipse does not scale a second time. A diameter of 10 that ScaleLength makes 20 gives
    // radii of -10; one of -10 skips the scale and gives -5.
    const double d = diameter > 0.0f ? ToPageLength(diameter) : std::abs(diameter) * PixelsPerMillimetre;
    return Ellipse(x, y, static_cast<float>(-d / 2.0 / PixelsPerMillimetre),
                   static_cast<float>(-d / 2.0 / PixelsPerMillimetre));
}

int CVexloGFX::Ellipse(float x, float y, float rx, float ry)
{
    const QPointF centre = ToPage(x, y);
    // A negative first radius takes both in device units (millimetres here).
    const bool device = rx <= 0.0f;
    const double a = device ? std::abs(rx) * PixelsPerMillimetre : ToPageLength(rx);
    const double b = device ? std::abs(ry) * PixelsPerMillimetre : ToPageLength(ry);
    QPainterPath shape;
    shape.addEllipse(centre, a, b);
    Shape(shape);
    return 1;
}

// Leaves the current position at the second point; inside a path, MoveTo begins a new figure.
int CVexloGFX::Line(float x1, float y1, float x2, float y2)
{
    MoveTo(x1, y1);
    return LineTo(x2, y2);
}

int CVexloGFX::MoveTo(float x, float y)
{
    m_position = ToPage(x, y);
    if (m_inPath)
        m_path.moveTo(m_position);
    return 1;
}

int CVexloGFX::LineTo(float x, float y)
{
    const QPointF to = ToPage(x, y);
    // The position moves on before the painter is asked for, so it is right even when nothing can
    // be drawn.
    const QPointF from = std::exchange(m_position, to);
    if (m_inPath)
    {
        m_path.lineTo(to);
        return 1;
    }
    QPainter* painter = Painter();
    if (painter == nullptr)
        return 0;
    painter->setPen(m_pen);
    painter->drawLine(from, to);
    return 1;
}

int CVexloGFX::Rectangle(float left, float top, float right, float bottom)
{
    // Normalized, so the two corners may come in any order.
    const QRectF rect = QRectF(ToPage(left, top), ToPage(right, bottom)).normalized();
    // After BeginClip a rectangle sets the clip area instead of being drawn. A further one
    // replaces the area; the two are not joined.
    if (m_clipState != 0)
    {
        QPainter* painter = Painter();
        if (painter == nullptr)
            return 0;
        painter->setClipRect(rect);
        ++m_clipState;
        return 1;
    }
    QPainterPath shape;
    shape.addRect(rect);
    Shape(shape);
    return 1;
}

int CVexloGFX::BeginClip()
{
    if (m_clipState != 0)
        return 0;
    m_clipState = 1;
    return 1;
}

// Has two uses. The first call after BeginClip ends the definition and leaves the clip in force; a
// call with no definition open lifts it. The full order is BeginClip, Rectangle, EndClip, the
// clipped drawing, EndClip.
int CVexloGFX::EndClip()
{
    if (m_clipState != 0)
    {
        m_clipState = 0;
        return 1;
    }
    if (m_painter)
        m_painter->setClipping(false);
    return 1;
}

float CVexloGFX::TextOut(const char16_t* text, float x, float y, unsigned flags)
{
    QPainter* painter = Painter();
    if (painter == nullptr || text == nullptr)
        return 0.0f;
    // The flag skips the transform: x and y are then millimetres on the page.
    const QPointF at = (flags & api::GFX_TEXT_DEVICE_UNITS)
                           ? QPointF(x * PixelsPerMillimetre, y * PixelsPerMillimetre)
                           : ToPage(x, y);
    const QString string = QString::fromUtf16(text);
    const QFontMetricsF metrics = PageMetrics(m_font);
    const double cx = metrics.horizontalAdvance(string);
    const double cy = metrics.height();
    // The alignment of the GDI surface, without its rounding to whole units,
    // in the text's own (possibly rotated) frame.
    QPointF shift(0.0, 0.0);
    if (flags & api::GFX_TEXT_ALIGN)
    {
        // Aligned around the origin, so the result is an offset from the text's point. It is
        // applied after the rotation below and turns with the text.
        const auto placed = lib::gfx::AlignText<double>(0.0, 0.0, cx, cy, flags & ~api::GFX_TEXT_VERTICAL);
        shift = QPointF(placed.x, placed.y);
    }
    const double rotation = (flags & api::GFX_TEXT_VERTICAL) ? 90.0 : m_fontRotation;
    // Font, pen, translation and rotation are set for this text only; without the restore they
    // would carry over to later drawing.
    painter->save();
    painter->setFont(m_font);
    painter->setPen(m_textColor);
    painter->translate(at);
    // Qt turns clockwise for positive angles, the font's rotation counts the other way.
    painter->rotate(-rotation);
    // drawText wants the baseline, which lies the ascent below the top of the text.
    painter->drawText(QPointF(shift.x(), shift.y() + metrics.ascent()), string);
    painter->restore();
    return 0.0f;
}

// Returns the height of the text in millimetres, or 0 when it draws rotated or cannot draw.
float CVexloGFX::DrawText(const char16_t* text, float left, float top, float right, float bottom,
                          unsigned format)
{
    QPainter* painter = Painter();
    if (painter == nullptr || text == nullptr)
        return 0.0f;
    const QRectF rect = QRectF(ToPage(left, top), ToPage(right, bottom)).normalized();
    const QString string = QString::fromUtf16(text);
    if (format & api::GFX_DRAWTEXT_ROTATED)
        return DrawRotatedText(string, rect, format);
    const int flags = ToTextFlags(format);
    QRectF bounds;
    // DT_CALCRECT only measures, with the same flags and font that drawing would use.
    if (format & DT_CALCRECT)
        bounds = PageMetrics(m_font).boundingRect(rect, flags, string);
    else
    {
        painter->save();
        painter->setFont(m_font);
        painter->setPen(m_textColor);
        painter->drawText(rect, flags, string, &bounds);
        painter->restore();
    }
    return static_cast<float>(bounds.height() / PixelsPerMillimetre);
}

float CVexloGFX::DrawRotatedText(const QString& text, const QRectF& rect, unsigned format)
{
    // Placed as the GDI surface places it, at the selected font's rotation,
    // with the text's bottom on the placed point.
    QPainter* painter = Painter();
    const QFontMetricsF metrics = PageMetrics(m_font);
    double w = 0.0;
    double h = 0.0;
    // w and h receive the size of the box around the turned text, which is then placed in the
    // rectangle.
    lib::gfx::RotatedBox(metrics.horizontalAdvance(text), metrics.height(), m_fontRotation, w, h);
    const auto at =
        lib::gfx::AlignRotatedText<double>(rect.left(), rect.top(), rect.right(), rect.bottom(), w, h,
                                           lib::gfx::IsVerticalEscapement(m_fontRotation), format);
    painter->save();
    painter->setFont(m_font);
    painter->setPen(m_textColor);
    painter->translate(at.x, at.y);
    painter->rotate(-m_fontRotation);
    // The baseline lies the descent above the text's bottom, so this puts the bottom on the placed
    // point.
    painter->drawText(QPointF(0.0, -metrics.descent()), text);
    painter->restore();
    return 0.0f;
}

int CVexloGFX::StretchBitmap(HBITMAP bitmap, int sourceWidth, int sourceHeight, float left, float top,
                             float right, float bottom)
{
    const QImage* image = platform::ui::GetBitmapImage(bitmap);
    QPainter* painter = Painter();
    if (image == nullptr || image->isNull() || painter == nullptr)
        return 0;
    // The source area starts at the bitmap's top left corner; without a positive width and height
    // it is the whole image.
    const QRectF source =
        sourceWidth > 0 && sourceHeight > 0 ? QRectF(0, 0, sourceWidth, sourceHeight) : QRectF(image->rect());
    painter->drawImage(QRectF(ToPage(left, top), ToPage(right, bottom)), *image, source);
    return 1;
}

int CVexloGFX::DrawBitmap(HBITMAP bitmap, int width, int height, float left, float top, float right,
                          float bottom)
{
    // Pixels have no size of their own on paper: the bitmap fills the rectangle.
    return StretchBitmap(bitmap, width, height, left, top, right, bottom);
}

// Returns 0 for each operation, so the result does not tell whether a document was started.
int CVexloGFX::Document(int operation, const char16_t* name)
{
    switch (operation)
    {
    case api::GFX_DOC_START:
        StartDocument(name);
        break;
    case api::GFX_DOC_START_PAGE:
        // A page is added only after the one before was ended. Start, start page, end page, start
        // page gives two pages, as the first start page uses the one StartDocument opened.
        if (m_painter && !m_pageOpen)
            m_writer->newPage();
        else if (!m_painter)
            StartDocument(nullptr);
        m_pageOpen = m_painter != nullptr;
        break;
    case api::GFX_DOC_END_PAGE:
        // Only marks the page as ended. The writer goes on to a new one at the next start page, so
        // ending the last page leaves no blank one behind.
        m_pageOpen = false;
        break;
    case api::GFX_DOC_END:
        FinishDocument();
        break;
    default:
        break;
    }
    return 0;
}

// Sizes are in millimetres and the resolution in pixels per inch, as GDI reports them; an index
// without a case here gives 0.
float CVexloGFX::GetDeviceMetric(int index)
{
    switch (index)
    {
    case HORZSIZE:
        return static_cast<float>(m_pageWidth);
    case VERTSIZE:
        return static_cast<float>(m_pageHeight);
    case LOGPIXELSX:
    case LOGPIXELSY:
        return static_cast<float>(Resolution);
    default:
        return 0.0f;
    }
}

// Finishes the document if it is still open, so nothing can be drawn after a save. The bytes stay
// in the buffer, and a second save can write them again.
int CVexloGFX::SaveToFile(const char16_t* path)
{
    if (path == nullptr || *path == u'\0')
        return 0;
    if (!m_finished)
    {
        // A document with nothing drawn is still one (blank) page.
        Painter();
        FinishDocument();
    }
    const QByteArray& bytes = m_buffer.data();
    // Empty when no document could be started, for example with a page size that StartDocument
    // refuses.
    if (bytes.isEmpty())
        return 0;
    platform::CSafeFileWriter writer;
    if (!writer.Open(CString(path)) ||
        !writer.Write(bytes.constData(), static_cast<std::size_t>(bytes.size())))
        return 0;
    // Reports success only once Commit has succeeded; a failed open or write returns before it.
    return writer.Commit() ? 1 : 0;
}

} // namespace vexlo

#pragma once

#include "gfx/api/IVexloGFX.h"
#include "gfx/lib/gfx/ImplGFX.h"

#include <QBrush>
#include <QBuffer>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPen>

#include <memory>

namespace vexlo
{

// A PDF document drawn in millimetres: user units map through the surface's
// transform to millimetres on the page, kept as floats (never rounded to whole
// units), and text is written as PDF text. The document is built in memory and
// written to a file by SaveToFile.
class CVexloGFX final : public lib::gfx::CImplGFX<api::IVexloGFX>
{
public:
    CVexloGFX();
    ~CVexloGFX() override;

    void Release() override;
    int SaveToFile(const char16_t* path) override;
    void SetPageHeight(double millimetres) override { m_pageHeight = millimetres; }
    void SetPageWidth(double millimetres) override { m_pageWidth = millimetres; }

    [[nodiscard]] api::IGFXBrush* CreateBrush() override;
    [[nodiscard]] api::IGFXFont* CreateFont() override;
    [[nodiscard]] api::IGFXPen* CreatePen() override;
    int ApplyResource(api::IGFXResource* resource, int force) override;

    int BeginPath() override;
    int CloseFigure() override;
    int EndPath() override;
    int FillPath() override;
    int Arc(float x, float y, float rx, float ry, float start, float end) override;
    int Circle(float x, float y, float diameter) override;
    int Ellipse(float x, float y, float rx, float ry) override;
    int Line(float x1, float y1, float x2, float y2) override;
    int LineTo(float x, float y) override;
    int MoveTo(float x, float y) override;
    int Rectangle(float left, float top, float right, float bottom) override;
    float DrawText(const char16_t* text, float left, float top, float right, float bottom,
                   unsigned format) override;
    float TextOut(const char16_t* text, float x, float y, unsigned flags) override;
    int DrawBitmap(HBITMAP bitmap, int width, int height, float left, float top, float right,
                   float bottom) override;
    int StretchBitmap(HBITMAP bitmap, int sourceWidth, int sourceHeight, float left, float top, float right,
                      float bottom) override;
    int Document(int operation, const char16_t* name) override;
    [[nodiscard]] float GetDeviceMetric(int index) override;
    int BeginClip() override;
    int EndClip() override;

    // The writer's resolution: device pixels per inch of the PDF page.
    static constexpr int Resolution = 1200;

private:
    // The painter of the open document, started on first use; null once the document is finished.
    QPainter* Painter();
    bool StartDocument(const char16_t* name);
    void FinishDocument();
    [[nodiscard]] QPointF ToPage(float x, float y);
    [[nodiscard]] double ToPageLength(float length);
    [[nodiscard]] QFont PageFont(const api::IGFXFont& font);
    void Shape(const QPainterPath& shape);
    float DrawRotatedText(const QString& text, const QRectF& rect, unsigned format);

    double m_pageWidth = 210.0;
    double m_pageHeight = 297.0;
    QBuffer m_buffer;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    bool m_finished = false;
    bool m_pageOpen = false;

    QPen m_pen{Qt::NoPen};
    QBrush m_brush{Qt::NoBrush};
    QFont m_font;
    double m_fontRotation = 0.0;
    QColor m_textColor{Qt::black};
    QPointF m_position;
    bool m_inPath = false;
    QPainterPath m_path;
    int m_clipState = 0;
};

} // namespace vexlo

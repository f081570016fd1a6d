#pragma once

#include "gfx/lib/gfx/ImplGFX.h"
#include "platform/ui/DC.h"

#include <memory>

namespace lib::gfx
{

// The drawing surface on a device context: a screen or preview device handed
// over by a view, a printer, or a memory bitmap. Points are mapped to whole
// device units, rounded to the nearest.
class CGDIGFX : public CImplGFX<api::IGFX>
{
public:
    enum class DCKind
    {
        None = 0,
        Attached = 1,
        Window = 2,
        Metafile = 3,
    };

    CGDIGFX() = default;
    ~CGDIGFX() override;

    [[nodiscard]] api::IGFXBrush* CreateBrush() override;
    [[nodiscard]] api::IGFXFont* CreateFont() override;
    [[nodiscard]] api::IGFXPen* CreatePen() override;

    int AttachWindow(CWnd* window, int reserved) override;
    int BeginDraw() override;
    int EndDraw() override;
    [[nodiscard]] int IsPrinterAttached() override { return m_printer; }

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

    int ApplyResource(api::IGFXResource* resource, int force) override;
    // Adds half a unit, so that the truncation to whole device units rounds.
    void TransformPoint(float& x, float& y) override;

    // The device context stays the caller's; the transform is cleared, the scale kept.
    virtual int AttachDC(CDC* dc, const RECT& rect);
    // A printer: the surface rectangle is the page in millimetres.
    virtual int AttachPrinterDC(CDC* dc, const float& scale);
    virtual int FrameRect(float left, float top, float right, float bottom);
    // 0: pixels per millimetre, 1: pixels per inch, else 1.0.
    [[nodiscard]] virtual float GetResolution(int unit);

    [[nodiscard]] CDC* GetDC() const { return m_dc; }

    // Where rotated text of box w x h starts in its rectangle (DrawText formats 1, 2, 4, 8).
    [[nodiscard]] static POINT AlignRotatedText(const RECT& rect, int w, int h, bool vertical,
                                                unsigned format);
    // Where aligned text of extent cx x cy starts, for TextOut's flags.
    [[nodiscard]] static POINT AlignText(int x, int y, int cx, int cy, unsigned flags);

    // The objects selected into the device at the start of every drawing pass.
    [[nodiscard]] static HBRUSH DefaultBrush();
    [[nodiscard]] static HFONT DefaultFont();
    [[nodiscard]] static HPEN DefaultPen();

private:
    [[nodiscard]] POINT DevicePoint(float x, float y);
    [[nodiscard]] int DeviceLength(float length);
    void Detach();

    CDC* m_dc = nullptr;
    CWnd* m_window = nullptr;
    std::unique_ptr<CRgn> m_clipRegion;
    HGDIOBJ m_savedBrush = nullptr;
    HGDIOBJ m_savedPen = nullptr;
    HGDIOBJ m_savedFont = nullptr;
    DCKind m_kind = DCKind::None;
    int m_printer = 0;
    // 0 off, 1 armed (the next rectangle sets the clip), 2 or more after a clip rectangle was set.
    int m_clipState = 0;
};

} // namespace lib::gfx

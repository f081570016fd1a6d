/*
 * Keeps the transform state of a surface and turns user coordinates into device coordinates;
 * derived devices supply the drawing. BeginDraw makes this surface the creator of the manager's
 * resources, and EndDraw records the scale the pass ended with, so that the next pass can tell
 * whether it changed. The origin is held in device units and the offsets in user units, which
 * decides what a later change of scale does to them.
 */
#pragma once

#include "gfx/lib/gfx/ImplGFXResources.h"

namespace lib::gfx
{

// The coordinate side of a surface: scale, origin, offsets, mirroring and the
// surface rectangle, with empty drawing primitives.
//   device = (v + offset) * scale + origin, per axis;
//   a mirrored axis negates v first, while the origin is active.
template <class Interface>
class CImplGFX : public CImplGFXResources<Interface>
{
public:
    using Point = lib::gfx::CGFXPoint;
    using Interface::Arc;
    using Interface::Circle;
    using Interface::DrawText;
    using Interface::Ellipse;
    using Interface::Line;
    using Interface::LineTo;
    using Interface::MoveTo;
    using Interface::Rectangle;
    using Interface::StretchBitmap;
    using Interface::TextOut;

    int AttachWindow(CWnd*, int) override { return 0; }

    int BeginDraw() override
    {
        // Forgotten before SetCreator, which may replace the managed resources with ones made for
        // this surface.
        this->ForgetCurrentResources();
        this->GetResourceManager()->SetCreator(this);
        m_scaleChanged = m_previousScale != m_scale ? 1 : 0;
        return 1;
    }

    int EndDraw() override
    {
        // From here on IsScaleChanged gives 0 until the scale is set to another value.
        m_previousScale = m_scale;
        m_scaleChanged = 0;
        // Callers destroy their resources after the pass.
        this->ForgetCurrentResources();
        return 1;
    }

    int SetRect(const RECT& rect) override
    {
        m_rect = rect;
        return 1;
    }
    RECT& GetRect(RECT& rect) override
    {
        rect = m_rect;
        return rect;
    }
    [[nodiscard]] float GetScale() override { return m_scale; }
    // The stored origin is not rescaled. An origin of 10 set at scale 2 is held as 20, and after a
    // change to scale 4 it reads back as 5. Set the scale first, then the origin.
    float SetScale(const float& scale) override
    {
        m_scale = scale;
        return m_scale;
    }
    [[nodiscard]] int IsPrinterAttached() override { return 0; }

    int ToggleMirrorX() override
    {
        m_mirrorX = m_mirrorX ? 0 : 1;
        return m_mirrorX;
    }
    int ToggleMirrorY() override
    {
        m_mirrorY = m_mirrorY ? 0 : 1;
        return m_mirrorY;
    }

    [[nodiscard]] float GetOriginX() override { return ToUser(m_originX); }
    [[nodiscard]] float GetOriginY() override { return ToUser(m_originY); }
    // Moves the origin without making it active: the shift applies at once, but mirroring takes
    // effect only after SetOrigin.
    int SetOriginX(float x) override
    {
        m_originX = x * m_scale;
        return 1;
    }
    int SetOriginY(float y) override
    {
        m_originY = y * m_scale;
        return 1;
    }
    [[nodiscard]] float GetOffsetX() override { return m_offsetX; }
    [[nodiscard]] float GetOffsetY() override { return m_offsetY; }
    int SetOffsetX(float x) override
    {
        m_offsetX = x;
        return 1;
    }
    int SetOffsetY(float y) override
    {
        m_offsetY = y;
        return 1;
    }
    Point& GetOrigin(Point& point) override
    {
        point.x = ToUser(m_originX);
        point.y = ToUser(m_originY);
        return point;
    }
    // The only place that activates the origin, and with it the mirror flags, even for the point
    // (0, 0).
    int SetOrigin(const Point& point) override
    {
        m_originX = point.x * m_scale;
        m_originY = point.y * m_scale;
        m_originActive = 1;
        return 1;
    }
    // The mirror flags keep their values but have no effect until SetOrigin is called again.
    int ResetOrigin() override
    {
        m_originX = 0.0f;
        m_originY = 0.0f;
        m_originActive = 0;
        return 1;
    }

    // The drawing calls from here on do nothing and return 0, so a derived device overrides only
    // those it supports.
    int BeginPath() override { return 0; }
    int CloseFigure() override { return 0; }
    int EndPath() override { return 0; }
    int FillPath() override { return 0; }
    int Arc(float, float, float, float, float, float) override { return 0; }
    int Circle(float, float, float) override { return 0; }
    int Ellipse(float, float, float, float) override { return 0; }
    int Line(float, float, float, float) override { return 0; }
    int LineTo(float, float) override { return 0; }
    int MoveTo(float, float) override { return 0; }
    int Rectangle(float, float, float, float) override { return 0; }
    float DrawText(const char16_t*, float, float, float, float, unsigned) override { return 0.0f; }
    float TextOut(const char16_t*, float, float, unsigned) override { return 0.0f; }
    int DrawBitmap(HBITMAP, int, int, float, float, float, float) override { return 0; }
    int StretchBitmap(HBITMAP, int, int, float, float, float, float) override { return 0; }
    int Document(int, const char16_t*) override { return 0; }
    [[nodiscard]] float GetDeviceMetric(int) override { return 0.0f; }
    int BeginClip() override { return 0; }
    int EndClip() override { return 0; }

    // Scale, mirror flags and surface rectangle are kept; only the shifts and the stored value
    // return to zero.
    void ResetTransform() override
    {
        m_originX = 0.0f;
        m_originY = 0.0f;
        m_originActive = 0;
        m_offsetX = 0.0f;
        m_offsetY = 0.0f;
        m_storedValue = 0.0f;
    }
    [[nodiscard]] virtual float GetStoredValue() { return m_storedValue; }
    virtual void SetStoredValue(float value) { m_storedValue = value; }
    // User units to device units, exactly (devices with whole units round after this).
    virtual void TransformPoint(float& x, float& y)
    {
        // Mirroring comes before the offset, so the offset itself is not mirrored.
        if (m_originActive)
        {
            if (m_mirrorX)
                x = -x;
            if (m_mirrorY)
                y = -y;
        }
        // With offset 5, scale 2 and a device origin of 100, x = 10 becomes (10 + 5) * 2 + 100 =
        // 130; mirrored, it becomes (-10 + 5) * 2 + 100 = 90.
        x = (x + m_offsetX) * m_scale + m_originX;
        y = (y + m_offsetY) * m_scale + m_originY;
    }
    // Lengths take the scale alone, without origin, offset or mirroring. The argument is changed
    // in place, so a second call on the same variable scales it twice.
    virtual float& ScaleLength(float& length)
    {
        length *= m_scale;
        return length;
    }
    // Compares the scales at the time of the call, so a SetScale in the middle of a pass is
    // noticed too.
    [[nodiscard]] virtual int IsScaleChanged() { return m_previousScale != m_scale ? 1 : 0; }

protected:
    [[nodiscard]] int IsOriginActive() const { return m_originActive; }
    [[nodiscard]] const RECT& SurfaceRect() const { return m_rect; }

private:
    // A scale of 0 maps everything onto the origin; reading it back gives 0 rather than a division by 0.
    [[nodiscard]] float ToUser(float device) const { return m_scale != 0.0f ? device / m_scale : 0.0f; }

    float m_storedValue = 0.0f;
    // Device units, already multiplied by the scale in force when they were set.
    float m_originX = 0.0f;
    float m_originY = 0.0f;
    int m_originActive = 0;
    // User units, so their effect on the device grows with the scale.
    float m_offsetX = 0.0f;
    float m_offsetY = 0.0f;
    float m_scale = 1.0f;
    // Starts at 0, so the first pass counts as a change of scale unless the scale itself is 0.
    float m_previousScale = 0.0f;
    int m_scaleChanged = 0;
    int m_mirrorX = 0;
    int m_mirrorY = 0;
    RECT m_rect{};
};

} // namespace lib::gfx

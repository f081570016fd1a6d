/*
 * Lets a derived class change a few surface calls and leave the rest to another surface. Every
 * call goes on with its arguments and result untouched, and the bridge keeps nothing but the inner
 * pointer, so scale, origin, selection and resource manager exist once, in the inner surface. The
 * inner surface is used as a plain api::IGFX: methods that a wider Interface adds are not
 * forwarded and have to be implemented by the derived class.
 */
#pragma once

#include "gfx/api/IGFX.h"

namespace lib::gfx
{

// Forwards the whole surface interface to an inner surface (not owned).
template <class Interface = api::IGFX>
class CImplGFXBridge : public Interface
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
    using Interface::SelectResource;
    using Interface::StretchBitmap;
    using Interface::TextOut;

    // The pointer is used without a check in every forwarded call, so it must not be null and the
    // inner surface must outlive the bridge.
    explicit CImplGFXBridge(api::IGFX* inner)
        : m_inner(inner)
    {
    }
    CImplGFXBridge(const CImplGFXBridge&) = delete;
    CImplGFXBridge& operator=(const CImplGFXBridge&) = delete;

    // Gives direct access past the overrides of a derived class; state changed this way is also
    // seen through the bridge.
    [[nodiscard]] api::IGFX* GetInner() const { return m_inner; }

    // Resources come from the inner surface and therefore suit its device, not the bridge.
    [[nodiscard]] api::IGFXBrush* CreateBrush() override { return m_inner->CreateBrush(); }
    [[nodiscard]] api::IGFXFont* CreateFont() override { return m_inner->CreateFont(); }
    [[nodiscard]] api::IGFXPen* CreatePen() override { return m_inner->CreatePen(); }
    // Both surfaces share this manager. An inner surface that registers itself as creator in
    // BeginDraw registers its own address, so GetCreator does not return the bridge.
    [[nodiscard]] api::IGFXResourceManager* GetResourceManager() override
    {
        return m_inner->GetResourceManager();
    }
    // Replaces the manager of the inner surface, and so also affects code that uses that surface
    // directly.
    int SetResourceManager(api::IGFXResourceManager* manager) override
    {
        return m_inner->SetResourceManager(manager);
    }
    api::IGFXResource* SelectResourceRef(api::IGFXResourceRef* reference) override
    {
        return m_inner->SelectResourceRef(reference);
    }
    // The selection is made in the inner surface, so what counts as current is the same whichever
    // of the two is asked.
    api::IGFXResource* SelectResource(api::IGFXResource* resource, int force) override
    {
        return m_inner->SelectResource(resource, force);
    }
    // The ids are looked up by the inner surface in its own manager; the bridge does no lookup.
    api::IGFXResource* SelectBrushById(std::uint32_t id) override { return m_inner->SelectBrushById(id); }
    api::IGFXResource* SelectFontById(std::uint32_t id) override { return m_inner->SelectFontById(id); }
    api::IGFXResource* SelectPenById(std::uint32_t id) override { return m_inner->SelectPenById(id); }

    int AttachWindow(CWnd* window, int reserved) override { return m_inner->AttachWindow(window, reserved); }
    // An override of BeginDraw or EndDraw should still call this version, or the inner surface
    // misses the start or end of its pass.
    int BeginDraw() override { return m_inner->BeginDraw(); }
    int EndDraw() override { return m_inner->EndDraw(); }

    int SetRect(const RECT& rect) override { return m_inner->SetRect(rect); }
    // The caller's rectangle is handed on by reference, so the inner surface fills it directly and
    // no copy is made here.
    RECT& GetRect(RECT& rect) override { return m_inner->GetRect(rect); }
    [[nodiscard]] float GetScale() override { return m_inner->GetScale(); }
    // An override that alters the scale here changes it for the inner surface as well, and
    // GetScale then returns the altered value.
    float SetScale(const float& scale) override { return m_inner->SetScale(scale); }
    [[nodiscard]] int IsPrinterAttached() override { return m_inner->IsPrinterAttached(); }

    // The toggle flips the flag of the inner surface, so one call here and one on the inner
    // surface cancel out.
    int ToggleMirrorX() override { return m_inner->ToggleMirrorX(); }
    int ToggleMirrorY() override { return m_inner->ToggleMirrorY(); }

    [[nodiscard]] float GetOriginX() override { return m_inner->GetOriginX(); }
    [[nodiscard]] float GetOriginY() override { return m_inner->GetOriginY(); }
    // Coordinates pass through unconverted; the inner surface applies its scale once. Converting
    // them in an override as well would scale them twice.
    int SetOriginX(float x) override { return m_inner->SetOriginX(x); }
    int SetOriginY(float y) override { return m_inner->SetOriginY(y); }
    [[nodiscard]] float GetOffsetX() override { return m_inner->GetOffsetX(); }
    [[nodiscard]] float GetOffsetY() override { return m_inner->GetOffsetY(); }
    int SetOffsetX(float x) override { return m_inner->SetOffsetX(x); }
    int SetOffsetY(float y) override { return m_inner->SetOffsetY(y); }
    Point& GetOrigin(Point& point) override { return m_inner->GetOrigin(point); }
    int SetOrigin(const Point& point) override { return m_inner->SetOrigin(point); }
    int ResetOrigin() override { return m_inner->ResetOrigin(); }

    // The path calls depend on each other's order, and so does the drawing between them; an
    // override that holds back one of them has to treat the others alike.
    int BeginPath() override { return m_inner->BeginPath(); }
    int CloseFigure() override { return m_inner->CloseFigure(); }
    int EndPath() override { return m_inner->EndPath(); }
    int FillPath() override { return m_inner->FillPath(); }

    // The inner surface does not know the bridge. If it builds one primitive from another, it
    // calls its own version, so overriding Line here does not catch lines that the inner Rectangle
    // draws.
    int Arc(float x, float y, float rx, float ry, float start, float end) override
    {
        return m_inner->Arc(x, y, rx, ry, start, end);
    }
    int Circle(float x, float y, float diameter) override { return m_inner->Circle(x, y, diameter); }
    int Ellipse(float x, float y, float rx, float ry) override { return m_inner->Ellipse(x, y, rx, ry); }
    int Line(float x1, float y1, float x2, float y2) override { return m_inner->Line(x1, y1, x2, y2); }
    // LineTo continues from the position held by the inner surface, so an override that shifts
    // points has to treat MoveTo and LineTo the same way.
    int LineTo(float x, float y) override { return m_inner->LineTo(x, y); }
    int MoveTo(float x, float y) override { return m_inner->MoveTo(x, y); }
    int Rectangle(float left, float top, float right, float bottom) override
    {
        return m_inner->Rectangle(left, top, right, bottom);
    }
    // The float result comes from the inner surface; an override that changes the text or the
    // rectangle also changes what the caller gets back.
    float DrawText(const char16_t* text, float left, float top, float right, float bottom,
                   unsigned format) override
    {
        return m_inner->DrawText(text, left, top, right, bottom, format);
    }
    float TextOut(const char16_t* text, float x, float y, unsigned flags) override
    {
        return m_inner->TextOut(text, x, y, flags);
    }
    // The bitmap handle is only passed along; the bridge neither keeps nor frees it.
    int DrawBitmap(HBITMAP bitmap, int width, int height, float left, float top, float right,
                   float bottom) override
    {
        return m_inner->DrawBitmap(bitmap, width, height, left, top, right, bottom);
    }
    int StretchBitmap(HBITMAP bitmap, int sourceWidth, int sourceHeight, float left, float top, float right,
                      float bottom) override
    {
        return m_inner->StretchBitmap(bitmap, sourceWidth, sourceHeight, left, top, right, bottom);
    }

    int Document(int operation, const char16_t* name) override { return m_inner->Document(operation, name); }
    // Metrics describe the inner device, even when a derived class changes how things are drawn.
    [[nodiscard]] float GetDeviceMetric(int index) override { return m_inner->GetDeviceMetric(index); }
    // Clipping is state of the inner surface, so a BeginClip made here needs its EndClip to reach
    // the same surface.
    int BeginClip() override { return m_inner->BeginClip(); }
    int EndClip() override { return m_inner->EndClip(); }

private:
    // Set once by the constructor and not changed afterwards; the bridge never deletes it.
    api::IGFX* m_inner;
};

} // namespace lib::gfx

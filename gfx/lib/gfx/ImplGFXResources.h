/*
 * Keeps the current brush, font and pen of a surface and hands each new selection to
 * ApplyResource, the hook for the device. Selection by reference and by id both look the resource
 * up first and end in the two-argument SelectResource, which swaps the pointer in the slot of the
 * resource's kind. The slots are plain pointers, so a swap also moves this surface's link from the
 * old resource to the new one. Through that link OnResourceGone clears the slot when the resource
 * is destroyed.
 */
#pragma once

#include "gfx/api/IGFX.h"
#include "gfx/lib/gfx/GFXResourceManager.h"
#include "gfx/lib/gfx/GFXSelectionLinks.h"

namespace lib::gfx
{

// The resource side of a surface: its resource manager (embedded, or one
// attached) and the current brush, font and pen. The surface takes no reference
// to a selected resource, but it hears when one is destroyed and forgets it.
template <class Interface>
class CImplGFXResources : public Interface, public IGFXSelectionHolder
{
public:
    using Interface::SelectResource;

    CImplGFXResources() = default;
    // A copy would hold the same three pointers while no resource had a link to it.
    CImplGFXResources(const CImplGFXResources&) = delete;
    CImplGFXResources& operator=(const CImplGFXResources&) = delete;

    ~CImplGFXResources() override
    {
        // Resources may outlive the surface, so their links to it are cut before it is gone.
        ForgetCurrentResources();
        // A manager whose creator is another surface keeps that creator.
        if (m_attached != nullptr && m_attached->GetCreator() == this)
            m_attached->SetCreator(nullptr);
        m_embedded.SetCreator(nullptr);
    }

    [[nodiscard]] api::IGFXResourceManager* GetResourceManager() override
    {
        return m_attached != nullptr ? m_attached : &m_embedded;
    }

    int SetResourceManager(api::IGFXResourceManager* manager) override
    {
        // Only the pointer is kept: the manager must stay alive until it is replaced or this
        // surface is destroyed, as the destructor still calls it. Null brings back the embedded
        // manager.
        m_attached = manager;
        if (manager != nullptr)
            return manager->RealiseAll(this);
        return 1;
    }

    api::IGFXResource* SelectResourceRef(api::IGFXResourceRef* reference) override
    {
        if (reference == nullptr)
            return nullptr;
        // A reference that is already bound keeps its binding, even after this surface has changed
        // its manager.
        if (!reference->IsBound())
            reference->Bind(GetResourceManager());
        return SelectResource(reference->GetResource(), 0);
    }

    api::IGFXResource* SelectResource(api::IGFXResource* resource, int force) override
    {
        // Null, or a resource of none of the three kinds, has no slot: it is applied, but the
        // recorded brush, font and pen stay.
        api::IGFXResource** slot = SlotOf(resource);
        if (slot == nullptr)
        {
            ApplyResource(resource, force);
            return nullptr;
        }
        api::IGFXResource* previous = *slot;
        // Reselecting the current resource leaves its link alone but still applies it below.
        if (previous != resource)
        {
            Unlink(previous);
            *slot = resource;
            Link(resource);
        }
        ApplyResource(resource, force);
        return previous;
    }

    api::IGFXResource* SelectBrushById(std::uint32_t id) override { return SelectById(id, GFXKind::Brush); }
    api::IGFXResource* SelectFontById(std::uint32_t id) override { return SelectById(id, GFXKind::Font); }
    api::IGFXResource* SelectPenById(std::uint32_t id) override { return SelectById(id, GFXKind::Pen); }

    virtual void ResetTransform() {}
    // Puts the resource into the device; the base has no device.
    virtual int ApplyResource(api::IGFXResource*, int) { return 1; }

    [[nodiscard]] api::IGFXBrush* GetCurrentBrush() const { return dynamic_cast<api::IGFXBrush*>(m_brush); }
    [[nodiscard]] api::IGFXFont* GetCurrentFont() const { return dynamic_cast<api::IGFXFont*>(m_font); }
    [[nodiscard]] api::IGFXPen* GetCurrentPen() const { return dynamic_cast<api::IGFXPen*>(m_pen); }

    void OnResourceGone(api::IGFXResource* resource, bool destroyed) override
    {
        // A dropped device object stays selected in the device until the next
        // selection (the window layer frees it only then); a destroyed resource
        // is forgotten at once.
        if (!destroyed)
            return;
        // Compares addresses only, as the resource may already be inside its destructor.
        for (api::IGFXResource** slot : {&m_brush, &m_font, &m_pen})
        {
            if (*slot == resource)
                *slot = nullptr;
        }
    }

protected:
    void ForgetCurrentResources()
    {
        for (api::IGFXResource** slot : {&m_brush, &m_font, &m_pen})
        {
            Unlink(*slot);
            *slot = nullptr;
        }
    }

private:
    api::IGFXResource** SlotOf(const api::IGFXResource* resource)
    {
        if (dynamic_cast<const api::IGFXBrush*>(resource) != nullptr)
            return &m_brush;
        if (dynamic_cast<const api::IGFXPen*>(resource) != nullptr)
            return &m_pen;
        if (dynamic_cast<const api::IGFXFont*>(resource) != nullptr)
            return &m_font;
        return nullptr;
    }

    void Link(api::IGFXResource* resource)
    {
        if (auto* links = dynamic_cast<CGFXSelectionLinks*>(resource))
            links->LinkSelection(this);
    }

    void Unlink(api::IGFXResource* resource)
    {
        // The cast reads the resource, so a slot must not point to a destroyed one; an empty slot
        // simply fails the cast.
        if (auto* links = dynamic_cast<CGFXSelectionLinks*>(resource))
            links->UnlinkSelection(this);
    }

    api::IGFXResource* SelectById(std::uint32_t id, GFXKind kind)
    {
        // A null result passes through SelectResource without changing a slot.
        api::IGFXResource* resource = GetResourceManager()->Find(CGFXID(id, 0).Get(), static_cast<int>(kind));
        return SelectResource(resource, 0);
    }

    CGFXResourceManager m_embedded;
    api::IGFXResourceManager* m_attached = nullptr;
    api::IGFXResource* m_brush = nullptr;
    api::IGFXResource* m_font = nullptr;
    api::IGFXResource* m_pen = nullptr;
};

} // namespace lib::gfx

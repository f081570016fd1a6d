#pragma once

#include <vector>

namespace api
{
class IGFXResource;
}

namespace lib::gfx
{

// A surface that has a resource selected. It hears when the resource's device
// object goes away (dropped, or the resource destroyed), so that nothing stays
// selected into the device, or current on the surface, after it is gone.
class IGFXSelectionHolder
{
public:
    virtual void OnResourceGone(api::IGFXResource* resource, bool destroyed) = 0;

protected:
    ~IGFXSelectionHolder() = default;
};

// The surfaces into which a resource is selected.
class CGFXSelectionLinks
{
public:
    CGFXSelectionLinks() = default;
    CGFXSelectionLinks(const CGFXSelectionLinks&) = delete;
    CGFXSelectionLinks& operator=(const CGFXSelectionLinks&) = delete;

    void LinkSelection(IGFXSelectionHolder* holder);
    void UnlinkSelection(IGFXSelectionHolder* holder);
    [[nodiscard]] bool IsSelected() const { return !m_holders.empty(); }

protected:
    ~CGFXSelectionLinks() = default;
    // Tells every holder; a destroyed resource is forgotten by all of them.
    void NotifySelectionGone(api::IGFXResource* self, bool destroyed);

private:
    std::vector<IGFXSelectionHolder*> m_holders;
};

} // namespace lib::gfx

#pragma once

#include "core/lib/utils/ImplRefCount.h"
#include "gfx/api/IGFXResource.h"
#include "gfx/lib/gfx/GFXID.h"
#include "gfx/lib/gfx/GFXSelectionLinks.h"

#include <memory>

namespace stdex::xml
{
class CSerialize;
}

namespace lib::gfx
{

// The part every brush, font and pen shares: count, id, fixed flag, kind,
// replaced flag and the scale at which the device object was made.
template <class Interface, GFXKind Kind>
class CImplGFXResource : public CImplRefCount<Interface>, public CGFXSelectionLinks
{
public:
    static constexpr int ResourceKind = static_cast<int>(Kind);

    ~CImplGFXResource() override { this->NotifySelectionGone(this, true); }

    void MarkReplaced() override { m_replaced = 1; }
    [[nodiscard]] bool IsReplaced() const override { return m_replaced != 0; }
    [[nodiscard]] bool IsUnrealised() const override { return false; }
    [[nodiscard]] bool IsFixed() const override { return m_fixed != 0; }
    void SetFixed(int fixed) override { m_fixed = fixed; }
    bool Realise(api::IGFX*) override { return false; }
    [[nodiscard]] std::uint64_t GetId() const override { return m_id.Get(); }
    void ResetId() override { m_id.Reset(); }
    void SetId(std::uint32_t low, std::uint32_t high) override { m_id.Set(low, high); }
    [[nodiscard]] int GetKind() const override { return m_kind; }

    [[nodiscard]] float GetRealisedScale() const { return m_realisedScale; }

protected:
    CImplGFXResource() = default;

    // Fixed flag and id of any resource.
    void CopyCommon(const api::IGFXResource& source)
    {
        SetFixed(source.IsFixed() ? 1 : 0);
        const CGFXID id(source.GetId());
        m_id.Set(id.GetLow(), id.GetHigh());
    }
    void SetRealisedScale(float scale) { m_realisedScale = scale; }
    // A new value frees the realised handle, which no longer matches it.
    template <class T>
    void ChangeValue(T& member, const T& value)
    {
        if (member == value)
            return;
        member = value;
        this->DeleteHandle();
    }

private:
    CGFXID m_id;
    int m_fixed = 0;
    int m_kind = ResourceKind;
    int m_replaced = 0;
    float m_realisedScale = 1.0f;
};

// The "id" attribute of a resource element. Loading reads it strictly as an
// unsigned decimal: anything else leaves the id unset, so that the resource
// has no place in a set.
void SerializeResourceId(stdex::xml::CSerialize* cursor, std::uint64_t& id);

// Clone of a resource: a new object of the same class filled by CopyFrom, without id.
template <class Final>
api::IGFXResource* CloneResource(const Final& source)
{
    auto copy = std::make_unique<Final>();
    if (!copy->CopyFrom(&source))
        return nullptr;
    copy->ResetId();
    return copy.release();
}

} // namespace lib::gfx

#pragma once

#include "gfx/lib/gfx/GFXBaseBrush.h"
#include "gfx/lib/gfx/GFXBaseFont.h"
#include "gfx/lib/gfx/GFXBasePen.h"

namespace lib::gfx
{

// A resource that holds values only: it realises on any surface without making
// a device object, so it always counts as unrealised.
template <class Base>
class CImplNakedResource final : public Base
{
public:
    [[nodiscard]] api::IGFXResource* Clone() const override { return CloneResource(*this); }
    [[nodiscard]] bool IsUnrealised() const override { return true; }
    bool Realise(api::IGFX*) override { return true; }
    [[nodiscard]] bool IsFixed() const override { return m_nakedFixed != 0; }
    void SetFixed(int fixed) override { m_nakedFixed = fixed; }

private:
    int m_nakedFixed = 0;
};

using CGFXNakedBrush = CImplNakedResource<CGFXBaseBrush>;
using CGFXNakedFont = CImplNakedResource<CGFXBaseFont>;
using CGFXNakedPen = CImplNakedResource<CGFXBasePen>;

} // namespace lib::gfx

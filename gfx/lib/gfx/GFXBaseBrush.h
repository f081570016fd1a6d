#pragma once

#include "gfx/lib/gfx/ImplGFXResource.h"

namespace lib::gfx
{

inline constexpr COLORREF GFX_NO_COLOR = ~COLORREF{0};
inline constexpr int GFX_BRUSH_SOLID = 0;
inline constexpr int GFX_BRUSH_NULL = 1;

// Brush values: style (0 solid, 1 null) and colour; colour -1 is the null brush.
class CGFXBaseBrush : public CImplGFXResource<api::IGFXBrush, GFXKind::Brush>
{
public:
    bool CopyFrom(const api::IGFXResource* source) override;
    // Stores or loads the attributes of its element; a fixed resource is skipped.
    int Serialize(stdex::xml::CSerialize* cursor) override;

    int CreateSolid(COLORREF color) override;
    int CreateNull() override;
    [[nodiscard]] COLORREF GetColor() const override { return m_color; }
    void SetColor(const COLORREF& color) override;
    [[nodiscard]] int GetStyle() const override { return m_style; }
    void DeleteHandle() override {}
    void CopyValues(const api::IGFXBrush* brush) override;

private:
    int m_style = GFX_BRUSH_SOLID;
    COLORREF m_color = 0;
};

} // namespace lib::gfx

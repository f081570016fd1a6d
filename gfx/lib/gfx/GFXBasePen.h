#pragma once

#include "gfx/lib/gfx/GFXBaseBrush.h"
#include "gfx/lib/gfx/ImplGFXResource.h"

namespace lib::gfx
{

// Pen values: colour, width (user units) and the Windows pen style; colour -1 is the null pen.
class CGFXBasePen : public CImplGFXResource<api::IGFXPen, GFXKind::Pen>
{
public:
    bool CopyFrom(const api::IGFXResource* source) override;
    // Stores or loads the attributes of its element; a fixed resource is skipped.
    int Serialize(stdex::xml::CSerialize* cursor) override;

    int Create(double width, COLORREF color, int style) override;
    int CreateNull() override;
    [[nodiscard]] COLORREF GetColor() const override { return m_color; }
    void SetColor(COLORREF color) override;
    [[nodiscard]] double GetWidth() const override { return m_width; }
    void SetWidth(double width) override;
    [[nodiscard]] int GetStyle() const override { return m_style; }
    void DeleteHandle() override {}
    void CopyValues(const api::IGFXPen* pen) override;

private:
    void SetStyle(int style);

    COLORREF m_color = 0;
    double m_width = 1.0;
    int m_style = 0;
};

} // namespace lib::gfx

#pragma once

#include "gfx/lib/gfx/ImplGFXResource.h"

namespace lib::gfx
{

// Font values: face name, height (user units), bold, italic, underline,
// rotation (whole degrees) and colour. Setters that change what the device
// object depends on drop it.
class CGFXBaseFont : public CImplGFXResource<api::IGFXFont, GFXKind::Font>
{
public:
    bool CopyFrom(const api::IGFXResource* source) override;
    // Stores or loads the attributes of its element; a fixed resource is skipped.
    int Serialize(stdex::xml::CSerialize* cursor) override;

    int Create(const CString& name, double height, int bold, int italic, int underline,
               double rotation) override;
    int CreateWithFlags(const CString& name, double height, int flags, double rotation) override;
    [[nodiscard]] CString GetName() const override { return m_name; }
    void SetName(const CString& name) override;
    [[nodiscard]] COLORREF GetColor() const override { return m_color; }
    void SetColor(COLORREF color) override;
    [[nodiscard]] double GetHeight() const override { return m_height; }
    void SetHeight(double height) override;
    [[nodiscard]] int IsBold() const override { return m_bold; }
    void SetBold(int bold) override;
    [[nodiscard]] int IsItalic() const override { return m_italic; }
    void SetItalic(int italic) override;
    [[nodiscard]] int IsUnderline() const override { return m_underline; }
    void SetUnderline(int underline) override { m_underline = underline; }
    [[nodiscard]] double GetRotation() const override { return m_rotation; }
    void SetRotation(double degrees) override;
    void DeleteHandle() override {}
    void CopyValues(const api::IGFXFont* font) override;
    [[nodiscard]] bool IsSameFont(const api::IGFXFont* font) const override;

private:
    CString m_name;
    double m_height = 0.0;
    int m_bold = 0;
    int m_italic = 0;
    int m_underline = 0;
    double m_rotation = 0.0;
    COLORREF m_color = 0;
};

} // namespace lib::gfx

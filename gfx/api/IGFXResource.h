#pragma once

#include "core/api/RefCounted.h"
#include "core/stdex/xml/ISerialize.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <cstdint>

namespace api
{

class IGFX;
class IGFXResourceManager;

// A pen, brush or font: values set by the caller, the device object made by the
// surface on selection. Reference-counted; a new resource has count 0. Its XML
// form is an element with its values as attributes.
class IGFXResource : public stdex::xml::ISerialize, public IRefCounted
{
public:
    // New resource of the same class with the same values and no id; null on failure.
    [[nodiscard]] IGFXResource* Clone() const override = 0;
    // Copies the fixed flag and id of any resource, the values only from one of the same kind.
    virtual bool CopyFrom(const IGFXResource* source) = 0;
    virtual void MarkReplaced() = 0;
    [[nodiscard]] virtual bool IsReplaced() const = 0;
    [[nodiscard]] virtual bool IsUnrealised() const = 0;
    [[nodiscard]] virtual bool IsFixed() const = 0;
    virtual void SetFixed(int fixed) = 0;
    // Makes the device object for the surface; false when none was made.
    virtual bool Realise(IGFX* surface) = 0;
    [[nodiscard]] virtual std::uint64_t GetId() const = 0;
    virtual void ResetId() = 0;
    virtual void SetId(std::uint32_t low, std::uint32_t high) = 0;
    // 0 brush, 1 font, 2 pen.
    [[nodiscard]] virtual int GetKind() const = 0;
};

class IGFXFont : public IGFXResource
{
public:
    // Both set the values and keep any device object; they return 1.
    virtual int Create(const CString& name, double height, int bold, int italic, int underline,
                       double rotation) = 0;
    // flags: 1 bold, 2 italic, 4 underline.
    virtual int CreateWithFlags(const CString& name, double height, int flags, double rotation) = 0;
    [[nodiscard]] virtual CString GetName() const = 0;
    virtual void SetName(const CString& name) = 0;
    [[nodiscard]] virtual COLORREF GetColor() const = 0;
    virtual void SetColor(COLORREF color) = 0;
    [[nodiscard]] virtual double GetHeight() const = 0;
    virtual void SetHeight(double height) = 0;
    [[nodiscard]] virtual int IsBold() const = 0;
    virtual void SetBold(int bold) = 0;
    [[nodiscard]] virtual int IsItalic() const = 0;
    virtual void SetItalic(int italic) = 0;
    [[nodiscard]] virtual int IsUnderline() const = 0;
    virtual void SetUnderline(int underline) = 0;
    // Whole degrees, counter-clockwise.
    [[nodiscard]] virtual double GetRotation() const = 0;
    virtual void SetRotation(double degrees) = 0;
    virtual void DeleteHandle() = 0;
    virtual void CopyValues(const IGFXFont* font) = 0;
    // Same id and same face name (compared without regard to case).
    [[nodiscard]] virtual bool IsSameFont(const IGFXFont* font) const = 0;
};

class IGFXBrush : public IGFXResource
{
public:
    virtual int CreateSolid(COLORREF color) = 0;
    virtual int CreateNull() = 0;
    [[nodiscard]] virtual COLORREF GetColor() const = 0;
    // A colour of -1 makes the brush a null brush (style 1); any other colour a solid one.
    virtual void SetColor(const COLORREF& color) = 0;
    // 0 solid, 1 null.
    [[nodiscard]] virtual int GetStyle() const = 0;
    virtual void DeleteHandle() = 0;
    virtual void CopyValues(const IGFXBrush* brush) = 0;
};

class IGFXPen : public IGFXResource
{
public:
    virtual int Create(double width, COLORREF color, int style) = 0;
    virtual int CreateNull() = 0;
    [[nodiscard]] virtual COLORREF GetColor() const = 0;
    virtual void SetColor(COLORREF color) = 0;
    [[nodiscard]] virtual double GetWidth() const = 0;
    virtual void SetWidth(double width) = 0;
    // The Windows pen style (0 solid).
    [[nodiscard]] virtual int GetStyle() const = 0;
    virtual void DeleteHandle() = 0;
    virtual void CopyValues(const IGFXPen* pen) = 0;
};

// A reference to a resource that a manager resolves on first use.
class IGFXResourceRef
{
public:
    virtual ~IGFXResourceRef() = default;
    [[nodiscard]] virtual bool IsBound() const = 0;
    virtual bool Bind(IGFXResourceManager* manager) = 0;
    [[nodiscard]] virtual IGFXResource* GetResource() const = 0;
};

} // namespace api

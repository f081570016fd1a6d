#pragma once

#include "core/api/RefCounted.h"
#include "platform/base/String.h"

#include <cstdint>
#include <memory>
#include <string>

namespace api
{

class ISerializableObject;
class ISerialize;

// A saved position of a cursor; Restore makes the saved element current again.
class ISerializeCursor : public IRefCounted
{
public:
    [[nodiscard]] virtual bool Restore() = 0;
};

// An iterator over sibling elements that is also a loading cursor on its element.
// Every iterator it returns is new; the caller releases it.
class ISerializeIterator
{
public:
    virtual ~ISerializeIterator() = default;

    virtual void Release() = 0;
    [[nodiscard]] virtual bool Next() = 0;
    [[nodiscard]] virtual bool Previous() = 0;
    [[nodiscard]] virtual ISerializeIterator* FindChild(const char16_t* name) = 0;
    [[nodiscard]] virtual ISerializeIterator* Descend(int count) = 0;
    [[nodiscard]] virtual ISerializeIterator* FindFromParent(const char16_t* name) = 0;
    [[nodiscard]] virtual ISerializeIterator* Ascend(int count) = 0;
    [[nodiscard]] virtual bool MoveDown(int count) = 0;
    [[nodiscard]] virtual bool MoveUp(int count) = 0;
    [[nodiscard]] virtual CString GetName() const = 0;
    [[nodiscard]] virtual CString GetText() const = 0;
    [[nodiscard]] virtual ISerialize* GetSerializer() = 0;
    [[nodiscard]] virtual bool IsValid() const = 0;
};

// Holds an iterator the caller owns and releases it at the end of its scope.
struct SReleaseIterator
{
    void operator()(ISerializeIterator* iterator) const { iterator->Release(); }
};
using SerializeIteratorPtr = std::unique_ptr<ISerializeIterator, SReleaseIterator>;

// The cursor of a structured document: enters and leaves named elements and reads or
// writes named values; IsLoading and IsStoring tell the direction. Value operations
// return false when the cursor is not usable or, loading, when the value is missing.
class ISerialize
{
public:
    virtual ~ISerialize() = default;

    [[nodiscard]] virtual CString GetText() const = 0;
    [[nodiscard]] virtual bool IsLoading() const = 0;
    [[nodiscard]] virtual bool IsStoring() const = 0;
    [[nodiscard]] virtual bool IsValid() const = 0;
    [[nodiscard]] virtual bool FindElement(const char16_t* name) = 0;
    [[nodiscard]] virtual ISerializeIterator* GetChildren() = 0;
    virtual bool EndElement() = 0;
    [[nodiscard]] virtual bool EnterElement(const char16_t* name) = 0;

    // Values as the text of a child element.
    virtual bool SerializeElementWString(const char16_t* name, std::u16string& value) = 0;
    virtual bool SerializeElementString(const char16_t* name, std::string& value) = 0;
    virtual bool SerializeElementDouble(const char16_t* name, double& value) = 0;
    virtual bool SerializeElementFloat(const char16_t* name, float& value) = 0;
    virtual bool SerializeElementUInt(const char16_t* name, unsigned& value) = 0;
    virtual bool SerializeElementInt(const char16_t* name, int& value) = 0;
    virtual bool SerializeElementUShort(const char16_t* name, unsigned short& value) = 0;
    virtual bool SerializeElementShort(const char16_t* name, short& value) = 0;
    virtual bool SerializeElementBool(const char16_t* name, bool& value) = 0;

    [[nodiscard]] virtual bool BeginElement(const char16_t* name) = 0;

    // Values as attributes of the current element.
    virtual bool SerializeAttribute(const char16_t* name, CString& value) = 0;
    virtual bool SerializeAttributeStringA(const char16_t* name, CStringA& value) = 0;
    virtual bool SerializeAttributeBinary(const char16_t* name, void* data, int size) = 0;
    virtual bool SerializeAttributeWString(const char16_t* name, std::u16string& value) = 0;
    virtual bool SerializeAttributeString(const char16_t* name, std::string& value) = 0;
    virtual bool SerializeObjectPtr(const char16_t* name, ISerializableObject* object) = 0;
    virtual bool SerializeObject(const char16_t* name, ISerializableObject& object) = 0;
    virtual bool SerializeAttributeDouble(const char16_t* name, double& value) = 0;
    virtual bool SerializeAttributeFloat(const char16_t* name, float& value) = 0;
    virtual bool SerializeAttributeUInt64(const char16_t* name, std::uint64_t& value) = 0;
    virtual bool SerializeAttributeInt64(const char16_t* name, std::int64_t& value) = 0;
    virtual bool SerializeAttributeUInt(const char16_t* name, unsigned& value) = 0;
    virtual bool SerializeAttributeInt(const char16_t* name, int& value) = 0;
    virtual bool SerializeAttributeUShort(const char16_t* name, unsigned short& value) = 0;
    virtual bool SerializeAttributeShort(const char16_t* name, short& value) = 0;
    virtual bool SerializeAttributeBool(const char16_t* name, bool& value) = 0;

    // A new saved position of the current element (count 0).
    [[nodiscard]] virtual ISerializeCursor* GetCursor() = 0;
};

} // namespace api

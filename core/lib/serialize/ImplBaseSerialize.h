#pragma once

#include "core/api/Serializable.h"
#include "core/api/Serialize.h"
#include "platform/base/String.h"

namespace lib::serialize
{

// The cursor operations that do not depend on the document: object values hand the
// cursor to the object, and binary attributes are not supported.
template <class Base>
class CImplBaseSerialize : public Base
{
public:
    using Base::Base;

    bool SerializeObjectPtr(const char16_t* name, api::ISerializableObject* object) override
    {
        return object != nullptr && object->Serialize(name, this);
    }
    bool SerializeObject(const char16_t* name, api::ISerializableObject& object) override
    {
        return object.Serialize(name, this);
    }
    bool SerializeAttributeBinary(const char16_t* /*name*/, void* /*data*/, int /*size*/) override
    {
        return false;
    }
};

// Loading and saving a whole file for one object.
template <class Base>
class CImplBaseFileSerialize : public Base
{
public:
    using Base::Base;

    [[nodiscard]] bool Load(const CString& path) { return LoadFile(path); }
    [[nodiscard]] bool Save(const CString& path) { return SaveFile(path) == 0; }
    [[nodiscard]] virtual bool LoadFile(const CString& path) = 0;
    // 0 on success.
    [[nodiscard]] virtual int SaveFile(const CString& path) = 0;

    bool SetObject(api::ISerializable* object)
    {
        m_object = object;
        return object != nullptr;
    }

protected:
    api::ISerializable* m_object = nullptr;
};

} // namespace lib::serialize

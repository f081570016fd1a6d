#pragma once

namespace api
{

// A shared object: whoever keeps it takes a reference, and the last release destroys it.
class IRefCounted
{
public:
    virtual ~IRefCounted() = default;

    virtual void Release() = 0;
    virtual int AddRef() = 0;
    [[nodiscard]] virtual int GetRefCount() const = 0;
};

} // namespace api

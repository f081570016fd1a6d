#pragma once

#include <atomic>
#include <cstdint>

// Adds an atomic reference count to an interface that declares the counted operations
// (api::IRefCounted or an interface built on it). A new object has count 0; the release
// that brings the count to 0 deletes the object through its virtual destructor.
template <class Interface>
class CImplRefCount : public Interface
{
public:
    using Interface::Interface;

    CImplRefCount() = default;
    // A copy is a new object: it starts uncounted.
    CImplRefCount(const CImplRefCount& other)
        : Interface(other)
    {
    }
    CImplRefCount& operator=(const CImplRefCount& other)
    {
        Interface::operator=(other);
        return *this;
    }

    int AddRef() override { return m_refCount.fetch_add(1, std::memory_order_relaxed) + 1; }

    void Release() override
    {
        if (m_refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete this;
    }

    [[nodiscard]] int GetRefCount() const override { return m_refCount.load(std::memory_order_acquire); }

private:
    std::atomic<std::int32_t> m_refCount{0};
};

#pragma once

#include "platform/ui/GdiObject.h"

namespace lib::gfx::gdi
{

// A resource with its GDI object, made at the surface's scale when selected.
// A stock object is used, never deleted.
template <class Base, class Handle>
class CImplGDIResource : public Base
{
public:
    ~CImplGDIResource() override { FreeHandle(); }

    [[nodiscard]] Handle GetHandle() const { return m_handle; }
    [[nodiscard]] bool IsSameHandle(const CImplGDIResource* other) const
    {
        return other != nullptr && other->m_handle == m_handle;
    }
    [[nodiscard]] bool IsUnrealised() const override { return m_handle == nullptr; }
    void DeleteHandle() override { FreeHandle(); }

protected:
    void SetHandle(Handle handle, bool stock)
    {
        FreeHandle();
        m_handle = handle;
        m_stock = stock;
    }

private:
    void FreeHandle()
    {
        // The window layer keeps an object that is still selected into a
        // device context until its selection ends.
        if (m_handle != nullptr && !m_stock)
            ::DeleteObject(m_handle);
        m_handle = nullptr;
        m_stock = false;
    }

    Handle m_handle = nullptr;
    bool m_stock = false;
};

} // namespace lib::gfx::gdi

#pragma once

#include <utility>

// A counted reference: holds one reference to an object with AddRef and Release.
// Assigning a new object releases the old one; assigning the same object changes nothing.
template <class T>
class CRefPtr
{
public:
    CRefPtr() = default;
    CRefPtr(T* object) // NOLINT(google-explicit-constructor): a counted pointer reads like the plain one
        : m_object(object)
    {
        if (m_object)
            m_object->AddRef();
    }
    CRefPtr(const CRefPtr& other)
        : CRefPtr(other.m_object)
    {
    }
    CRefPtr(CRefPtr&& other) noexcept
        : m_object(std::exchange(other.m_object, nullptr))
    {
    }
    template <class U>
    CRefPtr(const CRefPtr<U>& other) // NOLINT(google-explicit-constructor)
        : CRefPtr(other.Get())
    {
    }
    ~CRefPtr() { Reset(); }

    CRefPtr& operator=(const CRefPtr& other)
    {
        Assign(other.m_object);
        return *this;
    }
    CRefPtr& operator=(CRefPtr&& other) noexcept
    {
        if (this != &other)
        {
            Reset();
            m_object = std::exchange(other.m_object, nullptr);
        }
        return *this;
    }
    CRefPtr& operator=(T* object)
    {
        Assign(object);
        return *this;
    }

    void Reset()
    {
        if (T* old = std::exchange(m_object, nullptr))
            old->Release();
    }

    [[nodiscard]] T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

    friend bool operator==(const CRefPtr& a, const CRefPtr& b) { return a.m_object == b.m_object; }
    friend bool operator==(const CRefPtr& a, const T* b) { return a.m_object == b; }

private:
    void Assign(T* object)
    {
        if (object == m_object)
            return;
        if (object)
            object->AddRef();
        if (T* old = std::exchange(m_object, object))
            old->Release();
    }

    T* m_object = nullptr;
};

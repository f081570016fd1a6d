#pragma once

#include "core/api/Serialize.h"

// Enters an element for the length of a scope: the element is left when the guard goes,
// also on an early return.
class CSerializeObject
{
public:
    CSerializeObject(api::ISerialize* cursor, const char16_t* name)
        : m_cursor(cursor)
        , m_entered(cursor != nullptr && cursor->BeginElement(name))
    {
    }
    ~CSerializeObject() { Leave(); }
    CSerializeObject(const CSerializeObject&) = delete;
    CSerializeObject& operator=(const CSerializeObject&) = delete;

    [[nodiscard]] bool IsEntered() const { return m_entered; }
    explicit operator bool() const { return m_entered; }

    void Leave()
    {
        if (m_entered)
            m_cursor->EndElement();
        m_entered = false;
    }

private:
    api::ISerialize* m_cursor;
    bool m_entered;
};

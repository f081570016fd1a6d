/*
 * Implements run-time class lookup on records linked into one global list. Registration puts a
 * record at the head of the list, FromName searches it by name, and CreateObject calls the factory
 * of the record found. Type tests do not use the list: they follow the base-class functions from
 * record to record. The mutex covers registration and search, and is released before a factory
 * runs.
 */
#include "platform/ui/Object.h"

#include <cstring>
#include <mutex>

namespace
{

struct CClassList
{
    std::mutex mutex;
    const CRuntimeClass* first = nullptr;
};

// A function-local static is built on first use, so registrations running during static
// initialization in other source files find a ready list.
CClassList& Classes()
{
    static CClassList list;
    return list;
}

} // namespace

CRuntimeClass CObject::classCObject = {"CObject", nullptr, nullptr, nullptr};

const CRuntimeClass* CObject::GetThisClass()
{
    return &classCObject;
}
const CRuntimeClass* CObject::GetRuntimeClass() const
{
    return &classCObject;
}

bool CObject::IsKindOf(const CRuntimeClass* runtimeClass) const
{
    return GetRuntimeClass()->IsDerivedFrom(runtimeClass);
}

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject != nullptr ? m_pfnCreateObject() : nullptr;
}

// Compares record addresses, not names. A class counts as derived from itself, and a null base
// gives false.
bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    for (const CRuntimeClass* c = this; c != nullptr;
         c = c->m_pfnGetBaseClass ? c->m_pfnGetBaseClass() : nullptr)
    {
        if (c == base)
        {
            return true;
        }
        if (c->m_pfnGetBaseClass == nullptr)
        {
            break;
        }
    }
    return false;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* className)
{
    if (className == nullptr)
    {
        return nullptr;
    }
    CClassList& list = Classes();
    const std::lock_guard lock(list.mutex);
    for (const CRuntimeClass* c = list.first; c != nullptr; c = c->m_pNextClass)
    {
        if (std::strcmp(c->m_lpszClassName, className) == 0)
        {
            return c;
        }
    }
    return nullptr;
}

const CRuntimeClass* CRuntimeClass::FromName(const char16_t* className)
{
    if (className == nullptr)
    {
        return nullptr;
    }
    return FromName(CString(className).ToUtf8().c_str());
}

CObject* CRuntimeClass::CreateObject(const char16_t* className)
{
    const CRuntimeClass* c = FromName(className);
    return c != nullptr ? c->CreateObject() : nullptr;
}

// Register a record once only: linking the head again would make it its own successor, and a
// failing search would never end.
platform::ui::CRuntimeClassRegistration::CRuntimeClassRegistration(CRuntimeClass* runtimeClass)
{
    CClassList& list = Classes();
    const std::lock_guard lock(list.mutex);
    runtimeClass->m_pNextClass = list.first;
    list.first = runtimeClass;
}

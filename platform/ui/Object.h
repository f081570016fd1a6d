/*
 * Provides the root object class, its run-time class records and the macros that add a record to
 * each derived class. A DECLARE macro in the class body goes with the matching IMPLEMENT macro in
 * one source file. The virtual GetRuntimeClass gives the record of the actual object, while the
 * static GetThisClass gives that of the named class; IsKindOf starts from the first and walks the
 * bases towards the second. Only the DYNCREATE pair adds a factory and makes the class findable by
 * name.
 */
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"

class CObject;

// Run-time class information: the class name, the base and, for classes created by name, a factory.
struct CRuntimeClass
{
    // IMPLEMENT_RUNTIMECLASS_ and classCObject fill these fields by position, so their order must
    // not change alone.
    const char* m_lpszClassName = nullptr;
    // Null for classes set up with IMPLEMENT_DYNAMIC, for which CreateObject returns null.
    CObject* (*m_pfnCreateObject)() = nullptr;
    // Returns the record of the direct base. It is null in CObject's record, which ends the walk
    // in IsDerivedFrom.
    const CRuntimeClass* (*m_pfnGetBaseClass)() = nullptr;
    // Link to the class registered before this one. The list uses the records themselves as nodes,
    // so a registered record must stay alive as long as the list is searched.
    const CRuntimeClass* m_pNextClass = nullptr;

    // A new object of this class, or null when the class cannot be created by name.
    [[nodiscard]] CObject* CreateObject() const;
    bool IsDerivedFrom(const CRuntimeClass* base) const;

    // The class of this name among those declared creatable, or null.
    static const CRuntimeClass* FromName(const char* className);
    // Converts the name to UTF-8 and calls the char overload; the comparison is case-sensitive.
    static const CRuntimeClass* FromName(const char16_t* className);
    // Creates an object of the class of this name, or null.
    [[nodiscard]] static CObject* CreateObject(const char16_t* className);
};

namespace platform::ui
{
// Adds a creatable class to the list that FromName searches (done by IMPLEMENT_DYNCREATE).
struct CRuntimeClassRegistration
{
    explicit CRuntimeClassRegistration(CRuntimeClass* runtimeClass);
};
} // namespace platform::ui

class CObject
{
public:
    // Virtual because factories hand out objects as CObject pointers, and deleting through one
    // must run the derived destructor.
    virtual ~CObject() = default;
    virtual const CRuntimeClass* GetRuntimeClass() const;
    bool IsKindOf(const CRuntimeClass* runtimeClass) const;

    static const CRuntimeClass* GetThisClass();
    static CRuntimeClass classCObject;

protected:
    CObject() = default;
};

#define RUNTIME_CLASS(class_name) (class_name::GetThisClass())

// Leaves the access level at public, so members that follow need their own access specifier if
// they are to be private.
#define DECLARE_DYNAMIC(class_name)                                                                          \
public:                                                                                                      \
    static CRuntimeClass class##class_name;                                                                  \
    static const CRuntimeClass* GetThisClass();                                                              \
    const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name)                                                                        \
    DECLARE_DYNAMIC(class_name)                                                                              \
    static CObject* CreateObject();

// The base is stored as a function, not as a record address. For CMonthCalCtrl with base CWnd this
// defines classCMonthCalCtrl, whose name is "CMonthCalCtrl" and whose base function is
// CWnd::GetThisClass.
#define IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, pfnNew)                                         \
    CRuntimeClass class_name::class##class_name = {#class_name, pfnNew, &base_class_name::GetThisClass,      \
                                                   nullptr};                                                 \
    const CRuntimeClass* class_name::GetThisClass()                                                          \
    {                                                                                                        \
        return &class_name::class##class_name;                                                               \
    }                                                                                                        \
    const CRuntimeClass* class_name::GetRuntimeClass() const                                                 \
    {                                                                                                        \
        return &class_name::class##class_name;                                                               \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name)                                                       \
    IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, nullptr)

// The class needs a default constructor. The factory allocates with new and returns a raw pointer,
// which the caller has to take charge of. The registration object comes after the record it links,
// and runs during static initialization.
#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                                     \
    CObject* class_name::CreateObject()                                                                      \
    {                                                                                                        \
        return new class_name;                                                                               \
    }                                                                                                        \
    IMPLEMENT_RUNTIMECLASS_(class_name, base_class_name, &class_name::CreateObject)                          \
    static const platform::ui::CRuntimeClassRegistration s_register##class_name(                             \
        &class_name::class##class_name);

// The object as that class when it is of that class or derived from it, else null.
#define DYNAMIC_DOWNCAST(class_name, object)                                                                 \
    ((object) != nullptr && (object)->IsKindOf(RUNTIME_CLASS(class_name)) ? static_cast<class_name*>(object) \
                                                                          : nullptr)
// Makes no check, unlike DYNAMIC_DOWNCAST: the caller must already know the object's class.
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))

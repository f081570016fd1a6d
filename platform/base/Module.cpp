/*
 * Owns one handle from dlopen and gives it back through dlclose, with moves passing the ownership
 * on. Load releases the previous library before it tries the new one, so a failed Load leaves
 * nothing loaded. Addresses from GetProcAddress hold only while the library stays loaded.
 */
#include "platform/base/Module.h"

#include "platform/base/Folders.h"

#include <dlfcn.h>
#include <utility>

namespace platform
{

CModule::~CModule()
{
    Free();
}

CModule::CModule(CModule&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr))
    , m_path(std::move(other.m_path))
    , m_error(std::move(other.m_error))
{
}

CModule& CModule::operator=(CModule&& other) noexcept
{
    if (this != &other)
    {
        Free();
        m_handle = std::exchange(other.m_handle, nullptr);
        m_path = std::move(other.m_path);
        m_error = std::move(other.m_error);
    }
    return *this;
}

bool CModule::Load(const CString& absolutePath)
{
    Free();
    m_error.clear();
    // A name without a folder would make the loader search; only a full path is taken.
    if (absolutePath.IsEmpty() || absolutePath[0] != u'/')
    {
        m_error = "not an absolute path";
        return false;
    }
    const std::string native = absolutePath.ToUtf8();
    // RTLD_NOW makes an unresolved symbol fail here and not at a later call; RTLD_LOCAL keeps the
    // library's symbols out of the lookups of libraries loaded later.
    m_handle = ::dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (m_handle == nullptr)
    {
        const char* message = ::dlerror();
        m_error = message ? message : "the library did not load";
        return false;
    }
    m_path = absolutePath;
    return true;
}

void CModule::Free()
{
    if (m_handle != nullptr)
        ::dlclose(m_handle);
    m_handle = nullptr;
    m_path.Empty();
}

void* CModule::GetProcAddress(const char* name) const
{
    if (m_handle == nullptr || name == nullptr)
        return nullptr;
    return ::dlsym(m_handle, name);
}

CString ModulePathInProgramFolder(const CString& dllName)
{
    if (dllName.IsEmpty() || dllName.FindOneOf(u"/\\") >= 0)
        return CString();
    CString base = dllName;
    // "Filter.dll" becomes "libFilter.so", in whatever case the ending is written. A bare ".dll"
    // is not cut, as nothing would remain.
    if (base.GetLength() > 4 && base.Right(4).CompareNoCase(u".dll") == 0)
        base = base.Left(base.GetLength() - 4);
    const CString folder = GetProgramFolder();
    if (folder.IsEmpty())
        return CString();
    return folder + u"/lib" + base + u".so";
}

} // namespace platform

#pragma once

#include "platform/base/String.h"

#include <string>

namespace platform
{

// A run-time library loaded by absolute path only: never through a search path or the current folder.
class CModule
{
public:
    CModule() = default;
    ~CModule();
    CModule(CModule&& other) noexcept;
    CModule& operator=(CModule&& other) noexcept;
    CModule(const CModule&) = delete;
    CModule& operator=(const CModule&) = delete;

    // False for a relative path, a missing file or a library that does not load.
    [[nodiscard]] bool Load(const CString& absolutePath);
    void Free();
    bool IsLoaded() const { return m_handle != nullptr; }
    void* GetProcAddress(const char* name) const;
    // The loader's message of the last failure.
    const std::string& GetLastError() const { return m_error; }
    const CString& GetPath() const { return m_path; }

private:
    void* m_handle = nullptr;
    CString m_path;
    std::string m_error;
};

// "Name.dll" as "<program folder>/libName.so"; empty when the name holds a folder part.
CString ModulePathInProgramFolder(const CString& dllName);

} // namespace platform

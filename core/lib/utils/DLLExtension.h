#pragma once

#include "platform/base/Module.h"

namespace lib::utils
{

// Holder of one library loaded at run time; the library is freed when the holder goes.
class CDLLExtension
{
public:
    CDLLExtension() = default;
    virtual ~CDLLExtension() = default;
    CDLLExtension(const CDLLExtension&) = delete;
    CDLLExtension& operator=(const CDLLExtension&) = delete;

    [[nodiscard]] bool IsLoaded() const { return m_module.IsLoaded(); }
    platform::CModule& GetModule() { return m_module; }
    const platform::CModule& GetModule() const { return m_module; }

protected:
    platform::CModule m_module;
};

} // namespace lib::utils

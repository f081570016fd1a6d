#pragma once

#include "platform/base/CriticalSection.h"
#include "platform/base/Types.h"

#include <cstddef>
#include <memory>

namespace lib::serialize
{

// The process's 10 MB scratch buffer for encoding PNG images. Use it only with its lock held.
class CBinaryBuffer : public CCriticalSection
{
public:
    static constexpr std::size_t kCapacity = 10485760;

    static CBinaryBuffer& Instance();

    BYTE* GetData() { return m_data.get(); }
    [[nodiscard]] std::size_t GetCapacity() const { return kCapacity; }

private:
    CBinaryBuffer();

    std::unique_ptr<BYTE[]> m_data;
};

} // namespace lib::serialize

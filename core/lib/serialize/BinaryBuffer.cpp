/*
 * Creates the shared buffer on first use and allocates its whole capacity once.
 */
#include "core/lib/serialize/BinaryBuffer.h"

namespace lib::serialize
{

CBinaryBuffer& CBinaryBuffer::Instance()
{
    static CBinaryBuffer buffer;
    return buffer;
}

CBinaryBuffer::CBinaryBuffer()
    : m_data(std::make_unique<BYTE[]>(kCapacity))
{
}

} // namespace lib::serialize

#pragma once

#include "core/lib/serialize/ImplBaseSerialize.h"
#include "core/lib/serialize/TinyXML2Serialize.h"

#include <tinyxml2.h>

#include <cstddef>

namespace lib::serialize
{

// Loads or saves one object as a whole XML file. The document keeps texts exactly as they
// stand: entities are not processed and whitespace is preserved. Make one per load or save.
class CTinyXML2Serializer : public CImplBaseFileSerialize<CTinyXML2Serialize>
{
public:
    // Larger files are refused rather than read into memory.
    static constexpr std::size_t kMaxFileBytes = 256u * 1048576u;

    CTinyXML2Serializer();

    [[nodiscard]] bool LoadFile(const CString& path) override;
    // 0 on success; the file is replaced only after a complete, checked write.
    [[nodiscard]] int SaveFile(const CString& path) override;

private:
    tinyxml2::XMLDocument m_xml{false, tinyxml2::PRESERVE_WHITESPACE};
};

} // namespace lib::serialize

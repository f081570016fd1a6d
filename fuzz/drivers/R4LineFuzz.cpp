#include "drivers/instrumentr4/Protocol.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto record = instrumentr4::ParseLine(text))
    {
        // A data record carries a finite value; a status text is never longer than its line.
        if (record->kind == instrumentr4::SRecord::Kind::Data && !std::isfinite(record->value))
            std::abort();
        if (record->text.size() > size)
            std::abort();
    }
    if (const auto address = instrumentr4::ParseAddress(text, 4300))
    {
        if (address->port <= 0 || address->port > 65535)
            std::abort();
    }
    return 0;
}

/*
 * Round-trips XML through memory streams: a document that loads must save, and the saved text must
 * load, though the two documents are not compared.
 */
#include "core/stdex/stream/MemStream.h"
#include "core/stdex/xml/XmlDocument.h"

#include <cstddef>
#include <cstdint>
#include <limits>

// Parses any bytes; whatever parses must be written out and parse again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The length is cast to int32_t below, and a larger size would not survive it.
    if (size > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        return 0;
    stdex::stream::memstream input;
    if (size > 0 && input.Write(data, static_cast<int32_t>(size)) < 0)
        return 0;
    stdex::xml::xmldocument document;
    if (!document.Load(input))
        return 0;
    stdex::stream::memstream output;
    if (!document.Save(output))
        __builtin_trap();
    stdex::xml::xmldocument again;
    if (!again.Load(output))
        __builtin_trap();
    return 0;
}

#pragma once

#include "platform/base/String.h"

// The entity table of the XML library, in its order: < > " ' & and the line feed ("&nl;") and
// carriage return ("&cr;"). The last two are this library's own, which other XML tools reject.
namespace stdex::xml
{

// Each character of the table becomes its entity.
[[nodiscard]] CString EscapeEntities(const CString& text);
// Each entity of the table becomes its character; any other "&...;" is dropped up to and including
// the next ";", and an "&" with no ";" after it is dropped alone.
[[nodiscard]] CString UnescapeEntities(const CString& text);

} // namespace stdex::xml

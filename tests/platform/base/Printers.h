#pragma once

#include "platform/base/String.h"

#include <ostream>

// Readable failure messages for CString.
inline void PrintTo(const CString& s, std::ostream* os)
{
    *os << '"' << s.ToUtf8() << '"';
}

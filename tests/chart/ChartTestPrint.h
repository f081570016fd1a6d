#pragma once

#include "platform/base/String.h"

#include <ostream>

// Lets test failures show texts.
inline void PrintTo(const CString& text, std::ostream* out)
{
    *out << '"' << text.ToUtf8() << '"';
}

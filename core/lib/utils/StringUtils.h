#pragma once

#include "platform/base/OleDateTime.h"
#include "platform/base/String.h"

#include <cstddef>

// The time as "%Y-%m-%d %H:%M:%S".
CString FormatTimestamp(const COleDateTime& time);

// printf-style formatting by the wide rules (%s takes a wide text or a CString). The format must
// be a literal of the program: data is passed as an argument, never as the format.
template <std::size_t N, class... Args>
CString FormatString(const char16_t (&format)[N], const Args&... args)
{
    CString text;
    text.Format(format, args...);
    return text;
}

// Returns the text before the first separator and leaves in source the text after it.
// Without the separator (or with an empty one) returns the whole source and empties it.
CString SplitAtFirst(const char16_t* separator, CString& source);

// Returns the text after the last separator and leaves in source the text before it.
// Without the separator (or with an empty one) returns the whole source and empties it.
CString SplitAtLast(const char16_t* separator, CString& source);

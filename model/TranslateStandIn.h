#pragma once

#include "platform/base/String.h"

// Until the translation tables are linked in: the default text.
inline CString TranslateText(const CString&, const char16_t* defaultText)
{
    return CString(defaultText);
}

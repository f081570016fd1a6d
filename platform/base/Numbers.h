#pragma once

#include "platform/base/String.h"

#include <string_view>

// Reading the leading number of a text as the C run-time's _wtof/_wtoi family does, always in the
// C locale: leading white space, a sign, the longest valid leading part; 0 when nothing reads.
// Integers that do not fit are clamped to the type's range.
double _wtof(const char16_t* text);
double _wtof(const CString& text);
int _wtoi(const char16_t* text);
int _wtoi(const CString& text);
long long _wtoi64(const char16_t* text);
long long _wtoi64(const CString& text);

namespace platform
{

// The narrow forms (the C library's atof/atoi follow the process locale, these never do).
double atof(const char* text);
int atoi(const char* text);
long long atoi64(const char* text);

double ReadDouble(std::u16string_view text);
long long ReadInt64(std::u16string_view text);
double ReadDouble(std::string_view text);
long long ReadInt64(std::string_view text);

} // namespace platform

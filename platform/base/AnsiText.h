#pragma once

#include "platform/base/String.h"

#include <string>

// The text in the Western ANSI code page (Windows-1252), the single-byte form that exported text files carry.
// A character outside the code page becomes '?'.
[[nodiscard]] std::string ToAnsiText(const CString& text);

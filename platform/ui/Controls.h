#pragma once

#include <span>

namespace platform::ui
{
struct CWindowClass;

// The window classes of the standard controls, for creation by class name (dialog templates, Create).
std::span<const CWindowClass* const> StandardWindowClasses();
} // namespace platform::ui

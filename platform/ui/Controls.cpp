#include "platform/ui/Controls.h"

#include "platform/ui/WindowClass.h"

namespace platform::ui
{

std::span<const CWindowClass* const> StandardWindowClasses()
{
    static const CWindowClass* const classes[] = {nullptr};
    return classes;
}

} // namespace platform::ui

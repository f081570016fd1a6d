/*
 * Gathers the window classes of the controls into one table, so that code can create a control by
 * class name without including each control's header. The table is a function static, filled on
 * the first call; the span returned points into it and stays valid for the rest of the run.
 */
#include "platform/ui/Controls.h"

#include "platform/ui/Button.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DateTimeCtrl.h"
#include "platform/ui/Edit.h"
#include "platform/ui/HeaderCtrl.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/MonthCalCtrl.h"
#include "platform/ui/ProgressCtrl.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/SpinButtonCtrl.h"
#include "platform/ui/Static.h"
#include "platform/ui/TabCtrl.h"
#include "platform/ui/TreeCtrl.h"
#include "platform/ui/WindowClass.h"

namespace platform::ui
{

std::span<const CWindowClass* const> StandardWindowClasses()
{
    static const CWindowClass* const classes[] = {
        &ButtonWindowClass(),  &StaticWindowClass(), &EditWindowClass(),      &ComboBoxWindowClass(),
        &ListBoxWindowClass(), &TreeWindowClass(),   &ScrollBarWindowClass(), &ProgressWindowClass(),
        &SpinWindowClass(),    &TabWindowClass(),    &DateTimeWindowClass(),  &MonthCalWindowClass(),
        &ListWindowClass(),    &HeaderWindowClass(),
    };
    return classes;
}

} // namespace platform::ui

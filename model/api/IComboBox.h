#pragma once

#include "platform/base/String.h"

#include <cstdint>

namespace api
{

// The few operations of a combo box that the unit lists fill; the window layer adapts its control.
class IComboBox
{
public:
    virtual ~IComboBox() = default;
    // Returns the index of the new item (a sorted combo may place it anywhere), or a negative value.
    virtual int AddString(const CString& text) = 0;
    virtual void SetItemData(int index, std::intptr_t data) = 0;
    virtual void SetCurSel(int index) = 0;
};

} // namespace api

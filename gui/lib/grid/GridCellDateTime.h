#pragma once

#include "gui/lib/grid/GridCellButton.h"
#include "platform/base/OleDateTime.h"

namespace lib::mfcgridctrl
{

// A button cell that holds a date and time and shows it as "%Y-%m-%d %H:%M:%S".
class CGridCellDateTime : public CGridCellButton
{
    DECLARE_DYNCREATE(CGridCellDateTime)

public:
    CGridCellDateTime() = default;

    void SetTime(const COleDateTime& value);
    const COleDateTime& GetTime() const { return m_value; }
    // Reads the text as a date; a text that is not one gives an invalid value.
    void ParseText(LPCTSTR text);

    void OnEndEdit() override;

protected:
    COleDateTime m_value{0.0};
};

} // namespace lib::mfcgridctrl

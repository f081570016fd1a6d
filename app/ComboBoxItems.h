#pragma once

#include "model/api/IComboBox.h"
#include "platform/ui/ComboBox.h"

// A combo box as the unit and direction tables fill it.
class CComboBoxItems : public api::IComboBox
{
public:
    explicit CComboBoxItems(CComboBox& combo)
        : m_combo(combo)
    {
    }
    int AddString(const CString& text) override { return m_combo.AddString(text); }
    void SetItemData(int index, std::intptr_t data) override
    {
        (void)m_combo.SetItemData(index, static_cast<DWORD_PTR>(data));
    }
    void SetCurSel(int index) override { (void)m_combo.SetCurSel(index); }

private:
    CComboBox& m_combo;
};

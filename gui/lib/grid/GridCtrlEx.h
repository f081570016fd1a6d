#pragma once

#include "platform/kits/grid/GridCtrl.h"

namespace lib::gui
{

// The grid of the library: rows appended one at a time, a set-up hook once the window exists and a hook
// for every row added after that; fixed cells drawn as the visual manager's page buttons.
class CGridCtrlEx : public lib::mfcgridctrl::CGridCtrl
{
    DECLARE_DYNCREATE(CGridCtrlEx)
    DECLARE_MESSAGE_MAP()

public:
    CGridCtrlEx() = default;

    // Appends a row like the one before it, numbered in the first fixed column; its index.
    virtual int AppendNumberedRow();
    // The same without the number.
    virtual int AppendRow();
    virtual void OnSetup();
    virtual void OnRowAppended(int row);

    bool IsCreated() const { return m_bCreated; }

    void FillPageButton(CDC* dc, const CRect& rect, BOOL highlighted, BOOL pressed) override;

protected:
    void OnRowAdded(int row) override;
    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();

private:
    int Append(bool numbered);

    bool m_bCreated = false;
};

} // namespace lib::gui

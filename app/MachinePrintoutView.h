#pragma once

#include "app/PrintOutView.h"

class CMeasurementNode;

// The route plan of a part of the machine tree: the chosen node's name as the title, then every node below
// it in tree order, each measurement with its storage slot, its last reading and a blank to fill in where
// no storage slot is set.
class CMachinePrintoutView : public CPrintOutView
{
    DECLARE_DYNCREATE(CMachinePrintoutView)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr const char16_t* kNoSlotLine =
        u"No storage slot specified: Storage slot used ____________________";

    CMachinePrintoutView();
    ~CMachinePrintoutView() override;

    void DrawBody(api::IGFX* surface) override;

protected:
    // Print preview is refused.
    void OnFilePrintPreview();

private:
    void ListNode(api::IGFX* surface, CMeasurementNode* node, int& counter);
    void ListTemperature(api::IGFX* surface, CMeasurementNode* node, int& counter);
    // False for a bearing-condition measurement, which is left out with its children.
    bool ListVibration(api::IGFX* surface, CMeasurementNode* node, int& counter);
    void DrawLastMeasurement(api::IGFX* surface, const CString& timestamp, const CString& value);
};

/*
 * Prints the route plan as a recursive walk over the measurement tree: DrawBody finds the node
 * through the document, draws the title and starts ListNode, which draws a node before its
 * children and hands measurements to ListTemperature or ListVibration. One counter runs by
 * reference through the whole recursion, so measurements are numbered in drawing order across
 * branches. Other nodes print just their name and leave the counter alone. Without a document or
 * node only the base view's body is drawn.
 */
#include "app/MachinePrintoutView.h"

#include "app/LumivaneDoc.h"
#include "model/Project.h"
#include "model/TemperatureMeasurementNode.h"
#include "model/VibrationMeasurementNode.h"
#include "platform/base/CriticalSection.h"
#include "platform/ui/WinApp.h"

namespace
{

constexpr int32_t kNoSlot = -1;
// Temperature slots are stored with this base added: a stored 1012 prints as "12.", and a value
// below 1000 is treated as no slot.
constexpr int32_t kTemperatureSlotBase = 1000;

} // namespace

IMPLEMENT_DYNCREATE(CMachinePrintoutView, CPrintOutView)

BEGIN_MESSAGE_MAP(CMachinePrintoutView, CPrintOutView)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, &CMachinePrintoutView::OnFilePrintPreview)
END_MESSAGE_MAP()

CMachinePrintoutView::CMachinePrintoutView() = default;

CMachinePrintoutView::~CMachinePrintoutView() = default;

void CMachinePrintoutView::OnFilePrintPreview()
{
    MessageBox(u"Print preview not supported", u"Print preview", MB_ICONHAND | MB_OK);
}

void CMachinePrintoutView::DrawBody(api::IGFX* surface)
{
    CPrintOutView::DrawBody(surface);
    const CLumivaneDoc* document = GetLumivaneDoc();
    CMeasurementNode* node = document != nullptr ? document->GetNode() : nullptr;
    if (node == nullptr)
        return;
    // The walk reads many data sets, which the R4 extension may append to meanwhile.
    CProject* project = GetLockableProject();
    // Held to the end of the function, so it covers the whole recursion. With no project it is not
    // taken and the walk runs unlocked.
    CSingleLock lock(project, project != nullptr);
    DrawTitle(surface, node->GetName());
    int counter = 0;
    ListNode(surface, node, counter);
}

void CMachinePrintoutView::ListNode(api::IGFX* surface, CMeasurementNode* node, int& counter)
{
    if (node == nullptr)
        return;
    switch (node->GetNodeType())
    {
    case NODE_TEMPERATURE:
        ListTemperature(surface, node, counter);
        break;
    case NODE_VIBRATION:
        // Returning instead of breaking skips the loop over the children below.
        if (!ListVibration(surface, node, counter))
            return;
        break;
    default:
        DrawTextLine(surface, node->GetName());
        break;
    }
    for (int i = 0; i < node->GetChildCount(); ++i)
        ListNode(surface, node->GetChildAt(i), counter);
}

void CMachinePrintoutView::DrawLastMeasurement(api::IGFX* surface, const CString& timestamp,
                                               const CString& value)
{
    CString text;
    text.Format(u"Last measurement:      %s         %s", timestamp, value);
    DrawLabelValue(surface, CString(), text);
}

void CMachinePrintoutView::ListTemperature(api::IGFX* surface, CMeasurementNode* node, int& counter)
{
    ++counter;
    const int32_t slot = node->GetStorageSlot();
    CString text = node->GetName() + u" (Temperature)";
    if (slot != kNoSlot && slot >= kTemperatureSlotBase)
    {
        // Format rebuilds text while it reads its arguments, so the old content has to come from a
        // separate copy.
        const CString plain = text;
        text.Format(u"%d. %s", slot - kTemperatureSlotBase, plain);
    }
    DrawItemLine(surface, counter, text);
    if (const auto* temperature = dynamic_cast<const CTemperatureMeasurementNode*>(node))
    {
        const int size = temperature->GetSize();
        // The last reading is the one at size - 1; an empty data set prints no such line.
        if (const CTemperatureDataPoint* last = size > 0 ? temperature->GetAt(size - 1) : nullptr)
            DrawLastMeasurement(surface, last->FormatTimestamp(), last->FormatValue(temperature->GetUnit()));
    }
    if (slot == kNoSlot || slot < kTemperatureSlotBase)
        DrawLabelValue(surface, CString(), kNoSlotLine);
}

bool CMachinePrintoutView::ListVibration(api::IGFX* surface, CMeasurementNode* node, int& counter)
{
    const auto* vibration = dynamic_cast<const CVibrationMeasurementNode*>(node);
    if (vibration != nullptr && vibration->IsBearingCondition())
        return false;
    // Counted only after the bearing-condition test, so a left-out measurement leaves no gap in
    // the numbering.
    ++counter;
    const int32_t slot = node->GetStorageSlot();
    CString text = node->GetName() + u" (Vibration)";
    // Vibration slots print as stored, with no base to subtract.
    if (slot != kNoSlot)
    {
        const CString plain = text;
        text.Format(u"%d. %s", slot, plain);
    }
    DrawItemLine(surface, counter, text);
    if (vibration != nullptr)
    {
        const int size = vibration->GetSize();
        if (const CVibDataPoint* last = size > 0 ? vibration->GetAt(size - 1) : nullptr)
            DrawLastMeasurement(surface, last->FormatTimestamp(), last->FormatValue(vibration->GetUnit()));
    }
    if (slot < 0)
        DrawLabelValue(surface, CString(), kNoSlotLine);
    return true;
}

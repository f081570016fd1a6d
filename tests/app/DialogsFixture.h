/*
 * Gives dialog tests a base on top of the plant project: lookups of its known nodes, helpers that
 * add further measurement nodes, and helpers that work a dialog through the window messages a
 * user's clicks would cause. A test either creates a dialog and sends it commands step by step, or
 * hands its steps to RunModal, which queues them before the modal loop blocks the caller.
 */
#pragma once

#include "AppFixture.h"

#include "model/TemperatureMeasurementNode.h"
#include "model/VibrationMeasurementNode.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/testing/GuiTest.h"

#include <QApplication>
#include <QWidget>

#include <functional>

// The plant project opened in the running program; its measurement group "Points" holds the vibration
// measurement "Pump" (slot 5) and the temperature measurement "Bearing" (slot 1005).
class DialogsTest : public PlantProjectTest
{
protected:
    CVibrationMeasurementNode* Pump() { return dynamic_cast<CVibrationMeasurementNode*>(Node(u"Pump")); }
    CTemperatureMeasurementNode* Bearing()
    {
        return dynamic_cast<CTemperatureMeasurementNode*>(Node(u"Bearing"));
    }
    CMeasurementNode* Points() { return Node(u"Points"); }

    CVibrationMeasurementNode* AddVibration(CMeasurementNode* parent, const CString& name, int32_t slot,
                                            bool bearingCondition = false)
    {
        // The node gets its name, slot and type before it joins the project, so AddNode sees the
        // final values. A refused node fails the test, but the pointer is still returned.
        auto* node = new CVibrationMeasurementNode;
        node->SetName(name);
        node->SetStorageSlot(slot);
        node->SetMeasurementType(bearingCondition ? MEASUREMENT_BEARING_CONDITION : MEASUREMENT_STANDARD);
        EXPECT_TRUE(Project()->AddNode(node, parent));
        return node;
    }

    CTemperatureMeasurementNode* AddTemperature(CMeasurementNode* parent, const CString& name, int32_t slot)
    {
        auto* node = new CTemperatureMeasurementNode;
        node->SetName(name);
        node->SetStorageSlot(slot);
        EXPECT_TRUE(Project()->AddNode(node, parent));
        return node;
    }

    // Runs the dialog modally with the steps inside its loop; the steps end it. Its result.
    template <class Dialog>
    INT_PTR RunModal(Dialog& dialog, const std::function<void()>& steps)
    {
        // The steps must be queued first, since DoModal returns only once the dialog has ended.
        platform::ui::testing::RunWhenModal(steps);
        return dialog.DoModal();
    }

    static CString Text(const CWnd& window, int id)
    {
        CString text;
        window.GetDlgItemText(id, text);
        return text;
    }

    static void Command(CWnd& window, int id, UINT code = BN_CLICKED)
    {
        // WM_COMMAND carries the control id in the low word, the notification code in the high
        // word and the control's handle in the last parameter, null if the window has no such
        // control. SendMessage returns after the handler has run, so the caller can check the
        // effect at once.
        window.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(id), code),
                           reinterpret_cast<LPARAM>(
                               window.GetDlgItem(id) != nullptr ? window.GetDlgItem(id)->m_hWnd : nullptr));
    }

    static bool IsEnabled(const CWnd& window, int id)
    {
        const CWnd* control = window.GetDlgItem(id);
        return control != nullptr && control->IsWindowEnabled();
    }

    // The dialog that runs modally on top, or null.
    static CDialog* ModalDialog()
    {
        if (auto* dialog =
                dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(QApplication::activeModalWidget())))
            return dialog;
        // Without a CDialog as Qt's active modal widget, the last visible one in Qt's list of
        // top-level widgets is taken; dialogs that exist but are hidden do not count.
        CDialog* found = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
        {
            if (auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(widget));
                dialog != nullptr && widget->isVisible())
                found = dialog;
        }
        return found;
    }
};

/*
 * Starts the whole application with a simulated R4 device and follows what the user and the
 * project see. Each test first queues an answer to the device dialog and then calls Start, which
 * raises it. After that, values and status texts come from the simulator on other threads, so the
 * tests pump the interface until the expected state appears.
 */
#include "tests/app/AppFixture.h"

#include "app/DlgSelectR4Device.h"
#include "drivers/instrumentr4/R4DeviceSimulator.h"
#include "model/VibrationMeasurementNode.h"

#include <QApplication>

#include <atomic>
#include <thread>

namespace
{

using platform::ui::testing::PumpUntil;

// The program started from the folder that holds the R4 library, so its start-up asks for the device.
class R4AppTest : public AppTest
{
protected:
    // The device must be running before a test starts the program, since the tests type its
    // address into the dialog.
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(m_device.Start());
    }

    // Answers the device question once its dialog is up: the text typed into the device box, then OK or
    // Cancel. Records the device list it showed.
    void AnswerDeviceQuestion(const QString& text, bool ok, int attempts = 100)
    {
        // Has to be queued before Start, because the dialog blocks the start-up code until it is
        // answered. If another window is modal at that moment, the call queues itself again with
        // one attempt fewer and gives up silently at zero, which leaves m_presets empty.
        platform::ui::testing::RunWhenModal(
            [this, text, ok, attempts]
            {
                auto* dialog = dynamic_cast<CDlgSelectR4Device*>(
                    CWnd::FromHandlePermanent(QApplication::activeModalWidget()));
                if (dialog == nullptr)
                {
                    if (attempts > 0)
                        AnswerDeviceQuestion(text, ok, attempts - 1);
                    return;
                }
                CString caption;
                dialog->GetWindowText(caption);
                m_caption = caption.ToUtf8();
                CComboBox& box = dialog->GetDeviceBox();
                // The list and the caption are copied now, because the dialog is gone once the
                // button is clicked.
                for (int i = 0; i < box.GetCount(); ++i)
                {
                    CString item;
                    box.GetLBText(i, item);
                    m_presets.push_back(item.ToUtf8());
                }
                platform::ui::testing::SendText(box.GetSafeHwnd(), text);
                platform::ui::testing::Click(dialog->GetDlgItem(ok ? IDOK : IDCANCEL)->GetSafeHwnd());
            });
    }

    // Gives one "caption|flags" entry for each box with this text, so a single comparison covers
    // the number of boxes, their caption and their icon. A box without caption or flags reads
    // "|0".
    std::vector<std::string> MessagesWithText(const CString& text) const
    {
        std::vector<std::string> found;
        for (const auto& asked : Messages())
        {
            if (asked.text == text)
                found.push_back(asked.caption.ToUtf8() + "|" + std::to_string(asked.flags));
        }
        return found;
    }

    // Null when channel 5 is missing or is not a vibration measurement.
    CVibrationMeasurementNode* Pump()
    {
        return dynamic_cast<CVibrationMeasurementNode*>(Project()->FindNodeByChannel(5));
    }

    instrumentr4::CR4DeviceSimulator m_device;
    std::vector<std::string> m_presets;
    std::string m_caption;
};

TEST_F(R4AppTest, DeviceGivenAtStartUpFeedsItsValuesIntoTheOpenProject)
{
    const CString fixture = WriteFixture("plant.lmp", PlantProjectFile());
    AnswerDeviceQuestion(QString::fromStdString(m_device.GetDevice()), true);
    Start({fixture});
    EXPECT_EQ(m_presets, (std::vector<std::string>{"10.0.0.100", "192.168.0.100", "192.168.1.100"}));
    EXPECT_EQ(m_caption, "R4 device");
    EXPECT_EQ(MessagesWithText(u"R4 extension loaded"), std::vector<std::string>{"|0"});
    ASSERT_TRUE(m_device.WaitForConnections(1, 5000));

    // Channel 4 feeds the vibration measurement on slot 5; the temperature measurement on 1005 takes nothing.
    ASSERT_NE(Pump(), nullptr);
    // Sent ahead of the others, so a point wrongly made from it would already count in the size
    // awaited below.
    m_device.SendData(1004, 0, 9.0);
    m_device.SendData(0, 0, 1.0);
    m_device.SendData(4, 1, 2.5);
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            // Values are added from another thread, so the size is read under the project's lock.
            // The lock is let go between polls, or the values could never get in.
            CSingleLock lock(Project(), true);
            return Pump()->GetSize() == 3;
        }));
    const CVibDataPoint& point = *Pump()->GetAt(2);
    // The device sends one number per reading, and it fills all three quantities of the point.
    EXPECT_EQ(point.m_acceleration, 2.5);
    EXPECT_EQ(point.m_velocity, 2.5);
    EXPECT_EQ(point.m_displacement, 2.5);
    EXPECT_TRUE(Project()->IsModified());
}

TEST_F(R4AppTest, CancelledDeviceQuestionConfiguresNothing)
{
    AnswerDeviceQuestion(QString::fromStdString(m_device.GetDevice()), false);
    Start();
    EXPECT_EQ(m_presets.size(), 3u);
    EXPECT_TRUE(MessagesWithText(u"R4 extension loaded").empty());
    EXPECT_TRUE(MessagesWithText(u"R4 extension failed").empty());
    // Nothing should connect, so this wait runs its full 300 milliseconds; it is kept short for
    // that reason.
    EXPECT_FALSE(m_device.WaitForConnections(1, 300));
}

TEST_F(R4AppTest, StatusTextsFromTheLibraryThreadShowOneBoxEachOnTheInterfaceThread)
{
    AnswerDeviceQuestion(QString::fromStdString(m_device.GetDevice()), true);
    Start();
    ASSERT_TRUE(m_device.WaitForConnections(1, 5000));
    m_device.SendStatus("Sensor 2 open");
    m_device.SendStatus("Sensor 2 open");
    // Two equal texts sent in a row must end in a single box, not two.
    ASSERT_TRUE(PumpUntil([&] { return MessagesWithText(u"Sensor 2 open").size() == 1; }));
    EXPECT_EQ(MessagesWithText(u"Sensor 2 open"),
              std::vector<std::string>{"R4 Status callback|" + std::to_string(MB_ICONERROR)});

    // The library's own thread is not the only caller: any thread may report.
    std::thread other([&] { EXPECT_EQ(m_app->OnStatus(u"Link slow"), 1); });
    other.join();
    ASSERT_TRUE(PumpUntil([&] { return MessagesWithText(u"Link slow").size() == 1; }));
}

} // namespace

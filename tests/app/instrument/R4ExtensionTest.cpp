/*
 * Checks how values from the R4 library become points of vibration measurements. The extension is
 * given two functions, one that returns the current project and one that asks for a refresh, and
 * the tests call OnData directly in the library's place. A value for channel n goes to the
 * vibration measurement on slot n + 1 of that project. One test lets the project go while a call
 * waits for its lock, which needs a fixed order of steps between three threads.
 */
#include "app/instrument/R4Extension.h"
#include "model/MeasurementGroupNode.h"
#include "model/TemperatureMeasurementNode.h"
#include "model/VibrationMeasurementNode.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <thread>

namespace
{

// A project with vibration measurements on slots 1 and 3, one without a slot, and a temperature
// measurement on slot 2; the extension reads it as the current project.
class R4ExtensionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_project = new CProject();
        const CRefPtr<CMeasurementGroupNode> group = new CMeasurementGroupNode(GROUP_MEASUREMENT_GROUP);
        m_slot1 = Add<CVibrationMeasurementNode>(*group, 1);
        m_slot3 = Add<CVibrationMeasurementNode>(*group, 3);
        m_unassigned = Add<CVibrationMeasurementNode>(*group, -1);
        m_temperature = Add<CTemperatureMeasurementNode>(*group, 2);
        ASSERT_TRUE(m_project->AddRootNode(group.Get(), false));
    }

    template <class T>
    T* Add(CMeasurementGroupNode& group, int32_t slot)
    {
        const CRefPtr<T> node = new T();
        node->SetStorageSlot(slot);
        EXPECT_TRUE(group.AddChild(node.Get()));
        return node.Get();
    }

    CRefPtr<CProject> m_project;
    // What the extension gets as the current project. It stays null until a test sets it, while
    // m_project keeps the tree for the checks.
    CRefPtr<CProject> m_current;
    std::atomic<int> m_refreshes{0};
    // Plain pointers into the project's tree, valid only as long as something holds the project or
    // the node.
    CVibrationMeasurementNode* m_slot1 = nullptr;
    CVibrationMeasurementNode* m_slot3 = nullptr;
    CVibrationMeasurementNode* m_unassigned = nullptr;
    CTemperatureMeasurementNode* m_temperature = nullptr;
};

TEST_F(R4ExtensionTest, ChannelFeedsTheVibrationMeasurementOnTheNextSlot)
{
    m_current = m_project;
    CR4Extension extension([this] { return m_current; }, [this] { ++m_refreshes; });
    const COleDateTime before = COleDateTime::GetCurrentTime();
    EXPECT_EQ(extension.OnData(2, 1, 4.2), 1);
    ASSERT_EQ(m_slot3->GetSize(), 1);
    const CVibDataPoint& point = *m_slot3->GetAt(0);
    EXPECT_EQ(point.m_acceleration, 4.2);
    EXPECT_EQ(point.m_velocity, 4.2);
    EXPECT_EQ(point.m_displacement, 4.2);
    EXPECT_EQ(point.m_timestamp.GetStatus(), COleDateTime::valid);
    // m_dt counts days, so this leaves one second of tolerance.
    EXPECT_GE(point.m_timestamp.m_dt, before.m_dt - 1.0 / 86400);
    EXPECT_EQ(m_slot3->GetPointsAdded(), 1u);
    EXPECT_TRUE(m_slot3->IsDataModified());
    EXPECT_EQ(m_slot1->GetSize(), 0);
}

TEST_F(R4ExtensionTest, OnlyChannelZeroWithFlagZeroAsksForARefresh)
{
    m_current = m_project;
    CR4Extension extension([this] { return m_current; }, [this] { ++m_refreshes; });
    (void)extension.OnData(0, 0, 1.0);
    EXPECT_EQ(m_refreshes, 1);
    (void)extension.OnData(0, 1, 1.0);
    (void)extension.OnData(1, 0, 1.0);
    EXPECT_EQ(m_refreshes, 1);
    // Both calls on channel 0 stored a value, whatever the flag. Channel 1 leads to slot 2, a
    // temperature measurement, and is dropped.
    EXPECT_EQ(m_slot1->GetSize(), 2);
}

TEST_F(R4ExtensionTest, ValuesWithoutAVibrationMeasurementAreDropped)
{
    CR4Extension extension([this] { return m_current; }, [this] { ++m_refreshes; });
    // No project: nothing, not even a refresh.
    EXPECT_EQ(extension.OnData(0, 0, 1.0), 1);
    EXPECT_EQ(m_refreshes, 0);
    EXPECT_EQ(m_slot1->GetSize(), 0);

    m_current = m_project;
    // Channel 1 meets the temperature measurement, 7 an empty slot, and -2 would give -1, the slot
    // value of the unassigned measurement, which must not match. INT_MAX + 1 does not fit an int.
    for (const int channel : {1, 7, -1, -2, INT_MAX, INT_MIN})
    {
        SCOPED_TRACE(channel);
        EXPECT_EQ(extension.OnData(channel, 1, 9.0), 1);
    }
    EXPECT_EQ(m_temperature->GetSize(), 0);
    EXPECT_EQ(m_unassigned->GetSize(), 0);
    EXPECT_EQ(m_slot1->GetSize(), 0);
    EXPECT_EQ(m_slot3->GetSize(), 0);
}

TEST_F(R4ExtensionTest, ProjectLetGoDuringTheCallStaysAliveUntilItEnds)
{
    std::atomic<bool> locked{false};
    std::atomic<bool> release{false};
    std::atomic<bool> taken{false};
    m_current = m_project;
    CR4Extension extension(
        [&]
        {
            CRefPtr<CProject> project = m_current;
            // Set after the copy, so that the main thread clears m_current only when this read of
            // it is over.
            taken = true;
            return project;
        },
        [this] { ++m_refreshes; });
    std::thread holder(
        [&, project = m_project]
        {
            CSingleLock lock(project.Get(), true);
            locked = true;
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    // The lock must be held before the library thread starts, or OnData could finish at once.
    while (!locked)
        std::this_thread::yield();
    std::atomic<bool> done{false};
    std::thread library(
        [&]
        {
            (void)extension.OnData(0, 1, 5.0);
            done = true;
        });
    while (!taken)
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The call waits for the lock with a reference of its own, while the program lets the project go.
    EXPECT_FALSE(done);
    // Keeps the measurement readable after the project and its tree are gone.
    const CRefPtr<CMeasurementNode> node(m_slot1);
    // Both references go before the lock is released, so the call goes on with a project that the
    // fixture no longer holds.
    m_current = nullptr;
    m_project = nullptr;
    release = true;
    holder.join();
    library.join();
    EXPECT_EQ(dynamic_cast<CVibrationMeasurementNode*>(node.Get())->GetSize(), 1);
}

TEST(R4ConfigureTest, LibraryWithoutItsEntryIsNotConfigured)
{
    const platform::CModule none;
    EXPECT_FALSE(CR4Extension::Configure(none, u"10.0.0.1", nullptr));
    CR4Extension::Stop(none);
}

} // namespace

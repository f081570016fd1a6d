/*
 * Checks how a filled measurement record is filed into a project: vibration and temperature
 * records add a point to the node they target, and a balancing record becomes a new report node in
 * the project's balancing group. The fixture builds a fresh project for every test and keeps plain
 * pointers into its tree; the tests commit records and then inspect the nodes. The result of
 * Commit and the stored points are checked separately, because a commit can return true and store
 * nothing. One test needs no project and covers only the numbering of report names, and the last
 * one covers the wait on the project's lock.
 */
#include "app/instrument/InstrumentDriver.h"
#include "app/instrument/MeasurmentData.h"
#include "model/BalanceMeasurementNode.h"
#include "model/MeasurementGroupNode.h"
#include "model/Project.h"
#include "model/TemperatureMeasurementNode.h"
#include "model/VibrationMeasurementNode.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <initializer_list>
#include <thread>

namespace
{

// A plant with one measurement point: horizontal, vertical and two bearing-condition vibration measurements
// (one of them horizontal) and a temperature measurement; a "Balancing reports" group beside the plant.
class CommitTest : public ::testing::Test
{
protected:
    // m_point has to exist before AddVibration runs, because that helper attaches to it. The plant
    // is held here only by a local reference, so it must be added to the project before SetUp
    // returns, or the whole tree would be freed with it.
    void SetUp() override
    {
        m_project = new CProject();
        const CRefPtr<CMeasurementGroupNode> plant = new CMeasurementGroupNode(GROUP_PLANT);
        m_point = new CMeasurementGroupNode(GROUP_MEASUREMENT_GROUP);
        ASSERT_TRUE(plant->AddChild(m_point));
        m_horizontal = AddVibration(DIRECTION_HORIZONTAL, MEASUREMENT_STANDARD);
        m_vertical = AddVibration(DIRECTION_VERTICAL, MEASUREMENT_STANDARD);
        m_bearing = AddVibration(DIRECTION_FREE, MEASUREMENT_BEARING_CONDITION);
        m_bearingHorizontal = AddVibration(DIRECTION_HORIZONTAL, MEASUREMENT_BEARING_CONDITION);
        m_temperature = new CTemperatureMeasurementNode();
        ASSERT_TRUE(m_point->AddChild(m_temperature));
        ASSERT_TRUE(m_project->AddRootNode(plant.Get(), false));
        // Made after the plant, so the project has two root nodes when a test begins.
        ASSERT_TRUE(m_project->EnsureBalancingReportsGroup());
    }

    // Returns a plain pointer that stays valid after the local reference ends, because the point
    // holds its child. The check is an EXPECT since gtest's ASSERT macros return without a value
    // and do not compile in a function that returns one.
    CVibrationMeasurementNode* AddVibration(int32_t direction, int32_t type)
    {
        const CRefPtr<CVibrationMeasurementNode> node = new CVibrationMeasurementNode();
        node->SetDirection(direction);
        node->SetMeasurementType(type);
        EXPECT_TRUE(m_point->AddChild(node.Get()));
        return node.Get();
    }

    // Puts the values at positions 0, 1, 2 and so on in list order: {0.5, 2.5, 30.0, 0.75} leaves
    // 0.75 at position 3. An empty list gives a record with no positions at all. The default date
    // 45000.5 is noon of day 45000, as the fraction of an OLE date is the time of day.
    static CMeasurmentData Record(int kind, CMeasurementNode* target, std::initializer_list<double> values,
                                  double date = 45000.5)
    {
        CMeasurmentData record;
        record.m_kind = kind;
        record.m_target = target;
        record.m_timestamp = COleDateTime(date);
        int position = 0;
        for (const double value : values)
            record.SetValue(position++, value);
        return record;
    }

    // Looked up on each call rather than kept in a field, because one test removes the group and a
    // new one takes its place. Null while the project has none.
    CMeasurementGroupNode* Reports() { return m_project->GetBalancingReportsGroup(); }

    // Keeps the tree alive. The plain pointers below own nothing and are good only while their
    // nodes stay in this project.
    CRefPtr<CProject> m_project;
    CMeasurementGroupNode* m_point = nullptr;
    CVibrationMeasurementNode* m_horizontal = nullptr;
    CVibrationMeasurementNode* m_vertical = nullptr;
    CVibrationMeasurementNode* m_bearing = nullptr;
    CVibrationMeasurementNode* m_bearingHorizontal = nullptr;
    CTemperatureMeasurementNode* m_temperature = nullptr;
};

// A null point ends only this helper, not the calling test, so callers assert the size first.
// Doubles are compared exactly, which suits values that are stored without arithmetic.
void ExpectVib(const CVibDataPoint* point, double date, double a, double v, double d)
{
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->m_timestamp.m_dt, date);
    EXPECT_EQ(point->m_acceleration, a);
    EXPECT_EQ(point->m_velocity, v);
    EXPECT_EQ(point->m_displacement, d);
}

TEST_F(CommitTest, HorizontalReadingFeedsTheBearingConditionMeasurementsBesideIt)
{
    // Positions 0 to 2 are acceleration, velocity and displacement for the target itself. Position
    // 3, here 0.75, is the bearing value, which arrives at both bearing-condition nodes as the
    // acceleration of a point with the same time and zeros for the rest.
    CMeasurmentData record = Record(IMPORT_VIBRATION, m_horizontal, {0.5, 2.5, 30.0, 0.75});
    EXPECT_TRUE(record.Commit(m_project.Get()));

    ASSERT_EQ(m_horizontal->GetSize(), 1);
    ExpectVib(m_horizontal->GetAt(0), 45000.5, 0.5, 2.5, 30.0);
    for (CVibrationMeasurementNode* bearing : {m_bearing, m_bearingHorizontal})
    {
        ASSERT_EQ(bearing->GetSize(), 1);
        ExpectVib(bearing->GetAt(0), 45000.5, 0.75, 0.0, 0.0);
        // The siblings must be marked as changed too, although the record does not name them as
        // its target.
        EXPECT_TRUE(bearing->IsDataModified());
    }
    EXPECT_EQ(m_vertical->GetSize(), 0);
    // The counter covers the target's own point only; the two points given to the siblings do not
    // raise it.
    EXPECT_EQ(m_horizontal->GetPointsAdded(), 1u);
}

TEST_F(CommitTest, OnlyAStandardHorizontalTargetFeedsItsSiblings)
{
    // A vertical target keeps the bearing value to itself.
    CMeasurmentData vertical = Record(IMPORT_VIBRATION, m_vertical, {1.0, 2.0, 3.0, 4.0});
    EXPECT_TRUE(vertical.Commit(m_project.Get()));
    EXPECT_EQ(m_vertical->GetSize(), 1);
    EXPECT_EQ(m_bearing->GetSize(), 0);

    // A horizontal bearing-condition target gets its reading once, not a second point at the same moment.
    CMeasurmentData bearing = Record(IMPORT_VIBRATION, m_bearingHorizontal, {1.0, 2.0, 3.0, 4.0});
    EXPECT_TRUE(bearing.Commit(m_project.Get()));
    ASSERT_EQ(m_bearingHorizontal->GetSize(), 1);
    ExpectVib(m_bearingHorizontal->GetAt(0), 45000.5, 1.0, 2.0, 3.0);
    // What decides is the target's horizontal direction, not its measurement type: a horizontal
    // bearing-condition target still passes position 3, here 4.0, on to the other
    // bearing-condition node.
    ASSERT_EQ(m_bearing->GetSize(), 1);
    ExpectVib(m_bearing->GetAt(0), 45000.5, 4.0, 0.0, 0.0);
}

// Two outcomes that both store nothing. Commit returns false when the record has no target or an
// unknown kind, and true when there is a target but the record does not suit it, through too few
// values or the wrong type of node.
TEST_F(CommitTest, RecordsThatFileNothing)
{
    struct SCase
    {
        const char* name;
        int kind;
        CMeasurementNode* target;
        // The arrays behind these lists live as long as the cases array, because it is
        // brace-initialised as an aggregate. A copy of a case that outlived it would point at dead
        // storage.
        std::initializer_list<double> values;
        bool result;
    };
    // Three vibration values store nothing, even though the target itself would use only positions
    // 0 to 2; the missing fourth position rules out the whole record.
    const SCase cases[] = {
        {"vibration without a target", IMPORT_VIBRATION, nullptr, {1, 2, 3, 4}, false},
        {"temperature without a target", IMPORT_TEMPERATURE, nullptr, {21.5}, false},
        {"unknown kind", 3, m_horizontal, {1, 2, 3, 4}, false},
        {"three vibration values", IMPORT_VIBRATION, m_horizontal, {1, 2, 3}, true},
        {"vibration into a temperature measurement", IMPORT_VIBRATION, m_temperature, {1, 2, 3, 4}, true},
        {"temperature into a vibration measurement", IMPORT_TEMPERATURE, m_horizontal, {21.5}, true},
        {"temperature into a group", IMPORT_TEMPERATURE, m_point, {21.5}, true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CMeasurmentData record = Record(c.kind, c.target, c.values);
        EXPECT_EQ(record.Commit(m_project.Get()), c.result);
    }
    // All rows share one project, so a point stored wrongly by any row shows up here, after the
    // loop, without naming the row.
    for (CVibrationMeasurementNode* node : {m_horizontal, m_vertical, m_bearing, m_bearingHorizontal})
        EXPECT_EQ(node->GetSize(), 0);
    EXPECT_EQ(m_temperature->GetSize(), 0);
    EXPECT_EQ(Reports()->GetChildCount(), 0);
}

TEST_F(CommitTest, ReadingsOfOneMeasurementEndSortedByTime)
{
    CMeasurmentData later = Record(IMPORT_TEMPERATURE, m_temperature, {40.0}, 45002.0);
    CMeasurmentData earlier = Record(IMPORT_TEMPERATURE, m_temperature, {30.0}, 45001.0);
    // Has the earliest date, so if it made a point, that point would sort to index 0 and push 30.0
    // to index 1. It commits with true and adds nothing.
    CMeasurmentData empty = Record(IMPORT_TEMPERATURE, m_temperature, {}, 45000.0);
    EXPECT_TRUE(later.Commit(m_project.Get()));
    EXPECT_TRUE(earlier.Commit(m_project.Get()));
    EXPECT_TRUE(empty.Commit(m_project.Get()));
    ASSERT_EQ(m_temperature->GetSize(), 2);
    EXPECT_EQ(m_temperature->GetAt(0)->m_temperature, 30.0);
    EXPECT_EQ(m_temperature->GetAt(1)->m_temperature, 40.0);

    // The later reading is again committed first. The values equal the order in time, so index 0
    // must hold 1.0 although that record came last.
    CMeasurmentData second = Record(IMPORT_VIBRATION, m_horizontal, {2, 2, 2, 2}, 45002.0);
    CMeasurmentData first = Record(IMPORT_VIBRATION, m_horizontal, {1, 1, 1, 1}, 45001.0);
    EXPECT_TRUE(second.Commit(m_project.Get()));
    EXPECT_TRUE(first.Commit(m_project.Get()));
    // The points passed on to a sibling must be sorted as well, not just those of the target.
    ASSERT_EQ(m_bearing->GetSize(), 2);
    EXPECT_EQ(m_horizontal->GetAt(0)->m_acceleration, 1.0);
    EXPECT_EQ(m_bearing->GetAt(0)->m_acceleration, 1.0);
}

TEST_F(CommitTest, PointsKeepAnInvalidTimestampAsInvalid)
{
    CMeasurmentData record = Record(IMPORT_TEMPERATURE, m_temperature, {21.5});
    // Only the status changes here, after Record has set a real date. The reading is still stored,
    // and its point must carry the invalid status instead of a substitute time.
    record.m_timestamp.SetStatus(COleDateTime::invalid);
    EXPECT_TRUE(record.Commit(m_project.Get()));
    ASSERT_EQ(m_temperature->GetSize(), 1);
    EXPECT_EQ(m_temperature->GetAt(0)->m_timestamp.GetStatus(), COleDateTime::invalid);
}

TEST_F(CommitTest, BalancingRunBecomesANumberedReport)
{
    // Each value names its own position, so a wrong mapping is visible at once: 10.5 can only have
    // come from position 10.
    std::vector<double> values;
    for (int i = 0; i < 23; ++i)
        values.push_back(i + 0.5);
    // Positions 21 and 22 end in whole-number fields, so they get fractions that tell truncation
    // from rounding: 7.9 becomes 7, not 8, and -2.7 becomes -2, not -3.
    values[21] = 7.9;
    values[22] = -2.7;
    CMeasurmentData record;
    // No target is set. A balancing record does not need one, unlike the other two kinds, because
    // it makes its own node.
    record.m_kind = IMPORT_BALANCING;
    record.m_timestamp = COleDateTime(45003.25);
    for (size_t i = 0; i < values.size(); ++i)
        record.SetValue(static_cast<int>(i), values[i]);
    EXPECT_TRUE(record.Commit(m_project.Get()));

    ASSERT_EQ(Reports()->GetChildCount(), 1);
    auto* report = dynamic_cast<CBalanceMeasurementNode*>(Reports()->GetChildAt(0));
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->GetName(), u"Balancing report [1]");
    EXPECT_TRUE(report->GetModifiedFlag());
    ASSERT_EQ(report->GetSize(), 1);
    // Positions 3 to 5 are the initial run, 6 to 14 the three trial runs and 18 to 20 the final
    // run, each as acceleration, velocity, displacement. So the velocity of the second trial is
    // position 9 + 1 = 10, value 10.5. The single quantities fill positions 0 to 2, 15 to 17 and
    // 21 onwards.
    const CBalanceDataPoint& p = *report->GetAt(0);
    EXPECT_EQ(p.m_timestamp.m_dt, 45003.25);
    EXPECT_EQ(p.m_frequency, 0.5);
    EXPECT_EQ(p.m_trialWeight, 1.5);
    EXPECT_EQ(p.m_shaftDiameter, 2.5);
    EXPECT_EQ(p.m_initial.m_acceleration, 3.5);
    EXPECT_EQ(p.m_initial.m_displacement, 5.5);
    EXPECT_EQ(p.m_trial1.m_acceleration, 6.5);
    EXPECT_EQ(p.m_trial2.m_velocity, 10.5);
    EXPECT_EQ(p.m_trial3.m_displacement, 14.5);
    EXPECT_EQ(p.m_weight, 15.5);
    EXPECT_EQ(p.m_angle, 16.5);
    EXPECT_EQ(p.m_improvement, 17.5);
    EXPECT_EQ(p.m_final.m_acceleration, 18.5);
    EXPECT_EQ(p.m_final.m_displacement, 20.5);
    EXPECT_EQ(p.m_position, 7);
    EXPECT_EQ(p.m_binNumber, -2);
    // Position 23 lies past the end of this record.
    EXPECT_EQ(p.m_frequencyRange, -1.0);
}

TEST_F(CommitTest, BalancingRecordWithoutValuesStillMakesAnEmptyReport)
{
    CMeasurmentData record;
    record.m_kind = IMPORT_BALANCING;
    EXPECT_TRUE(record.Commit(m_project.Get()));
    ASSERT_EQ(Reports()->GetChildCount(), 1);
    // The report node is created even so, but it gets no data point.
    EXPECT_EQ(dynamic_cast<CBalanceMeasurementNode*>(Reports()->GetChildAt(0))->GetSize(), 0);

    // Without a project there is nowhere to file it.
    CMeasurmentData orphan;
    orphan.m_kind = IMPORT_BALANCING;
    // The result is still true: a missing project is not reported to the caller as a failure.
    EXPECT_TRUE(orphan.Commit(nullptr));
}

TEST_F(CommitTest, DeletedBalancingGroupIsMadeAgainRatherThanLosingTheRun)
{
    ASSERT_TRUE(m_project->RemoveNode(Reports()));
    ASSERT_EQ(Reports(), nullptr);
    CMeasurmentData record;
    record.m_kind = IMPORT_BALANCING;
    // One value at position 0 is enough; the run need not be complete to be filed.
    record.SetValue(0, 50.0);
    EXPECT_TRUE(record.Commit(m_project.Get()));
    CMeasurementGroupNode* group = Reports();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->GetName(), u"Balancing reports");
    // The new group is appended behind the plant, as the last root node.
    EXPECT_EQ(m_project->GetRootAt(m_project->GetRootCount() - 1), group);
    ASSERT_EQ(group->GetChildCount(), 1);
    // Numbering starts at 1 again, since the new group has no reports to continue from.
    EXPECT_EQ(group->GetChildAt(0)->GetName(), u"Balancing report [1]");
}

// The next number is one more than the highest number found in the names of the group's children.
// Only what follows the first bracket of a name counts, so "[12] first [40]" gives 12 and the next
// report is 13. A name without a bracket, or with no digits after it, does not raise the number.
// At the top of the int range the number stays at 2147483647 instead of wrapping, and longer
// numbers are held to that value too.
TEST(BalancingReportNameTest, NextNumberFollowsTheHighestInBrackets)
{
    struct SCase
    {
        std::initializer_list<const char16_t*> names;
        const char16_t* expected;
    };
    const SCase cases[] = {
        {{}, u"Balancing report [1]"},
        {{u"Balancing report [3]", u"Balancing report [7]", u"Balancing report"}, u"Balancing report [8]"},
        {{u"Balancing report"}, u"Balancing report [1]"},
        {{u"Run [abc", u"[12] first [40]"}, u"Balancing report [13]"},
        {{u"Balancing report [2147483647]"}, u"Balancing report [2147483647]"},
        {{u"Balancing report [99999999999]"}, u"Balancing report [2147483647]"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(CString(c.expected).ToUtf8());
        // A new group for every case, so that no number carries over from the case before.
        const CRefPtr<CMeasurementGroupNode> group = new CMeasurementGroupNode(GROUP_BALANCING_REPORTS);
        for (const char16_t* name : c.names)
        {
            const CRefPtr<CBalanceMeasurementNode> report = new CBalanceMeasurementNode();
            report->SetName(name);
            ASSERT_TRUE(group->AddChild(report.Get()));
        }
        EXPECT_EQ(GetNextBalancingReportName(group.Get()), c.expected);
    }
}

// Commit must not touch the tree while another thread holds the project's lock. One thread takes
// the lock and keeps it, a second one commits, and the test thread checks that the commit finishes
// only after the release.
TEST_F(CommitTest, AppendWaitsForTheProjectLock)
{
    std::atomic<bool> locked{false};
    std::atomic<bool> release{false};
    std::thread holder(
        [&]
        {
            CSingleLock lock(m_project.Get(), true);
            locked = true;
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    // The committer may start only once the lock is really held; otherwise it could get in first
    // and finish before the check below.
    while (!locked)
        std::this_thread::yield();
    std::atomic<bool> committed{false};
    std::thread committer(
        [&]
        {
            CMeasurmentData record = Record(IMPORT_TEMPERATURE, m_temperature, {21.5});
            (void)record.Commit(m_project.Get());
            committed = true;
        });
    // The delay cannot fail a correct Commit: if the committer is slow to start, committed is
    // still false. A longer wait would only make it likelier to catch a commit that ignores the
    // lock.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(committed);
    // The holder has to be let go before either join, as the committer cannot end until the lock
    // is free. After both joins no other thread of this test uses the tree, so the size is read
    // without a lock.
    release = true;
    holder.join();
    committer.join();
    EXPECT_EQ(m_temperature->GetSize(), 1);
}

} // namespace

/*
 * Checks how a project is loaded and saved by composing file bytes with CByteWriter, writing them
 * to a temporary folder and loading them into a CProject. One canonical file must come back field
 * by field, save to identical bytes, and fail to load at every shorter length. Smaller builders
 * produce files that need repair, use the older vibration form or carry damage. Since the expected
 * bytes do not come from the saving code, a mistake shared by load and save still shows.
 */
#include "ByteWriter.h"
#include "TempFolder.h"

#include "model/BalanceMeasurementNode.h"
#include "model/MachineNode.h"
#include "model/MeasurementGroupNode.h"
#include "model/MeasurementPointNode.h"
#include "model/Project.h"
#include "model/TemperatureMeasurementNode.h"
#include "model/VibrationMeasurementNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace
{

// Combined with the measurement type in one word: kMarker | 1 is 0x01000001, which reads back as
// type 1 and tells the reader that a direction word follows.
constexpr int32_t kMarker = 0x01000000;

// A project in the form this program writes: points in time order, the marker and direction in every
// vibration record, a "Balancing reports" group, every node type, Greek names and an empty data set.
CByteWriter CanonicalFile()
{
    CByteWriter w;
    // The root count must equal the number of root records below: plant, ambient temperature and
    // reports group.
    w.Str(u"\u0388\u03C1\u03B3\u03BF \u0391").I32(3);

    // A group's child count is in its header, but its group type comes after its last child. The
    // nested blocks follow that order, so GROUP_PLANT is written after both machines.
    w.I32(NODE_GROUP).Node(u"\u0395\u03C1\u03B3\u03BF\u03C3\u03C4\u03AC\u03C3\u03B9\u03BF", -1, 2, u"Hall 1");
    {
        w.I32(NODE_GROUP).Node(u"Machine A", -1, 3);
        {
            w.I32(NODE_VIBRATION).Node(u"Pump", 5, 0, u"drive end");
            // Unit, three levels, the type word and the direction. The second level, 5.5, is the
            // one read back as worn, and direction 2 is horizontal.
            w.I32(0x2202).F64(3.5).F64(5.5).F64(7.5).I32(kMarker | 1).I32(2);
            // Point count, 64-bit index base, then the points. The dates must ascend, because
            // loading sorts points and a different order would not save back to the same bytes.
            w.I32(2).I64(0).VibPoint(42000.5, 0.1, 2.5, 30.0).VibPoint(42001.25, 0.2, 2.75, 31.0);

            // Slot 1005 is shown as "5" by GetSlotText, while the stored number must survive
            // unchanged.
            w.I32(NODE_TEMPERATURE).Node(u"Bearing", 1005, 0);
            w.I32(2).F64(LEVEL_NOT_SET).F64(95.0).F64(60.0).F64(80.0);
            w.I32(1).I64(0).TempPoint(42000.75, 55.5);

            w.I32(NODE_VIBRATION).Node(u"Empty", -1, 0);
            w.I32(0x3303).F64(3.0).F64(5.0).F64(7.0).I32(kMarker | 0).I32(0);
            // An empty set still carries an index base; 7 checks that it is kept when there are no
            // points.
            w.I32(0).I64(7);
        }
        w.I32(GROUP_MACHINE);

        w.I32(NODE_MACHINE).Node(u"Old machine", -1, 1);
        {
            w.I32(NODE_MEASUREMENT_POINT).Node(u"Old point", -1, 1);
            {
                w.I32(NODE_VIBRATION).Node(u"Motor", 7, 0);
                w.I32(0x2102).F64(3.0).F64(5.0).F64(7.0).I32(kMarker | 1).I32(3);
                w.I32(1).I64(12).VibPoint(41000.0, 1.0, 2.0, 3.0);
            }
        }
    }
    w.I32(GROUP_PLANT);

    w.I32(NODE_TEMPERATURE).Node(u"Ambient", -1, 0);
    w.I32(1).F64(LEVEL_NOT_SET).F64(LEVEL_NOT_SET).F64(60.0).F64(80.0);
    w.I32(0).I64(0);

    // A project with no roots is given such a group on load and marked modified. Having it in the
    // file lets the test expect an unmodified project and identical bytes.
    w.I32(NODE_GROUP).Node(u"Balancing reports", -1, 1);
    {
        w.I32(NODE_BALANCE).Node(u"Fan balancing", -1, 0);
        w.I32(1).I64(0).Stamp(42002.5);
        // Five triples whose whole part is the run index and whose tenths give the field. Run 2 is
        // the second trial, with velocity 2.2, and run 4 is the final run, with displacement 4.3.
        for (int run = 0; run < 5; ++run)
            w.F64(run + 0.1).F64(run + 0.2).F64(run + 0.3);
        w.F64(25.0).F64(12.5).F64(40.0).F64(9.75).F64(135.0).F64(80.0).I32(3).I32(8).F64(1000.0);
    }
    w.I32(GROUP_BALANCING_REPORTS);
    return w;
}

class FileFormatTest : public ::testing::Test
{
protected:
    // The project read from the bytes, or null when the load failed.
    CRefPtr<CProject> LoadBytes(const std::vector<uint8_t>& bytes)
    {
        // Reuses one file name, so in.lmp holds the bytes of the latest call.
        CTempFolder::WriteBytes(m_folder.Path("in.lmp"), bytes);
        CRefPtr<CProject> project = new CProject();
        return project->Load(m_folder.CPath("in.lmp")) ? project : CRefPtr<CProject>();
    }

    CTempFolder m_folder;
};

// Gives null for a null node or another type. It also accepts derived classes, so a test that
// needs the exact type must check GetNodeType as well.
template <class T>
T* As(CMeasurementNode* node)
{
    return dynamic_cast<T*>(node);
}

TEST_F(FileFormatTest, CanonicalFileReadsEveryRecordAndSavesBackByteForByte)
{
    const CByteWriter file = CanonicalFile();
    const CRefPtr<CProject> project = LoadBytes(file.Bytes());
    ASSERT_TRUE(project);

    EXPECT_EQ(project->GetName(), CString(u"\u0388\u03C1\u03B3\u03BF \u0391"));
    ASSERT_EQ(project->GetRootCount(), 3);
    EXPECT_FALSE(project->IsModified());
    EXPECT_EQ(project->GetFileName(), m_folder.CPath("in.lmp"));

    auto* plant = As<CMeasurementGroupNode>(project->GetRootAt(0));
    ASSERT_TRUE(plant);
    EXPECT_EQ(plant->GetName(), CString(u"\u0395\u03C1\u03B3\u03BF\u03C3\u03C4\u03AC\u03C3\u03B9\u03BF"));
    EXPECT_EQ(plant->GetDescription(), CString(u"Hall 1"));
    EXPECT_EQ(plant->GetGroupType(), GROUP_PLANT);

    auto* machine = As<CMeasurementGroupNode>(plant->GetChildAt(0));
    ASSERT_TRUE(machine);
    EXPECT_EQ(machine->GetGroupType(), GROUP_MACHINE);
    EXPECT_EQ(machine->GetParent(), plant);

    auto* pump = As<CVibrationMeasurementNode>(machine->GetChildAt(0));
    ASSERT_TRUE(pump);
    EXPECT_EQ(pump->GetStorageSlot(), 5);
    EXPECT_EQ(pump->GetUnit(), 0x2202);
    EXPECT_EQ(pump->GetWorn(), 5.5);
    EXPECT_EQ(pump->GetMeasurementType(), 1);
    EXPECT_EQ(pump->GetDirection(), DIRECTION_HORIZONTAL);
    ASSERT_EQ(pump->GetSize(), 2);
    EXPECT_EQ(pump->GetAt(1)->m_velocity, 2.75);
    // Points read from the file do not count as added.
    EXPECT_EQ(pump->GetPointsAdded(), 0u);

    auto* bearing = As<CTemperatureMeasurementNode>(machine->GetChildAt(1));
    ASSERT_TRUE(bearing);
    EXPECT_EQ(bearing->GetUnit(), 2);
    EXPECT_EQ(bearing->GetAlarmHigh(), 95.0);
    EXPECT_EQ(bearing->GetSlotText(), CString(u"5"));
    EXPECT_EQ(bearing->GetValue(0), 55.5);

    auto* empty = As<CVibrationMeasurementNode>(machine->GetChildAt(2));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->GetSize(), 0);
    EXPECT_EQ(empty->GetIndexBase(), 7);
    EXPECT_TRUE(empty->IsBearingCondition());

    auto* oldMachine = As<CMachineNode>(plant->GetChildAt(1));
    ASSERT_TRUE(oldMachine);
    auto* oldPoint = As<CMeasurementPointNode>(oldMachine->GetChildAt(0));
    ASSERT_TRUE(oldPoint);
    EXPECT_EQ(oldPoint->GetNodeType(), NODE_MEASUREMENT_POINT);
    auto* motor = As<CVibrationMeasurementNode>(oldPoint->GetChildAt(0));
    ASSERT_TRUE(motor);
    EXPECT_EQ(motor->GetDirection(), DIRECTION_VERTICAL);
    EXPECT_EQ(motor->GetIndexBase(), 12);

    auto* reports = As<CMeasurementGroupNode>(project->GetRootAt(2));
    ASSERT_TRUE(reports);
    // Must be the group that was loaded, not a second one created beside it.
    EXPECT_EQ(project->GetBalancingReportsGroup(), reports);
    auto* balancing = As<CBalanceMeasurementNode>(reports->GetChildAt(0));
    ASSERT_TRUE(balancing);
    const CBalanceDataPoint* run = balancing->GetAt(0);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->m_trial2.m_velocity, 2.2);
    EXPECT_EQ(run->m_final.m_displacement, 4.3);
    EXPECT_EQ(run->m_angle, 135.0);
    EXPECT_EQ(run->m_position, 3);
    EXPECT_EQ(run->m_binNumber, 8);
    EXPECT_EQ(run->m_frequencyRange, 1000.0);

    // Saves under another name so the input stays untouched. Comparing whole vectors also catches
    // missing or extra trailing bytes.
    ASSERT_TRUE(project->Save(m_folder.CPath("out.lmp")));
    EXPECT_EQ(CTempFolder::ReadBytes(m_folder.Path("out.lmp")), file.Bytes());
}

TEST_F(FileFormatTest, EmptyProjectGetsTheBalancingGroupAndReportsItselfModified)
{
    struct Case
    {
        std::u16string_view storedName;
        const char16_t* expectedName;
    };
    for (const Case& c : {Case{u"Line 3", u"Line 3"}, Case{u"", u"Measurement project"}})
    {
        // With a root count of zero, the single root found afterwards is the group the load added,
        // which is why the project reports itself modified. The temporary writer lives until the
        // full expression ends, so passing its bytes by reference is valid.
        const CRefPtr<CProject> project = LoadBytes(CByteWriter().Str(c.storedName).I32(0).Bytes());
        ASSERT_TRUE(project);
        EXPECT_EQ(project->GetName(), CString(c.expectedName));
        ASSERT_EQ(project->GetRootCount(), 1);
        auto* group = As<CMeasurementGroupNode>(project->GetRootAt(0));
        ASSERT_TRUE(group);
        EXPECT_EQ(group->GetGroupType(), GROUP_BALANCING_REPORTS);
        EXPECT_EQ(group->GetName(), CString(u"Balancing reports"));
        EXPECT_TRUE(project->IsModified());
    }
}

// One vibration measurement as the only root, with the given measurement-type word and optional direction.
CByteWriter OneVibration(std::u16string_view name, int32_t typeWord, bool withDirection,
                         const std::vector<double>& dates)
{
    // withDirection must agree with the marker in typeWord; otherwise the reader takes the fields
    // after it at the wrong offset.
    CByteWriter w;
    w.Str(u"P").I32(1).I32(NODE_VIBRATION).Node(name, 3, 0);
    w.I32(0x2102).F64(3.0).F64(5.0).F64(7.0).I32(typeWord);
    if (withDirection)
        w.I32(1);
    w.I32(static_cast<int32_t>(dates.size())).I64(0);
    // Acceleration records the position in the file, so a test can tell where a point came from
    // after sorting.
    for (size_t i = 0; i < dates.size(); ++i)
        w.VibPoint(dates[i], static_cast<double>(i), 0.0, 0.0);
    return w;
}

CByteWriter OneTemperature(int32_t unit, int32_t status = 0)
{
    CByteWriter w;
    w.Str(u"P").I32(1).I32(NODE_TEMPERATURE).Node(u"T", 1001, 0);
    w.I32(unit).F64(LEVEL_NOT_SET).F64(LEVEL_NOT_SET).F64(60.0).F64(80.0);
    // The date is fixed well in the past, so replacing it with the current time is noticeable.
    w.I32(1).I64(0).Stamp(40000.0, status).F64(20.0);
    return w;
}

TEST_F(FileFormatTest, OlderVibrationFormTakesItsDirectionFromTheName)
{
    struct Case
    {
        std::u16string_view name;
        int32_t direction;
    };
    // "Motor axial vert" holds two direction words and expects 3, so vertical wins over axial.
    // "FAN AXIAL" shows that case is ignored, and a name with no match gives 0.
    for (const Case& c :
         {Case{u"Pump Horizontal", 2}, Case{u"Motor axial vert", 3}, Case{u"FAN AXIAL", 1}, Case{u"Fan", 0}})
    {
        // Type word 1 has no marker, so the point count follows it directly. If the count were
        // taken as a direction, the next word, 0, would become the count and the size check below
        // would fail.
        const CRefPtr<CProject> project = LoadBytes(OneVibration(c.name, 1, false, {1.0}).Bytes());
        ASSERT_TRUE(project);
        auto* node = As<CVibrationMeasurementNode>(project->GetRootAt(0));
        ASSERT_TRUE(node);
        EXPECT_EQ(node->GetDirection(), c.direction) << CString(c.name).ToUtf8();
        EXPECT_EQ(node->GetMeasurementType(), 1);
        EXPECT_EQ(node->GetSize(), 1);
    }
}

TEST_F(FileFormatTest, ReadRepairsTemperatureUnitsAndSortsPoints)
{
    // Units 0 and 5 are outside the accepted values and become 1, while 1 and 2 are kept.
    for (const auto& [stored, expected] : {std::pair{0, 1}, {5, 1}, {1, 1}, {2, 2}})
    {
        const CRefPtr<CProject> project = LoadBytes(OneTemperature(stored).Bytes());
        ASSERT_TRUE(project);
        EXPECT_EQ(As<CTemperatureMeasurementNode>(project->GetRootAt(0))->GetUnit(), expected) << stored;
    }

    // Dates 3, 1, 2 carry accelerations 0, 1, 2. After sorting, the first point has date 1 and
    // acceleration 1, which shows that whole points move and not just their dates.
    const CRefPtr<CProject> project =
        LoadBytes(OneVibration(u"V", kMarker | 1, true, {3.0, 1.0, 2.0}).Bytes());
    ASSERT_TRUE(project);
    auto* node = As<CVibrationMeasurementNode>(project->GetRootAt(0));
    ASSERT_EQ(node->GetSize(), 3);
    EXPECT_EQ(node->GetAt(0)->m_timestamp.m_dt, 1.0);
    EXPECT_EQ(node->GetAt(1)->m_timestamp.m_dt, 2.0);
    EXPECT_EQ(node->GetAt(2)->m_timestamp.m_dt, 3.0);
    EXPECT_EQ(node->GetAt(0)->m_acceleration, 1.0);
}

TEST_F(FileFormatTest, InvalidTimestampBecomesTheTimeOfReading)
{
    // The clock is read on both sides of the load, so the replaced timestamp must fall between
    // them. The bounds are inclusive because the readings may be equal.
    const double before = COleDateTime::GetCurrentTime().m_dt;
    const CRefPtr<CProject> project = LoadBytes(OneTemperature(1, COleDateTime::invalid).Bytes());
    const double after = COleDateTime::GetCurrentTime().m_dt;
    ASSERT_TRUE(project);
    const CTemperatureDataPoint* point = As<CTemperatureMeasurementNode>(project->GetRootAt(0))->GetAt(0);
    EXPECT_EQ(point->m_timestamp.GetStatus(), COleDateTime::valid);
    EXPECT_GE(point->m_timestamp.m_dt, before);
    EXPECT_LE(point->m_timestamp.m_dt, after);
}

TEST_F(FileFormatTest, UnknownRootTypeIsSkipped)
{
    CByteWriter w;
    // Type 9 has no body here, so the reader must skip just that word to find the group behind it.
    // G at index 0 shows that the unknown record leaves no placeholder.
    w.Str(u"P").I32(2).I32(9).I32(NODE_GROUP).Node(u"G", -1, 0).I32(GROUP_BUILDING);
    const CRefPtr<CProject> project = LoadBytes(w.Bytes());
    ASSERT_TRUE(project);
    ASSERT_EQ(project->GetRootCount(), 2);
    EXPECT_EQ(project->GetRootAt(0)->GetName(), CString(u"G"));
}

CByteWriter Nested(int levels)
{
    CByteWriter w;
    w.Str(u"P").I32(1);
    // Headers run from the outermost group inwards, then the group types close them from the
    // innermost out. Nested(3) writes child counts 1, 1, 0 followed by three types.
    for (int i = 0; i < levels; ++i)
        w.I32(NODE_GROUP).Node(u"g", -1, i + 1 < levels ? 1 : 0);
    for (int i = 0; i < levels; ++i)
        w.I32(GROUP_GENERIC);
    return w;
}

TEST_F(FileFormatTest, DamagedFilesFailWithoutCrashOrHugeAllocation)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each entry is a function, so its bytes are built when the case runs. The chained calls
    // return a reference to a temporary, and the lambdas return a copy of it, so nothing dangles.
    const std::vector<std::pair<const char*, std::function<CByteWriter()>>> cases = {
        {"negative root count", [] { return CByteWriter().Str(u"P").I32(-1); }},
        {"negative name count", [] { return CByteWriter().I32(-2).I32(0); }},
        {"name count beyond the data", [] { return CByteWriter().I32(0x7fffffff).Str(u"abc"); }},
        {"root count beyond the data", [] { return CByteWriter().Str(u"P").I32(0x7fffffff).I32(9).I32(9); }},
        {"negative child count",
         [] { return CByteWriter().Str(u"P").I32(1).I32(NODE_GROUP).Node(u"G", -1, -1).I32(0); }},
        {"child type above 5",
         [] {
             // An unknown type fails the load when it belongs to a child, unlike an unknown root
             // type, which is skipped.
             return CByteWriter().Str(u"P").I32(1).I32(NODE_GROUP).Node(u"G", -1, 1).I32(6).Node(u"x", -1, 0);
         }},
        {"negative child type",
         [] {
             return CByteWriter()
                 .Str(u"P")
                 .I32(1)
                 .I32(NODE_GROUP)
                 .Node(u"G", -1, 1)
                 .I32(-1)
                 .Node(u"x", -1, 0);
         }},
        {"negative point count",
         [] { return CByteWriter().Str(u"P").I32(1).I32(NODE_BALANCE).Node(u"B", -1, 0).I32(-5).I64(0); }},
        {"point count beyond the data",
         []
         {
             // Promises 2147483647 points but supplies one timestamp, so the count has to be
             // checked against the remaining data before memory is reserved for it.
             return CByteWriter()
                 .Str(u"P")
                 .I32(1)
                 .I32(NODE_BALANCE)
                 .Node(u"B", -1, 0)
                 .I32(0x7fffffff)
                 .I64(0)
                 .Stamp(1.0);
         }},
        {"timestamp not a number",
         [nan] {
             // The first date is valid, so the bad one must also be caught after a good point. A
             // date that is not finite fails the load, whereas an invalid status is repaired.
             return OneVibration(u"V", kMarker, true, {1.0, nan});
         }},
        {"timestamp infinite", [inf] { return OneVibration(u"V", kMarker, true, {-inf}); }},
        {"nesting deeper than the limit", [] { return Nested(kMaxNodeDepth + 1); }},
        {"nesting far deeper than any stack", [] { return Nested(200000); }},
    };
    for (const auto& [what, make] : cases)
        EXPECT_FALSE(LoadBytes(make().Bytes())) << what;

    // Together with the kMaxNodeDepth + 1 case this fixes the exact boundary: the limit itself
    // loads and one level more does not.
    EXPECT_TRUE(LoadBytes(Nested(kMaxNodeDepth).Bytes())) << "nesting at the limit";
}

TEST_F(FileFormatTest, FileCutAtEveryLengthFailsToLoad)
{
    const std::vector<uint8_t> full = CanonicalFile().Bytes();
    // Without this check, a canonical file that never loads would make every cut below pass for
    // the wrong reason.
    ASSERT_TRUE(LoadBytes(full));
    // Runs from an empty file to one that lacks just the last byte of the closing group type, so a
    // cut inside any field is covered.
    for (size_t length = 0; length < full.size(); ++length)
    {
        const std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_FALSE(LoadBytes(cut)) << "cut at " << length;
    }
}

} // namespace

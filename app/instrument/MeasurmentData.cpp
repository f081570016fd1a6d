/*
 * Collects the values of one downloaded reading by position and turns them into model data.
 * SetValue and SetValueAt fill the entries; Commit then picks the routine for m_kind, which reads
 * the positions back and adds a point to m_target or a new report node to the balancing group.
 * Changes to the project's nodes are made under its lock, and points carry the record's own
 * timestamp, not the time of the commit.
 */
#include "app/instrument/MeasurmentData.h"

#include "app/instrument/InstrumentDriver.h"
#include "core/lib/utils/StringUtils.h"
#include "model/BalanceMeasurementNode.h"
#include "model/MeasurementGroupNode.h"
#include "model/Project.h"
#include "model/TemperatureMeasurementNode.h"
#include "model/VibrationMeasurementNode.h"
#include "platform/base/Numbers.h"

#include <climits>
#include <cmath>
#include <memory>

CMeasurmentData::CMeasurmentData()
    : m_timestamp(COleDateTime::GetCurrentTime())
{
}

void CMeasurmentData::SetValue(int index, double value)
{
    SetValueAt(value, index);
}

void CMeasurmentData::SetValueAt(double value, int index)
{
    if (index < 0)
        return;
    // Index 999 is the last one kept as it is; 1000 and above share position 4, where a later
    // value replaces an earlier one.
    if (index >= kFoldedIndex)
        index = 4;
    const auto position = static_cast<size_t>(index);
    // Gaps are filled with default entries, so the count follows the highest position, not the
    // number of writes: writing only position 3 gives a count of 4.
    if (position >= m_values.size())
        m_values.resize(position + 1);
    m_values[position] = {value, index};
}

double CMeasurmentData::GetValueAt(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_values.size())
        return -1.0;
    return m_values[static_cast<size_t>(index)].value;
}

namespace
{

// The position that a unit code's quantity is read from.
int KeyOfUnit(int code)
{
    // Bits 12 to 15 select the quantity: 0x2001 shifted right by 12 gives 2, hence position 1. An
    // unlisted digit such as 7 gives 0x7000, a key that SetValueAt never produces.
    switch ((code >> 12) & 0xF)
    {
    case 0x1:
    case 0x5:
    case 0x6:
        return 0;
    case 0x2:
        return 1;
    case 0x3:
        return 2;
    case 0x4:
        return 3;
    default:
        return code & 0xF000;
    }
}

} // namespace

double CMeasurmentData::GetValueByKey(int key) const
{
    if (key > 4095)
        key = KeyOfUnit(key);
    for (const MeasurementValueEntry& entry : m_values)
    {
        if (entry.key == key)
            return entry.value;
    }
    return -1.0;
}

void CMeasurmentData::SetValueByKey(double value, int key)
{
    for (MeasurementValueEntry& entry : m_values)
    {
        if (entry.key == key)
        {
            entry.value = value;
            return;
        }
    }
    // The new entry goes to the end whatever its key, so GetValueAt reaches it by that place and
    // not by the key.
    m_values.push_back({value, key});
}

namespace
{

constexpr int kBearingConditionPosition = 3;
constexpr int kVibrationValues = 4;

// A whole number of the device's reading: the fraction cut off, held inside the int range.
int32_t WholeNumber(double value)
{
    // Converting NaN or an out-of-range double to an integer is undefined in C++, so these cases
    // are settled before the cast. 3.9 becomes 3 and -3.9 becomes -3.
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(INT32_MIN))
        return INT32_MIN;
    if (value >= static_cast<double>(INT32_MAX))
        return INT32_MAX;
    return static_cast<int32_t>(value);
}

void SetRun(CVibrationMeasurement& run, const CMeasurmentData& data, int first)
{
    run.m_acceleration = data.GetValueAt(first);
    run.m_velocity = data.GetValueAt(first + 1);
    run.m_displacement = data.GetValueAt(first + 2);
}

// Each run takes three positions in a row, so trial 1 at 6 fills from 6, 7 and 8. A short reading
// still makes a point: positions past its end read as -1.0, or -1 for the two whole numbers.
std::unique_ptr<CBalanceDataPoint> MakeBalancePoint(const CMeasurmentData& data)
{
    auto point = std::make_unique<CBalanceDataPoint>();
    point->m_timestamp = data.m_timestamp;
    point->m_frequency = data.GetValueAt(0);
    point->m_trialWeight = data.GetValueAt(1);
    point->m_shaftDiameter = data.GetValueAt(2);
    SetRun(point->m_initial, data, 3);
    SetRun(point->m_trial1, data, 6);
    SetRun(point->m_trial2, data, 9);
    SetRun(point->m_trial3, data, 12);
    point->m_weight = data.GetValueAt(15);
    point->m_angle = data.GetValueAt(16);
    point->m_improvement = data.GetValueAt(17);
    SetRun(point->m_final, data, 18);
    point->m_position = WholeNumber(data.GetValueAt(21));
    point->m_binNumber = WholeNumber(data.GetValueAt(22));
    point->m_frequencyRange = data.GetValueAt(23);
    return point;
}

// The group that takes new balancing reports. A project whose group was deleted gets it back as a root
// (with its tree item), so that downloaded balancing runs are not lost.
CMeasurementGroupNode* BalancingReportsGroupOf(CProject& project)
{
    if (CMeasurementGroupNode* group = project.GetBalancingReportsGroup())
        return group;
    const CRefPtr<CMeasurementGroupNode> group = new CMeasurementGroupNode(GROUP_BALANCING_REPORTS);
    group->SetName(u"Balancing reports");
    // When adding fails, null tells CommitBalancing to file nothing. The local reference ends on
    // return, so the raw pointer relies on the project's hold on the group.
    if (!project.AddRootNode(group.Get(), true))
        return nullptr;
    return group.Get();
}

bool CommitVibration(const CMeasurmentData& data, CProject* project)
{
    if (data.m_target == nullptr)
        return false;
    auto* target = dynamic_cast<CVibrationMeasurementNode*>(data.m_target);
    // With fewer than four values the bearing-condition position was not reached; nothing is
    // filed, yet the reading counts as handled.
    if (target == nullptr || data.GetValueCount() < kVibrationValues)
        return true;
    // Held to the end of the function, so the siblings are read and changed under the same lock as
    // the target.
    CSingleLock lock(project, true);
    (void)target->AddPoint(std::make_unique<CVibDataPoint>(data.m_timestamp, data.GetValueAt(0),
                                                           data.GetValueAt(1), data.GetValueAt(2)));
    target->Sort();
    CMeasurementNode* parent = target->GetParent();
    if (target->GetNodeType() != NODE_VIBRATION || target->GetDirection() != DIRECTION_HORIZONTAL ||
        parent == nullptr)
        return true;
    // The horizontal reading's bearing-condition value feeds the bearing-condition measurements beside it.
    // The target has its point already: a second one at the same moment would spoil its trend.
    for (int i = 0; i < parent->GetChildCount(); ++i)
    {
        auto* sibling = dynamic_cast<CVibrationMeasurementNode*>(parent->GetChildAt(i));
        if (sibling == nullptr)
            continue;
        if (sibling != target && sibling->IsBearingCondition())
            (void)sibling->AddPoint(std::make_unique<CVibDataPoint>(
                data.m_timestamp, data.GetValueAt(kBearingConditionPosition), 0.0, 0.0));
        sibling->Sort();
    }
    return true;
}

bool CommitTemperature(const CMeasurmentData& data, CProject* project)
{
    if (data.m_target == nullptr)
        return false;
    auto* target = dynamic_cast<CTemperatureMeasurementNode*>(data.m_target);
    if (target == nullptr)
        return true;
    CSingleLock lock(project, true);
    if (data.GetValueCount() >= 1)
        (void)target->AddPoint(std::make_unique<CTemperatureDataPoint>(data.m_timestamp, data.GetValueAt(0)));
    target->Sort();
    return true;
}

bool CommitBalancing(const CMeasurmentData& data, CProject* project)
{
    // The node is built and filled before the lock is taken, since the project cannot reach it
    // until AddNode.
    const CRefPtr<CBalanceMeasurementNode> node = new CBalanceMeasurementNode();
    node->SetName(u"Balancing report");
    node->SetModifiedFlag(true);
    if (data.GetValueCount() >= 1)
    {
        (void)node->AddPoint(MakeBalancePoint(data));
        node->Sort();
    }
    if (project == nullptr)
        return true;
    CSingleLock lock(project, true);
    CMeasurementGroupNode* group = BalancingReportsGroupOf(*project);
    if (group == nullptr)
        return true;
    // The number is chosen and the node added under one lock, so another thread's commit cannot
    // pick the same number in between.
    node->SetName(GetNextBalancingReportName(group));
    (void)project->AddNode(node.Get(), group);
    return true;
}

} // namespace

// Nothing marks the reading as filed, so a second call would try to file it again.
bool CMeasurmentData::Commit(CProject* project)
{
    switch (m_kind)
    {
    case IMPORT_VIBRATION:
        return CommitVibration(*this, project);
    case IMPORT_TEMPERATURE:
        return CommitTemperature(*this, project);
    case IMPORT_BALANCING:
        return CommitBalancing(*this, project);
    default:
        return false;
    }
}

// Gaps are not refilled: children named with [2] and [7] give [8]. A null or empty group gives
// [1], as do names without a bracket; text after the bracket that is no number counts as 0.
CString GetNextBalancingReportName(const CMeasurementGroupNode* group)
{
    int highest = 0;
    for (int i = 0; group != nullptr && i < group->GetChildCount(); ++i)
    {
        const CMeasurementNode* child = group->GetChildAt(i);
        if (child == nullptr)
            continue;
        const CString name = child->GetName();
        const int bracket = name.Find(u'[');
        if (bracket < 0)
            continue;
        const int number = _wtoi(name.Mid(bracket + 1));
        if (number > highest)
            highest = number;
    }
    // A number at the end of the range is reused rather than run past it.
    const int next = highest == INT_MAX ? INT_MAX : highest + 1;
    return FormatString(u"Balancing report [%d]", next);
}

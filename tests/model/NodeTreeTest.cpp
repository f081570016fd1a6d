/*
 * Tests the node tree without a project: child lists, parent links, reference counts, walks,
 * modified flags, clones and paths. A parent's child list holds one reference to each child, and
 * the CRefPtr locals hold the tests' own, so the expected counts show who still owns a node.
 * Naming a node or adding a child raises the modified flag. That is why Group clears it after
 * naming, and why several tests clear the parent's again once the tree is built.
 */
#include "model/MachineNode.h"
#include "model/MeasurementGroupNode.h"
#include "model/NodePath.h"
#include "model/VibrationMeasurementNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

CRefPtr<CMeasurementNode> Group(const char16_t* name, int32_t kind = GROUP_GENERIC)
{
    CRefPtr<CMeasurementNode> node = new CMeasurementGroupNode(kind);
    node->SetName(name);
    node->SetModifiedFlag(false);
    return node;
}

TEST(NodeTreeTest, SlotTextAndGroupImages)
{
    // Slots above 1000 are shown less 1000, so 1005 reads "5". Slot 1000 would leave 0 and is
    // shown empty, like 0 and -1.
    const std::pair<int32_t, const char16_t*> slots[] = {
        {-1, u""},     {0, u""},    {1, u"1"},    {7, u"7"},    {100, u"100"},
        {999, u"999"}, {1000, u""}, {1001, u"1"}, {1005, u"5"}, {1100, u"100"}};
    for (const auto& [slot, text] : slots)
    {
        CMeasurementNode node;
        node.SetStorageSlot(slot);
        EXPECT_EQ(node.GetSlotText(), CString(text)) << slot;
    }

    // Kind 9 falls back to image 7, the same one that kind 4 has.
    const std::pair<int32_t, int> images[] = {{0, 4}, {1, 5}, {2, 6},  {3, 1},
                                              {4, 7}, {5, 2}, {6, 14}, {9, 7}};
    for (const auto& [kind, image] : images)
        EXPECT_EQ(CMeasurementGroupNode(kind).GetImage(), image) << kind;
}

TEST(NodeTreeTest, AddChildRefusesDuplicatesAndCycles)
{
    const CRefPtr<CMeasurementNode> a = Group(u"a"), b = Group(u"b"), c = Group(u"c"),
                                    other = Group(u"other");
    ASSERT_TRUE(a->AddChild(b.Get()));
    ASSERT_TRUE(b->AddChild(c.Get()));
    EXPECT_TRUE(a->GetModifiedFlag());

    EXPECT_FALSE(a->AddChild(nullptr));
    EXPECT_FALSE(a->AddChild(b.Get())) << "already a child";
    EXPECT_FALSE(c->AddChild(c.Get())) << "itself";
    // The check has to climb past the direct parent: a is c's grandparent. A cycle would make
    // recursive walks endless and keep the reference counts from reaching zero.
    EXPECT_FALSE(c->AddChild(a.Get())) << "an ancestor";
    EXPECT_FALSE(c->AddChild(b.Get())) << "its parent";
    EXPECT_EQ(a->GetChildCount(), 1);
    EXPECT_EQ(c->GetChildCount(), 0);

    // A second parent is allowed; the parent link names the last one.
    EXPECT_TRUE(other->AddChild(c.Get()));
    // b still lists c although c's parent link now names other, so climbing from c no longer
    // reaches b.
    EXPECT_EQ(b->GetChildCount(), 1);
    EXPECT_EQ(c->GetParent(), other.Get());
}

TEST(NodeTreeTest, RemovalHandsOverOrReleasesTheListReference)
{
    const CRefPtr<CMeasurementNode> parent = Group(u"p");
    // A new node starts without a reference. The one that AddChild takes is therefore the only
    // one, which gives the count of 1 below.
    CMeasurementNode* child = new CMeasurementGroupNode();
    ASSERT_TRUE(parent->AddChild(child));
    parent->SetModifiedFlag(false);
    EXPECT_EQ(child->GetRefCount(), 1);

    // RemoveChild unlinks without releasing. The caller takes over the list's reference and has to
    // release it, but only when the result is true.
    EXPECT_TRUE(parent->RemoveChild(child));
    EXPECT_EQ(child->GetRefCount(), 1) << "the caller now holds the list's reference";
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_TRUE(parent->GetModifiedFlag());
    EXPECT_FALSE(parent->RemoveChild(child));
    // Gives back the reference taken over from the list. The count falls to 0 and the node is
    // destroyed, so child must not be used after this.
    child->Release();

    const CRefPtr<CMeasurementNode> kept = Group(u"kept");
    ASSERT_TRUE(parent->AddChild(kept.Get()));
    parent->SetModifiedFlag(false);
    // With a single child, index 1 is already out of range.
    EXPECT_FALSE(parent->RemoveChildAt(1));
    EXPECT_TRUE(parent->RemoveChildAt(0));
    // RemoveChildAt releases the list's reference itself, so the count goes from 2 to 1 and the
    // caller owes nothing. Unlike RemoveChild, it also leaves the modified flag alone.
    EXPECT_EQ(kept->GetRefCount(), 1);
    EXPECT_FALSE(parent->GetModifiedFlag());
}

TEST(NodeTreeTest, MovesSwapSiblingsWithoutMarkingModified)
{
    const CRefPtr<CMeasurementNode> parent = Group(u"p"), a = Group(u"a"), b = Group(u"b"), c = Group(u"c");
    for (const auto& n : {a, b, c})
        ASSERT_TRUE(parent->AddChild(n.Get()));
    parent->SetModifiedFlag(false);

    // The first child cannot go up, the last cannot go down, and a node that is not in the list
    // cannot move at all.
    EXPECT_FALSE(parent->MoveChildUp(a.Get()));
    EXPECT_FALSE(parent->MoveChildDown(c.Get()));
    EXPECT_FALSE(parent->MoveChildUp(parent.Get()));
    EXPECT_FALSE(parent->MoveChildDown(nullptr));
    // a b c becomes b a c, and moving c up then gives b c a.
    EXPECT_TRUE(parent->MoveChildDown(a.Get()));
    EXPECT_TRUE(parent->MoveChildUp(c.Get()));
    EXPECT_EQ(parent->GetChildAt(0), b.Get());
    EXPECT_EQ(parent->GetChildAt(1), c.Get());
    EXPECT_EQ(parent->GetChildAt(2), a.Get());
    EXPECT_EQ(parent->GetChildAt(3), nullptr);
    // A new order alone does not count as a change, so it is up to the caller to mark the parent.
    EXPECT_FALSE(parent->IsModified());
}

TEST(NodeTreeTest, NamesCompareExactlyButAreFoundIgnoringCase)
{
    const CRefPtr<CMeasurementNode> parent = Group(u"p"), pump = Group(u"pump");
    ASSERT_TRUE(parent->AddChild(pump.Get()));

    pump->SetName(u"pump");
    EXPECT_FALSE(pump->GetModifiedFlag());
    // A change of case alone is a change of name, although the lookup below ignores case.
    pump->SetName(u"Pump");
    EXPECT_TRUE(pump->GetModifiedFlag());
    EXPECT_EQ(parent->FindChildByName(u"PUMP"), pump.Get());
    EXPECT_EQ(parent->FindChildByName(u"fan"), nullptr);
}

// Travels through ForEach's void pointer to Record. A null stopAt matches no visited node, so the
// walk then runs to its end.
struct SRecorder
{
    std::vector<CMeasurementNode*> visited;
    CMeasurementNode* stopAt = nullptr;
};

int Record(CMeasurementNode* node, void* user)
{
    auto* recorder = static_cast<SRecorder*>(user);
    // Recorded before the answer is given, so the node that stops a walk is itself in the list.
    recorder->visited.push_back(node);
    return node == recorder->stopAt ? 0 : 1;
}

TEST(NodeTreeTest, WalkStopsOnlyTheListInWhichTheVisitorGaveZero)
{
    // root: a (a1, a2, a3), b, c
    const CRefPtr<CMeasurementNode> root = Group(u"r"), a = Group(u"a"), b = Group(u"b"), c = Group(u"c");
    const CRefPtr<CMeasurementNode> a1 = Group(u"a1"), a2 = Group(u"a2"), a3 = Group(u"a3");
    for (const auto& n : {a, b, c})
        ASSERT_TRUE(root->AddChild(n.Get()));
    for (const auto& n : {a1, a2, a3})
        ASSERT_TRUE(a->AddChild(n.Get()));

    SRecorder deep;
    // Zero at a2 skips a3 only. The list of root goes on with b and c, and the outer ForEach still
    // returns true.
    deep.stopAt = a2.Get();
    EXPECT_TRUE(root->ForEach(&Record, &deep));
    EXPECT_EQ(deep.visited, (std::vector<CMeasurementNode*>{a.Get(), a1.Get(), a2.Get(), b.Get(), c.Get()}));

    SRecorder top;
    top.stopAt = b.Get();
    // Zero at b ends the root's own list, so c is missed and the result is false. The children of
    // a appear because a node's children are walked before its next sibling.
    EXPECT_FALSE(root->ForEach(&Record, &top));
    EXPECT_EQ(top.visited, (std::vector<CMeasurementNode*>{a.Get(), a1.Get(), a2.Get(), a3.Get(), b.Get()}));
}

TEST(NodeTreeTest, ModifiedChildMarksItsParentForGood)
{
    const CRefPtr<CMeasurementNode> parent = Group(u"p"), child = Group(u"c");
    ASSERT_TRUE(parent->AddChild(child.Get()));
    parent->SetModifiedFlag(false);
    EXPECT_FALSE(parent->IsModified());

    child->SetName(u"renamed");
    EXPECT_TRUE(parent->IsModified());
    // The change has already reached the parent's own flag, so clearing the child does not undo
    // it. The parent has to be cleared separately.
    child->SetModifiedFlag(false);
    EXPECT_TRUE(parent->IsModified());
    EXPECT_TRUE(parent->GetModifiedFlag());
}

TEST(NodeTreeTest, CloneCopiesStructureAndSettingsButNoSlotsOrData)
{
    const CRefPtr<CMeasurementNode> machine = Group(u"Press", GROUP_MACHINE);
    machine->SetDescription(u"Hall 2");
    machine->SetStorageSlot(4);
    const CRefPtr<CVibrationMeasurementNode> vib = new CVibrationMeasurementNode();
    vib->SetName(u"Bearing");
    vib->SetStorageSlot(12);
    // Unit, warning level, type and direction are set away from their defaults, so a setting that
    // Clone forgot would show up as a default in the copy.
    vib->SetUnit(0x3303);
    vib->SetWarning(1.5);
    vib->SetMeasurementType(MEASUREMENT_BEARING_CONDITION);
    vib->SetDirection(DIRECTION_AXIAL);
    for (int i = 0; i < 500; ++i)
        ASSERT_TRUE(vib->AddPoint(std::make_unique<CVibDataPoint>(COleDateTime(40000.0 + i), 1.0, 2.0, 3.0)));
    ASSERT_TRUE(machine->AddChild(vib.Get()));

    const CRefPtr<CMeasurementNode> clone = machine->Clone();
    // The clone arrives with exactly one reference, the one held here. A second would keep it
    // alive for good.
    EXPECT_EQ(clone->GetRefCount(), 1);
    auto* group = dynamic_cast<CMeasurementGroupNode*>(clone.Get());
    ASSERT_TRUE(group);
    EXPECT_EQ(group->GetGroupType(), GROUP_MACHINE);
    EXPECT_EQ(group->GetName(), CString(u"Press"));
    EXPECT_EQ(group->GetDescription(), CString(u"Hall 2"));
    // Slots are used to look nodes up, so the clone gets the -1 of a new node instead of competing
    // with the original for slot 4.
    EXPECT_EQ(group->GetStorageSlot(), -1);
    EXPECT_TRUE(group->GetModifiedFlag());
    EXPECT_EQ(group->GetParent(), nullptr);

    auto* copy = dynamic_cast<CVibrationMeasurementNode*>(group->GetChildAt(0));
    ASSERT_TRUE(copy);
    EXPECT_NE(copy, vib.Get());
    EXPECT_EQ(copy->GetParent(), group);
    EXPECT_EQ(copy->GetStorageSlot(), -1);
    // None of the 500 points are copied: a clone is a fresh measurement with the same settings.
    EXPECT_EQ(copy->GetSize(), 0);
    EXPECT_EQ(copy->GetUnit(), 0x3303);
    EXPECT_EQ(copy->GetWarning(), 1.5);
    EXPECT_EQ(copy->GetWorn(), 5.0);
    EXPECT_TRUE(copy->IsBearingCondition());
    EXPECT_EQ(copy->GetDirection(), DIRECTION_AXIAL);

    const CRefPtr<CMeasurementNode> old = new CMachineNode();
    const CRefPtr<CMeasurementNode> oldClone = old->Clone();
    // The clone must have the derived class. A plain group node would make this cast null.
    EXPECT_TRUE(dynamic_cast<CMachineNode*>(oldClone.Get()));
    EXPECT_EQ(oldClone->GetNodeType(), NODE_MACHINE);
}

TEST(NodeTreeTest, GroupTypeChangeMarksModifiedOnlyWhenTheKindChanges)
{
    CMeasurementGroupNode group(GROUP_MEASUREMENT_GROUP);
    group.SetModifiedFlag(false);
    group.SetGroupType(GROUP_MEASUREMENT_GROUP);
    EXPECT_FALSE(group.GetModifiedFlag());

    group.SetGroupType(GROUP_MACHINE);
    EXPECT_TRUE(group.GetModifiedFlag());
    EXPECT_EQ(group.GetGroupType(), GROUP_MACHINE);
    // The image follows the current kind, so changing the kind is enough to change it.
    EXPECT_EQ(group.GetImage(), 2);
}

TEST(NodeTreeTest, NodePathJoinsNamesFromTheRootDown)
{
    const CRefPtr<CMeasurementNode> pump = Group(u"Pump 1"), motor = Group(u"Motor DE"),
                                    point = Group(u"Speed");
    ASSERT_TRUE(pump->AddChild(motor.Get()));
    ASSERT_TRUE(motor->AddChild(point.Get()));
    EXPECT_EQ(GetNodePath(pump.Get()), CString(u"Pump 1"));
    // Parent links lead from the node up to the root, so the names are met in the reverse of the
    // order shown here.
    EXPECT_EQ(GetNodePath(point.Get()), CString(u"Pump 1\\Motor DE\\Speed"));
    EXPECT_EQ(GetNodePath(nullptr), CString());

    // A root without a name still leaves its separator, so the depth stays readable.
    const CRefPtr<CMeasurementNode> unnamed = Group(u"");
    // pump is no longer a root, which lengthens the path of motor below it as well.
    ASSERT_TRUE(unnamed->AddChild(pump.Get()));
    EXPECT_EQ(GetNodePath(motor.Get()), CString(u"\\Pump 1\\Motor DE"));
}

} // namespace

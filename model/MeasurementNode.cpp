/*
 * Keeps the measurement tree: nodes hold their children by counted references and point back to
 * their parent. Serialize starts SerializeRecord at depth 0, which handles a node's own fields and
 * then its children, one level deeper each time; group and balance nodes call it first and add
 * their own data after it. On reading, the stored type selects the class through CreateNodeOfType.
 * Changes raise a modified flag, which IsModified also looks for in the children and a completed
 * record clears.
 */
#include "model/MeasurementNode.h"

#include "core/stdex/xml/Serialize.h"
#include "model/ArchiveFormat.h"
#include "model/BalanceMeasurementNode.h"
#include "model/MachineNode.h"
#include "model/MeasurementGroupNode.h"
#include "model/MeasurementPointNode.h"
#include "model/TemperatureMeasurementNode.h"
#include "model/VibrationMeasurementNode.h"
#include "platform/base/Archive.h"

#include <utility>

CMeasurementNode::CMeasurementNode()
    : CMeasurementNode(NODE_GROUP)
{
}

CMeasurementNode::CMeasurementNode(int32_t nodeType)
    : m_nodeType(nodeType)
{
}

CMeasurementNode::~CMeasurementNode() = default;

CMeasurementNode* CMeasurementNode::Clone() const
{
    // CMachineNode has no Clone of its own, so the factory is needed here to keep the copy's
    // class.
    CMeasurementNode* clone = (m_nodeType == NODE_MACHINE || m_nodeType == NODE_MEASUREMENT_POINT)
                                  ? CreateNodeOfType(m_nodeType)
                                  : new CMeasurementNode(m_nodeType);
    CloneBaseInto(*clone);
    return clone;
}

void CMeasurementNode::CloneBaseInto(CMeasurementNode& clone) const
{
    clone.m_name = m_name;
    clone.m_description = m_description;
    for (const CRefPtr<CMeasurementNode>& child : m_children)
    {
        if (!child)
            continue;
        // Clone is virtual and recursive, so the whole subtree is copied, each node by its own
        // class.
        const CRefPtr<CMeasurementNode> copy = child->Clone();
        // A new node refuses no new child.
        static_cast<void>(clone.AddChild(copy.Get()));
    }
    clone.SetModifiedFlag(true);
}

CString CMeasurementNode::GetDisplayName() const
{
    return m_name;
}

bool CMeasurementNode::IsModified()
{
    if (GetModifiedFlag())
        return true;
    for (const CRefPtr<CMeasurementNode>& child : m_children)
    {
        if (child && child->IsModified())
        {
            // Remembers the child's change here, so later calls answer without a walk until a
            // completed record clears the flag.
            SetModifiedFlag(true);
            return true;
        }
    }
    return false;
}

bool CMeasurementNode::Serialize(CArchive& ar)
{
    return SerializeRecord(ar, 0);
}

int CMeasurementNode::SerializeXml(stdex::xml::CSerialize* cursor)
{
    if (cursor == nullptr || cursor->GetCurrent() == nullptr)
        return 0;
    // The class fixes the node type: a stored "type" is read past, never applied.
    auto type = static_cast<unsigned>(m_nodeType);
    cursor->SerializeUInt(u"type", type);
    auto slot = static_cast<unsigned>(m_storageSlot);
    // A value that could not be read leaves the member as it was.
    if (cursor->SerializeUInt(u"instrumentchannel", slot) != 0)
        m_storageSlot = static_cast<int32_t>(slot);
    auto offset = static_cast<uint64_t>(m_offset);
    if (cursor->SerializeId(u"offset", offset) != 0)
        m_offset = static_cast<int64_t>(offset);
    return 1;
}

bool CMeasurementNode::SerializeRecord(CArchive& ar, int depth)
{
    if (ar.IsStoring())
    {
        WriteArchiveString(ar, m_name);
        WriteArchiveString(ar, m_description);
        ar << m_storageSlot;
        ar << static_cast<int32_t>(m_children.size());
        for (const CRefPtr<CMeasurementNode>& child : m_children)
        {
            // The type goes ahead of the child's record because the reader must create the right
            // class before it can read the rest.
            ar << child->GetNodeType();
            if (!child->SerializeRecord(ar, depth + 1))
                return false;
        }
        // Cleared only after the children succeed: if one fails, this node and its ancestors keep
        // their flags, though children already written have lost theirs.
        SetModifiedFlag(false);
        return true;
    }

    int32_t childCount = 0;
    if (!ReadArchiveString(ar, m_name) || !ReadArchiveString(ar, m_description))
        return false;
    ar >> m_storageSlot;
    if (!ReadArchiveCount(ar, childCount) || !ReadChildren(ar, depth, childCount))
        return false;
    SetModifiedFlag(false);
    return true;
}

bool CMeasurementNode::ReadChildren(CArchive& ar, int depth, int32_t count)
{
    // Limits the recursion a damaged file can cause. With a limit of 3, depths 0 to 2 are allowed,
    // and a node at depth 2 that claims children fails because 2 + 1 reaches the limit.
    if (count > 0 && depth + 1 >= kMaxNodeDepth)
        return false;
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t nodeType = -1;
        ar >> nodeType;
        const CRefPtr<CMeasurementNode> child = CreateNodeOfType(nodeType);
        // An unknown type ends the read, since a record has no stored length by which it could be
        // skipped. A child that fails is not attached; siblings read before it stay.
        if (!child || !child->SerializeRecord(ar, depth + 1))
            return false;
        // Linked directly instead of through AddChild: the child is new, so the duplicate and
        // cycle checks have nothing to find, and loading is no modification.
        child->m_parent = this;
        m_children.push_back(child);
    }
    return true;
}

bool CMeasurementNode::MoveChildDown(CMeasurementNode* child)
{
    const int index = IndexOf(child);
    if (index < 0 || index + 1 >= GetChildCount())
        return false;
    std::swap(m_children[index], m_children[index + 1]);
    return true;
}

bool CMeasurementNode::MoveChildUp(CMeasurementNode* child)
{
    const int index = IndexOf(child);
    if (index <= 0)
        return false;
    std::swap(m_children[index], m_children[index - 1]);
    return true;
}

bool CMeasurementNode::ForEach(NodeVisitor visitor, void* user)
{
    // A copy of the list, so a visitor that edits the tree cannot pull a child away beneath the walk.
    const std::vector<CRefPtr<CMeasurementNode>> children = m_children;
    for (const CRefPtr<CMeasurementNode>& child : children)
    {
        if (!child)
            continue;
        // A node is visited before its children. Its own list is copied only afterwards, so
        // children the visitor adds to it are walked too.
        if (visitor(child.Get(), user) == 0)
            return false;
        child->ForEach(visitor, user);
    }
    return true;
}

void CMeasurementNode::SetName(const CString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    SetModifiedFlag(true);
}

void CMeasurementNode::SetDescription(const CString& description)
{
    if (description == m_description)
        return;
    m_description = description;
    SetModifiedFlag(true);
}

void CMeasurementNode::SetStorageSlot(int32_t slot)
{
    if (slot == m_storageSlot)
        return;
    m_storageSlot = slot;
    SetModifiedFlag(true);
}

CString CMeasurementNode::GetSlotText() const
{
    int slot = m_storageSlot;
    // Slots above 999 show 1000 less: 1005 gives "5", while 999 stays "999". 1000 becomes 0 and,
    // like other values below 1, gives an empty text.
    if (slot > 999)
        slot -= 1000;
    CString text;
    if (slot > 0)
        text.Format(u"%d", slot);
    return text;
}

CMeasurementNode* CMeasurementNode::GetChildAt(int index) const
{
    if (index < 0 || index >= GetChildCount())
        return nullptr;
    return m_children[static_cast<size_t>(index)].Get();
}

bool CMeasurementNode::HasChild(const CMeasurementNode* node) const
{
    return IndexOf(node) >= 0;
}

bool CMeasurementNode::IsSelfOrAncestorOf(const CMeasurementNode* node) const
{
    // Climbs from the node to its root, so the cost is the depth and not the size of the tree. A
    // null node gives false.
    for (const CMeasurementNode* n = node; n; n = n->m_parent)
    {
        if (n == this)
            return true;
    }
    return false;
}

bool CMeasurementNode::AddChild(CMeasurementNode* node)
{
    // The node itself or one of its ancestors below it would make a cycle that no walk leaves.
    if (!node || HasChild(node) || node->IsSelfOrAncestorOf(this))
        return false;
    m_children.emplace_back(node);
    node->m_parent = this;
    SetModifiedFlag(true);
    return true;
}

bool CMeasurementNode::RemoveChild(CMeasurementNode* node)
{
    const int index = IndexOf(node);
    if (index < 0)
        return false;
    // The list's reference passes to the caller, who releases it.
    node->AddRef();
    // Without the reference taken above, this could release the last one, and the next line would
    // write to a deleted node.
    m_children.erase(m_children.begin() + index);
    node->m_parent = nullptr;
    SetModifiedFlag(true);
    return true;
}

bool CMeasurementNode::RemoveChildAt(int index)
{
    if (index < 0 || index >= GetChildCount())
        return false;
    m_children.erase(m_children.begin() + index);
    return true;
}

// Looks at direct children only and ignores case; of several matches the first in list order wins.
CMeasurementNode* CMeasurementNode::FindChildByName(const CString& name) const
{
    for (const CRefPtr<CMeasurementNode>& child : m_children)
    {
        if (child && child->m_name.CompareNoCase(name) == 0)
            return child.Get();
    }
    return nullptr;
}

int CMeasurementNode::IndexOf(const CMeasurementNode* node) const
{
    if (!node)
        return -1;
    for (size_t i = 0; i < m_children.size(); ++i)
    {
        if (m_children[i].Get() == node)
            return static_cast<int>(i);
    }
    return -1;
}

// Maps a stored type to a new node for both reading and cloning; unknown types give null. A new
// type needs a case here, or trees that contain it cannot be read back. A group starts with the
// default kind until its record is read.
CMeasurementNode* CreateNodeOfType(int32_t nodeType)
{
    switch (nodeType)
    {
    case NODE_GROUP:
        return new CMeasurementGroupNode();
    case NODE_MACHINE:
        return new CMachineNode();
    case NODE_MEASUREMENT_POINT:
        return new CMeasurementPointNode();
    case NODE_TEMPERATURE:
        return new CTemperatureMeasurementNode();
    case NODE_VIBRATION:
        return new CVibrationMeasurementNode();
    case NODE_BALANCE:
        return new CBalanceMeasurementNode();
    default:
        return nullptr;
    }
}

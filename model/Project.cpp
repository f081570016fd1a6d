/*
 * Holds the root nodes of a project, loads and saves them, and mirrors them into a tree view.
 * Searches and bulk changes run as callbacks through ForEach, whose return codes decide whether
 * the walk goes on, removes the node or stops. Loading creates each root from its stored type
 * number and then sorts the data sets; saving commits a complete file or puts the modified flags
 * back. Methods that take the project's lock also call one another, so the same thread must be
 * able to take it again. The template project builds on this with a file in the application data
 * folder and its own way of filling the tree.
 */
#include "model/Project.h"

#include "core/lib/utils/Directory.h"
#include "core/lib/utils/FileTools.h"
#include "model/ArchiveFormat.h"
#include "model/BalanceMeasurementNode.h"
#include "model/MeasurementGroupNode.h"
#include "model/TemperatureMeasurementNode.h"
#include "model/VibrationMeasurementNode.h"
#include "platform/base/Archive.h"
#include "platform/base/Exception.h"
#include "platform/base/File.h"
#include "platform/base/Folders.h"
#include "platform/base/Prompt.h"
#include "platform/base/SafeFileWriter.h"

namespace
{

constexpr int kRemove = 10;
constexpr int kStop = -1;

// The modified flags that a write clears as it goes, so a failed save can put them back.
class CModifiedFlags
{
public:
    // Has to be built before the write starts, because it records the flags as they are at that
    // moment. The project is held by reference and must outlive this object.
    explicit CModifiedFlags(CProject& project)
        : m_project(project)
        , m_projectFlag(project.GetModifiedFlag())
    {
        project.ForEach(&Collect, this, true);
    }

    void Restore()
    {
        m_project.SetModifiedFlag(m_projectFlag);
        for (const SNodeFlags& entry : m_nodes)
        {
            entry.node->SetModifiedFlag(entry.node_flag);
            SetDataFlag(*entry.node, entry.data_flag);
        }
    }

private:
    struct SNodeFlags
    {
        // A counted reference, so the node is still there when Restore runs.
        CRefPtr<CMeasurementNode> node;
        bool node_flag = false;
        bool data_flag = false;
    };

    static int Collect(CMeasurementNode* node, void* user)
    {
        static_cast<CModifiedFlags*>(user)->m_nodes.push_back(
            {node, node->GetModifiedFlag(), DataFlag(*node)});
        return 1;
    }

    // Only the three node types with data sets have this second flag; for other nodes it reads as
    // false and SetDataFlag does nothing.
    static bool DataFlag(CMeasurementNode& node)
    {
        if (auto* v = dynamic_cast<CVibrationMeasurementNode*>(&node))
            return v->IsDataModified();
        if (auto* t = dynamic_cast<CTemperatureMeasurementNode*>(&node))
            return t->IsDataModified();
        if (auto* b = dynamic_cast<CBalanceMeasurementNode*>(&node))
            return b->IsDataModified();
        return false;
    }

    static void SetDataFlag(CMeasurementNode& node, bool flag)
    {
        if (auto* v = dynamic_cast<CVibrationMeasurementNode*>(&node))
            v->SetDataModified(flag);
        else if (auto* t = dynamic_cast<CTemperatureMeasurementNode*>(&node))
            t->SetDataModified(flag);
        else if (auto* b = dynamic_cast<CBalanceMeasurementNode*>(&node))
            b->SetDataModified(flag);
    }

    CProject& m_project;
    bool m_projectFlag;
    std::vector<SNodeFlags> m_nodes;
};

struct SFindNode
{
    const CMeasurementNode* wanted = nullptr;
    bool found = false;
};

// Compares addresses and never reads through the wanted pointer, so Contains can be asked about a
// pointer whose node may be gone. The walk ends at the first match.
int FindNodeCallback(CMeasurementNode* node, void* user)
{
    auto* find = static_cast<SFindNode*>(user);
    if (node != find->wanted)
        return 1;
    find->found = true;
    return kStop;
}

// Without FILL_ADMIT_TEMPLATES a template group is left out, and with it everything below it,
// since the fill does not descend into a skipped node.
bool AdmittedByFill(const CMeasurementNode* node, UINT flags)
{
    return (flags & FILL_ADMIT_TEMPLATES) != 0 || !dynamic_cast<const CTemplateGroupNode*>(node);
}

// Balance nodes do not count here, so InsertChildItems descends into them whatever the flags are.
bool IsMeasurement(const CMeasurementNode* node)
{
    return node->GetNodeType() == NODE_TEMPERATURE || node->GetNodeType() == NODE_VIBRATION;
}

} // namespace

// Groups have no case and give -1, because InsertNodeItem asks a group node for its own image.
int GetNodeImage(int nodeType)
{
    switch (nodeType)
    {
    case NODE_MACHINE:
        return 2;
    case NODE_MEASUREMENT_POINT:
        return 5;
    case NODE_TEMPERATURE:
        return 3;
    case NODE_VIBRATION:
        return 11;
    case NODE_BALANCE:
        return 13;
    case NODE_TEMPLATES:
        return 14;
    default:
        return -1;
    }
}

int GetNodeItemKind(int nodeType)
{
    switch (nodeType)
    {
    case NODE_GROUP:
        return ITEM_GROUP;
    case NODE_MACHINE:
        return ITEM_MACHINE;
    case NODE_MEASUREMENT_POINT:
        return ITEM_MEASUREMENT_POINT;
    case NODE_TEMPERATURE:
        return ITEM_TEMPERATURE;
    case NODE_VIBRATION:
        return ITEM_VIBRATION;
    case NODE_BALANCE:
        return ITEM_BALANCE;
    case NODE_TEMPLATES:
        return ITEM_TEMPLATES;
    default:
        return ITEM_NONE;
    }
}

// Goes on after a match, so with several such groups the last one in walk order is returned.
int FindBalancingGroupCallback(CMeasurementNode* node, void* user)
{
    auto* group = dynamic_cast<CMeasurementGroupNode*>(node);
    if (group && group->GetGroupType() == GROUP_BALANCING_REPORTS)
        *static_cast<CMeasurementGroupNode**>(user) = group;
    return 1;
}

// Does not stop at a match: if two nodes have slot 5, the later one in walk order wins. Nodes
// start with slot -1, so looking for -1 matches those whose slot was never set.
int MatchChannelCallback(CMeasurementNode* node, void* user)
{
    auto* match = static_cast<SMatchChannel*>(user);
    if (node->GetStorageSlot() == match->wanted)
        match->found = node;
    return 1;
}

// The comparison is between void pointers, so the caller must pass the node as a CMeasurementNode
// pointer; a pointer to another base could differ in address.
int RemoveNodeCallback(CMeasurementNode* node, void* user)
{
    return node == user ? kRemove : 1;
}

int RemoveRootCallback(CMeasurementNode* node, void* user)
{
    if (node != user)
        return 1;
    // Cleared before the project gives up its reference, as the node may live on through
    // references held elsewhere.
    node->SetParent(nullptr);
    return kRemove;
}

int CountNodesCallback(CMeasurementNode*, void* user)
{
    ++*static_cast<int*>(user);
    return 1;
}

int SortDataSetCallback(CMeasurementNode* node, void*)
{
    if (auto* v = dynamic_cast<CVibrationMeasurementNode*>(node))
        v->Sort();
    else if (auto* t = dynamic_cast<CTemperatureMeasurementNode*>(node))
        t->Sort();
    else if (auto* b = dynamic_cast<CBalanceMeasurementNode*>(node))
        b->Sort();
    return 1;
}

CProject::CProject()
    : m_name(u"Measurement project")
{
}

CProject::~CProject() = default;

CMeasurementNode* CProject::GetRootAt(int index) const
{
    if (index < 0 || index >= GetRootCount())
        return nullptr;
    // The pointer is borrowed; a caller that keeps it beyond the root's time in the project needs
    // its own reference.
    return m_roots[static_cast<size_t>(index)].Get();
}

bool CProject::IsModified()
{
    if (GetModifiedFlag())
        return true;
    for (const CRefPtr<CMeasurementNode>& root : m_roots)
    {
        if (root && root->IsModified())
            return true;
    }
    return false;
}

// Visits a node before its children. Returns false only when a visitor stopped the walk; true does
// not tell whether anything matched or was removed. It takes no lock itself, so callers such as
// RemoveNode hold it around the call.
bool CProject::ForEach(NodeVisitor visitor, void* user, bool recurse)
{
    for (size_t i = 0; i < m_roots.size(); ++i)
    {
        // This extra reference keeps the root alive through the visitor and the erase below, even
        // if the project held the last one.
        const CRefPtr<CMeasurementNode> root = m_roots[i];
        const int result = visitor(root.Get(), user);
        if (result == kRemove)
        {
            // The walk ends here, because after the erase index i already belongs to the next
            // root.
            m_roots.erase(m_roots.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
        if (result == kStop)
            return false;
        if (recurse && root->GetChildCount() > 0 && !WalkChildren(root.Get(), visitor, user, recurse))
            return false;
    }
    return true;
}

bool CProject::WalkChildren(CMeasurementNode* node, NodeVisitor visitor, void* user, bool recurse)
{
    for (int i = 0; i < node->GetChildCount(); ++i)
    {
        CMeasurementNode* child = node->GetChildAt(i);
        if (!child)
            continue;
        const int result = visitor(child, user);
        if (result == kRemove)
        {
            // The child may be destroyed by this call and is not touched again. Only this level
            // ends: with children A, B and C, removing A skips B and C, but the walk goes on with
            // the parent's next sibling.
            node->RemoveChildAt(i);
            return true;
        }
        if (result == kStop)
            return false;
        if (recurse && !WalkChildren(child, visitor, user, recurse))
            return false;
    }
    return true;
}

bool CProject::Contains(CMeasurementNode* node)
{
    SFindNode find{node, false};
    ForEach(&FindNodeCallback, &find, true);
    return find.found;
}

CMeasurementNode* CProject::FindNodeByChannel(int32_t slot)
{
    SMatchChannel match{slot, nullptr};
    ForEach(&MatchChannelCallback, &match, true);
    return match.found;
}

CMeasurementGroupNode* CProject::GetBalancingReportsGroup()
{
    CMeasurementGroupNode* group = nullptr;
    ForEach(&FindBalancingGroupCallback, &group, true);
    return group;
}

bool CProject::EnsureBalancingReportsGroup()
{
    CSingleLock lock(this, true);
    if (GetBalancingReportsGroup())
        return true;
    const CRefPtr<CMeasurementGroupNode> group = new CMeasurementGroupNode(GROUP_BALANCING_REPORTS);
    group->SetName(u"Balancing reports");
    m_roots.emplace_back(group.Get());
    return true;
}

void CProject::SortAllDataSets()
{
    CSingleLock lock(this, true);
    ForEach(&SortDataSetCallback, nullptr, true);
}

bool CProject::RemoveNode(CMeasurementNode* node)
{
    CSingleLock lock(this, true);
    // The Contains test is needed because ForEach also returns true when no node matched.
    // Afterwards the pointer is valid only if someone else still holds a reference.
    if (!node || !Contains(node))
        return false;
    if (!ForEach(&RemoveNodeCallback, node, true))
        return false;
    SetModifiedFlag(true);
    return true;
}

bool CProject::AddRootNode(CMeasurementNode* node, bool mirror)
{
    CSingleLock lock(this, true);
    if (!node)
        return false;
    // The node joins the model first and the tree second, so a failed insertion has to be undone.
    // If the project's reference is the only one, pop_back below destroys the node, and a caller
    // that needs it after a false result must hold its own.
    m_roots.emplace_back(node);
    if (mirror && m_tree)
    {
        const api::HNodeTreeItem item = InsertNodeItem(*m_tree, m_rootItem, node);
        const bool inserted =
            item && (node->GetChildCount() == 0 || InsertChildItems(*m_tree, item, node, 0));
        if (!inserted)
        {
            // Nothing stays behind: neither an item nor a node that the tree does not show.
            if (item)
                m_tree->DeleteItem(item);
            m_roots.pop_back();
            return false;
        }
        m_tree->Expand(m_rootItem);
        m_tree->RedrawAll();
    }
    SetModifiedFlag(true);
    return true;
}

bool CProject::AddNode(CMeasurementNode* node, CMeasurementNode* parent)
{
    CSingleLock lock(this, true);
    if (!parent)
        return AddRootNode(node, true);
    // Nothing has reached the tree yet, so a parent that refuses the node leaves the view
    // unchanged.
    if (!parent->AddChild(node))
        return false;
    if (!m_tree)
        return true;
    // Found through the node pointer attached to each item. A parent that has no item in the tree
    // gets its new child shown under the project item instead.
    api::HNodeTreeItem parentItem = m_tree->FindItemByData(m_tree->GetRootItem(), parent);
    if (!parentItem)
        parentItem = m_rootItem;
    const api::HNodeTreeItem item = InsertNodeItem(*m_tree, parentItem, node);
    // Unlike AddRootNode, a failed insertion is not undone: once the parent has taken the node,
    // the result is true.
    if (item && node->GetChildCount() > 0)
        InsertChildItems(*m_tree, item, node, 0);
    m_tree->Expand(parentItem);
    m_tree->RedrawAll();
    return true;
}

bool CProject::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        WriteArchiveString(ar, m_name);
        ar << static_cast<int32_t>(m_roots.size());
        for (const CRefPtr<CMeasurementNode>& root : m_roots)
        {
            // The type goes before the record because the reader must create the right class
            // before it can read the fields.
            ar << root->GetNodeType();
            if (!root->Serialize(ar))
                return false;
        }
        // Cleared before the bytes are committed to the target file; Save puts it back if a later
        // step fails.
        SetModifiedFlag(false);
        return true;
    }

    int32_t rootCount = 0;
    // Roots are added to those already held, not put in their place, so the project should be
    // empty before a read. After a failure the roots read so far remain.
    if (!ReadArchiveString(ar, m_name) || !ReadArchiveCount(ar, rootCount))
        return false;
    for (int32_t i = 0; i < rootCount; ++i)
    {
        int32_t nodeType = -1;
        ar >> nodeType;
        // An unknown root type carries nothing that this program could read; the next int32 is the next type.
        const CRefPtr<CMeasurementNode> root = CreateNodeOfType(nodeType);
        if (!root)
            continue;
        if (!root->Serialize(ar))
            return false;
        m_roots.push_back(root);
    }
    SortAllDataSets();
    // Must follow the reading of the roots; run earlier, it would add a group of its own beside
    // the one in the file.
    EnsureBalancingReportsGroup();
    SetModifiedFlag(false);
    return true;
}

bool CProject::Read(CFile& file)
{
    CSingleLock lock(this, true);
    CArchive ar(file, CArchive::load, 4096);
    return Serialize(ar);
}

bool CProject::Load(const CString& path)
{
    CSingleLock lock(this, true);
    // Archive errors arrive as exceptions and become the same false as a file that cannot be
    // opened. The stored path changes only after a complete read.
    try
    {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary) || !Read(file))
            return false;
        m_filePath = path;
        return true;
    }
    catch (...)
    {
        return false;
    }
}

bool CProject::Write(CFile& file)
{
    CArchive ar(file, CArchive::store, 4096);
    if (!Serialize(ar))
    {
        // Ends the archive without treating the partial output as complete; the false result then
        // keeps Save from committing.
        ar.Abort();
        return false;
    }
    // Closing flushes what is still buffered, so it must happen before Save commits the file.
    ar.Close();
    return true;
}

bool CProject::Save(const CString& path)
{
    CSingleLock lock(this, true);
    // Taken under the lock and before the first byte is written, so it matches the state that a
    // failed save has to return to.
    CModifiedFlags flags(*this);
    try
    {
        platform::CSafeFileWriter writer;
        // The order matters: Commit is reached only when the whole project was written, and the
        // path is taken over only after the commit.
        if (writer.Open(path) && Write(writer.GetFile()) && writer.Commit())
        {
            m_filePath = path;
            return true;
        }
    }
    catch (...)
    {
    }
    // Reached both by a step that returned false and by an exception, so the changes still count
    // as unsaved after either.
    flags.Restore();
    return false;
}

void CProject::DetachTree()
{
    // The items go while the pointer is still set, which also releases the references they hold on
    // nodes.
    if (m_tree)
        m_tree->DeleteAllItems();
    m_tree = nullptr;
    m_rootItem = nullptr;
}

bool CProject::FillTree(api::INodeTree& tree, UINT flags)
{
    if (!tree.HasWindow())
        return false;
    tree.DeleteAllItems();
    const api::HNodeTreeItem projectItem = tree.InsertItem(m_name, 0, 0, nullptr);
    if (!projectItem)
        return false;
    tree.OnItemInserted(projectItem);
    // A tree other than the project's own can be filled too. Its handle must not replace
    // m_rootItem, under which AddRootNode inserts later.
    if (&tree == m_tree)
        m_rootItem = projectItem;
    for (const CRefPtr<CMeasurementNode>& root : m_roots)
    {
        if (!AdmittedByFill(root.Get(), flags))
            continue;
        const api::HNodeTreeItem item = InsertNodeItem(tree, projectItem, root.Get());
        if (item)
            InsertChildItems(tree, item, root.Get(), flags);
    }
    tree.Expand(projectItem);
    return true;
}

api::HNodeTreeItem CProject::InsertNodeItem(api::INodeTree& tree, api::HNodeTreeItem parent,
                                            CMeasurementNode* node)
{
    const int nodeType = node->GetNodeType();
    const auto* group = dynamic_cast<const CMeasurementGroupNode*>(node);
    const int image = group ? group->GetImage() : GetNodeImage(nodeType);
    const api::HNodeTreeItem item = tree.InsertItem(node->GetDisplayName(), image, image, parent);
    if (!item)
        return nullptr;
    tree.OnItemInserted(item);
    // FindItemByData depends on this link when AddNode looks for the parent's item.
    tree.AttachItemData(item, GetNodeItemKind(nodeType), node);
    // Runs after the insertion, so the parent item has a child to show when it opens. Other node
    // types leave the parent as it is.
    if (nodeType == NODE_GROUP)
        tree.Expand(parent);
    return item;
}

bool CProject::InsertChildItems(api::INodeTree& tree, api::HNodeTreeItem item, CMeasurementNode* node,
                                UINT flags)
{
    for (int i = 0; i < node->GetChildCount(); ++i)
    {
        CMeasurementNode* child = node->GetChildAt(i);
        if (!child || !AdmittedByFill(child, flags))
            continue;
        const api::HNodeTreeItem childItem = InsertNodeItem(tree, item, child);
        // Items inserted so far stay in the tree; AddRootNode clears them by deleting the item at
        // the top.
        if (!childItem)
            return false;
        // With flags of 0 the whole subtree is shown. With any flag set, temperature and vibration
        // nodes still get an item but their children do not.
        const bool descend = child->GetChildCount() > 0 && (flags == 0 || !IsMeasurement(child));
        if (descend && !InsertChildItems(tree, childItem, child, flags))
            return false;
    }
    return true;
}

CString GetApplicationDataPath(const CString& fileName)
{
    const lib::utils::CDirectory directory;
    CString folder = directory.GetLocalAppDataFolder();
    if (folder.IsEmpty())
        folder = directory.GetProgramFolder();
    // No separator is added here, so both folder calls have to return a path that ends in one.
    folder += u"Quorvik Ondalis";
    // Runs on each call, so loading also creates the folder when it is not there yet. An empty
    // result tells the caller that there is no usable path.
    if (!lib::utils::CFileTools().CreateDirectories(folder))
    {
        AfxMessageBox(u"Failed to create application data path", MB_OK | MB_ICONERROR);
        return CString();
    }
    return folder + u"/" + fileName;
}

bool CTemplateProject::Load(const CString& fileName)
{
    const CString path = GetApplicationDataPath(fileName);
    if (path.IsEmpty())
        return false;
    m_loadFailed = false;
    if (CProject::Load(path))
        return true;
    // What a failed read left behind is no set of templates; the file stays for the next save to decide.
    ClearRoots();
    SetModifiedFlag(false);
    // Tells an unreadable file from one that does not exist. Both return false, but only the first
    // makes Save careful about overwriting.
    m_loadFailed = platform::FileExists(path);
    return false;
}

bool CTemplateProject::Save(const CString& fileName)
{
    const CString path = GetApplicationDataPath(fileName);
    if (path.IsEmpty())
        return false;
    // After a failed read, memory holds none of the file's templates. An unchanged set is
    // therefore not written over the file, and a changed one only after a backup was made.
    if (m_loadFailed)
    {
        if (!IsModified())
            return false;
        if (!lib::utils::CFileTools().CreateBackup(path))
            return false;
    }
    if (!CProject::Save(path))
        return false;
    // The file now holds what is in memory, so later saves need no backup. A failed save leaves
    // the flag set and the next attempt backs up again.
    m_loadFailed = false;
    return true;
}

bool CTemplateProject::FillTree(api::INodeTree& tree)
{
    if (tree.IsRedrawEnabled())
        tree.EnableRedraw(false);
    // An existing templates item is reused and keeps the items already below it.
    api::HNodeTreeItem templatesItem = tree.FindRootItemOfKind(ITEM_TEMPLATES);
    if (!templatesItem)
        templatesItem = tree.InsertTemplatesRoot();
    if (!templatesItem)
    {
        // Redrawing was switched off above, so this early exit has to switch it on again.
        tree.EnableRedraw(true);
        return false;
    }
    for (int i = 0; i < GetRootCount(); ++i)
    {
        CMeasurementNode* root = GetRootAt(i);
        const api::HNodeTreeItem item = InsertNodeItem(tree, templatesItem, root);
        // Roots skip the AdmittedByFill test, so a template group at the top is shown. With flags
        // of 0, one nested below a root is left out.
        if (item)
            InsertChildItems(tree, item, root, 0);
    }
    tree.Expand(templatesItem);
    // Redrawing has to be on again before the repaint calls that follow.
    tree.EnableRedraw(true);
    tree.RedrawAll();
    tree.Invalidate();
    return true;
}

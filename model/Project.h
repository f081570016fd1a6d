#pragma once

#include "core/api/RefCounted.h"
#include "core/lib/utils/ImplRefCount.h"
#include "core/lib/utils/RefPtr.h"
#include "core/stdex/xml/Serializable.h"
#include "model/MeasurementNode.h"
#include "model/api/INodeTree.h"
#include "platform/base/CriticalSection.h"
#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <atomic>
#include <vector>

class CArchive;
class CFile;
class CMeasurementGroupNode;

// The kind stored with each tree item; it differs from the node type (temperature is node type 3 but item
// kind 4, vibration node type 4 but item kind 3).
enum TreeItemKind : int
{
    ITEM_NONE = -1,
    ITEM_MACHINE = 0,
    ITEM_GROUP = 1,
    ITEM_MEASUREMENT_POINT = 2,
    ITEM_VIBRATION = 3,
    ITEM_TEMPERATURE = 4,
    ITEM_BALANCE = 5,
    ITEM_TEMPLATES = 6,
};

// Fill flag that admits template group nodes; any other non-zero flag stops the descent below measurements.
constexpr UINT FILL_ADMIT_TEMPLATES = 0x10;

[[nodiscard]] int GetNodeImage(int nodeType);
[[nodiscard]] int GetNodeItemKind(int nodeType);

// The folder "Quorvik Ondalis" under the local application-data folder, created when missing, followed by the
// file name; empty (after telling the user) when the folder cannot be created.
[[nodiscard]] CString GetApplicationDataPath(const CString& fileName);

// Visitors of the project walk: 10 removes the visited node, -1 stops the walk, anything else goes on.
struct SMatchChannel
{
    int32_t wanted = -1;
    CMeasurementNode* found = nullptr;
};
int FindBalancingGroupCallback(CMeasurementNode* node, void* user); // user: CMeasurementGroupNode**
int MatchChannelCallback(CMeasurementNode* node, void* user);       // user: SMatchChannel*
int RemoveNodeCallback(CMeasurementNode* node, void* user);         // user: the node to remove
int RemoveRootCallback(CMeasurementNode* node, void* user);         // user: the node to remove
int CountNodesCallback(CMeasurementNode* node, void* user);         // user: int*
int SortDataSetCallback(CMeasurementNode* node, void* user);        // user: unused

// One measurement project: its root nodes, name, file path and modified flag, and the re-entrant lock that
// guards it. Reference-counted; the last release may happen on any thread, so the destructor does no tree
// work: the owner detaches the tree on the user-interface thread first. Its XML form is the empty one of the
// CSerializable base.
class CProject : public CImplRefCount<api::IRefCounted>,
                 public CCriticalSection,
                 public stdex::xml::CSerializable
{
public:
    using stdex::xml::CSerializable::Load;
    using stdex::xml::CSerializable::Save;
    using stdex::xml::CSerializable::Serialize;

    CProject();
    ~CProject() override;
    CProject(const CProject&) = delete;
    CProject& operator=(const CProject&) = delete;

    virtual bool EnsureBalancingReportsGroup();
    [[nodiscard]] virtual bool IsModified();
    // The project record; archive errors are thrown.
    virtual bool Serialize(CArchive& ar);
    virtual bool ForEach(NodeVisitor visitor, void* user, bool recurse);
    // Catches every error: false for a missing, unreadable or damaged file.
    [[nodiscard]] virtual bool Load(const CString& path);
    // Replaces the file only after a complete write: false with the old file and the modified flags as they
    // were.
    [[nodiscard]] virtual bool Save(const CString& path);
    // Reads the project from an open file, as Load does after opening it.
    [[nodiscard]] bool Read(CFile& file);

    [[nodiscard]] CString GetName() const { return m_name; }
    [[nodiscard]] CString GetFileName() const { return m_filePath; }
    void SetModifiedFlag(bool modified) { m_modified.store(modified, std::memory_order_relaxed); }
    [[nodiscard]] bool GetModifiedFlag() const { return m_modified.load(std::memory_order_relaxed); }

    [[nodiscard]] int GetRootCount() const { return static_cast<int>(m_roots.size()); }
    [[nodiscard]] CMeasurementNode* GetRootAt(int index) const;

    [[nodiscard]] CMeasurementNode* FindNodeByChannel(int32_t slot);
    [[nodiscard]] CMeasurementGroupNode* GetBalancingReportsGroup();
    void SortAllDataSets();
    [[nodiscard]] bool RemoveNode(CMeasurementNode* node);
    [[nodiscard]] bool AddRootNode(CMeasurementNode* node, bool mirror);
    [[nodiscard]] bool AddNode(CMeasurementNode* node, CMeasurementNode* parent);

    // The tree that mirrors this project; not counted. DetachTree empties it and must run on the
    // user-interface thread before the owner lets the project go.
    void AttachTree(api::INodeTree* tree) { m_tree = tree; }
    void DetachTree();
    [[nodiscard]] api::INodeTree* GetAttachedTree() const { return m_tree; }

    [[nodiscard]] bool FillTree(api::INodeTree& tree, UINT flags);
    [[nodiscard]] api::HNodeTreeItem InsertNodeItem(api::INodeTree& tree, api::HNodeTreeItem parent,
                                                    CMeasurementNode* node);
    bool InsertChildItems(api::INodeTree& tree, api::HNodeTreeItem item, CMeasurementNode* node, UINT flags);

protected:
    void ClearRoots() { m_roots.clear(); }

private:
    bool WalkChildren(CMeasurementNode* node, NodeVisitor visitor, void* user, bool recurse);
    [[nodiscard]] bool Contains(CMeasurementNode* node);
    [[nodiscard]] bool Write(CFile& file);

    std::atomic<bool> m_modified{true};
    CString m_filePath;
    CString m_name;
    api::INodeTree* m_tree = nullptr;
    api::HNodeTreeItem m_rootItem = nullptr;
    std::vector<CRefPtr<CMeasurementNode>> m_roots;
};

// The machine templates, kept in the file "templates.dat" in the application-data folder.
class CTemplateProject : public CProject
{
public:
    using CProject::Load;
    using CProject::Save;

    CTemplateProject() = default;

    // Templates have no balancing group.
    bool EnsureBalancingReportsGroup() override { return true; }
    // These take a file name in the application-data folder, not a path. A file that exists but fails to load
    // leaves the templates empty, and is not overwritten at the next save unless the templates were changed
    // since (the damaged file is kept as "<name>.bak" then).
    [[nodiscard]] bool Load(const CString& fileName) override;
    [[nodiscard]] bool Save(const CString& fileName) override;
    [[nodiscard]] bool FillTree(api::INodeTree& tree);

private:
    bool m_loadFailed = false;
};

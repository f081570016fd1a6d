#pragma once

#include "core/api/RefCounted.h"
#include "core/lib/utils/ImplRefCount.h"
#include "core/lib/utils/RefPtr.h"
#include "platform/base/String.h"

#include <atomic>
#include <cstdint>
#include <vector>

class CArchive;

namespace stdex::xml
{
class CSerialize;
}

// The node type field; 100 is the pseudo type of the "Templates" item, which no node has.
enum NodeType : int32_t
{
    NODE_GROUP = 0,
    NODE_MACHINE = 1,
    NODE_MEASUREMENT_POINT = 2,
    NODE_TEMPERATURE = 3,
    NODE_VIBRATION = 4,
    NODE_BALANCE = 5,
    NODE_TEMPLATES = 100,
};

// A level that is not set; shown as "Not set".
constexpr double LEVEL_NOT_SET = -100000.99;

class CMeasurementNode;

// The callback of the node walk (0 stops) and of the project walk (10 removes, -1 stops).
using NodeVisitor = int (*)(CMeasurementNode* node, void* user);

// A stored tree of more levels than this fails to read; real trees are a few levels deep.
constexpr int kMaxNodeDepth = 256;

// Base of every node of a measurement project. Parents, the project's roots and tree items each hold one
// counted reference; the parent link is a plain pointer and never keeps a node alive.
class CMeasurementNode : public CImplRefCount<api::IRefCounted>
{
public:
    CMeasurementNode();
    explicit CMeasurementNode(int32_t nodeType);
    ~CMeasurementNode() override;
    CMeasurementNode(const CMeasurementNode&) = delete;
    CMeasurementNode& operator=(const CMeasurementNode&) = delete;

    // A new node (count 0) with this node's structure and settings, without storage slots and data.
    [[nodiscard]] virtual CMeasurementNode* Clone() const;
    [[nodiscard]] virtual CString GetDisplayName() const;
    [[nodiscard]] virtual bool IsModified();
    // Writes or reads the node's archive record; archive errors are thrown.
    virtual bool Serialize(CArchive& ar);
    virtual bool MoveChildDown(CMeasurementNode* child);
    virtual bool MoveChildUp(CMeasurementNode* child);
    virtual bool ForEach(NodeVisitor visitor, void* user);
    // The node's XML form: its attributes on the cursor's current element, which the caller chose. Name,
    // description and children are not part of it. 1 on success, 0 without a current element.
    virtual int SerializeXml(stdex::xml::CSerialize* cursor);

    [[nodiscard]] CString GetName() const { return m_name; }
    [[nodiscard]] CString GetDescription() const { return m_description; }
    void SetName(const CString& name);
    void SetDescription(const CString& description);
    [[nodiscard]] CString GetSlotText() const;

    [[nodiscard]] int32_t GetNodeType() const { return m_nodeType; }
    [[nodiscard]] int32_t GetStorageSlot() const { return m_storageSlot; }
    void SetStorageSlot(int32_t slot);
    [[nodiscard]] int64_t GetOffset() const { return m_offset; }
    void SetOffset(int64_t offset) { m_offset = offset; }
    [[nodiscard]] CMeasurementNode* GetParent() const { return m_parent; }
    void SetParent(CMeasurementNode* parent) { m_parent = parent; }

    // The node's own flag, without asking the children.
    [[nodiscard]] bool GetModifiedFlag() const { return m_modified.load(std::memory_order_relaxed); }
    void SetModifiedFlag(bool modified) { m_modified.store(modified, std::memory_order_relaxed); }

    [[nodiscard]] int GetChildCount() const { return static_cast<int>(m_children.size()); }
    [[nodiscard]] CMeasurementNode* GetChildAt(int index) const;
    [[nodiscard]] bool HasChild(const CMeasurementNode* node) const;
    [[nodiscard]] bool IsSelfOrAncestorOf(const CMeasurementNode* node) const;
    [[nodiscard]] bool AddChild(CMeasurementNode* node);
    [[nodiscard]] bool RemoveChild(CMeasurementNode* node);
    bool RemoveChildAt(int index);
    [[nodiscard]] CMeasurementNode* FindChildByName(const CString& name) const;

protected:
    // The record with `depth` levels above it; each class reads or writes its own fields after the base part.
    virtual bool SerializeRecord(CArchive& ar, int depth);
    // Copies name and description and clones the children into `clone`.
    void CloneBaseInto(CMeasurementNode& clone) const;

private:
    [[nodiscard]] bool ReadChildren(CArchive& ar, int depth, int32_t count);
    [[nodiscard]] int IndexOf(const CMeasurementNode* node) const;

    CString m_name;
    CString m_description;
    std::atomic<bool> m_modified{false};
    CMeasurementNode* m_parent = nullptr;
    const int32_t m_nodeType;
    int32_t m_storageSlot = -1;
    int64_t m_offset = 0;
    std::vector<CRefPtr<CMeasurementNode>> m_children;
};

// Makes the node of a stored node type 0 to 5 (count 0), or null for any other type.
[[nodiscard]] CMeasurementNode* CreateNodeOfType(int32_t nodeType);

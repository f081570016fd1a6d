#pragma once

#include "platform/ui/Document.h"

class CMeasurementNode;

// The update hints of the document windows.
constexpr LPARAM UPDATE_HINT_SHOW_NODE = 0;
constexpr LPARAM UPDATE_HINT_NODE_REMOVED = 1;
constexpr LPARAM UPDATE_HINT_RELOAD = 10;

// A document window's document: only the node that its window shows. It holds no reference on the node;
// the project keeps it alive, and the windows of a project close before the project goes.
class CLumivaneDoc : public CDocument
{
    DECLARE_DYNCREATE(CLumivaneDoc)

public:
    CLumivaneDoc();
    ~CLumivaneDoc() override;

    [[nodiscard]] CMeasurementNode* GetNode() const { return m_pNode; }
    void SetNode(CMeasurementNode* node) { m_pNode = node; }
    // Sends a hint with a node to every view; views read the node through GetHintNode while it runs,
    // since nodes are no framework objects. The document may be gone when it returns.
    void UpdateAllViewsWithNode(LPARAM hint, CMeasurementNode* node);
    [[nodiscard]] CMeasurementNode* GetHintNode() const { return m_pHintNode; }
    // True when the document's node is the node or lies beneath it.
    [[nodiscard]] bool ShowsNodeOrBelow(const CMeasurementNode* node) const;

private:
    CMeasurementNode* m_pNode = nullptr;
    CMeasurementNode* m_pHintNode = nullptr;
};

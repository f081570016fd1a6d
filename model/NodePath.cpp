/*
 * Collects a node and its ancestors through the parent links, then joins their names root first.
 */
#include "model/NodePath.h"

#include "model/MeasurementNode.h"

#include <vector>

CString GetNodePath(const CMeasurementNode* node)
{
    std::vector<const CMeasurementNode*> chain;
    for (const CMeasurementNode* n = node; n != nullptr; n = n->GetParent())
        chain.push_back(n);
    CString path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    {
        // The second test keeps the separator even when the root's name is empty.
        if (!path.IsEmpty() || it != chain.rbegin())
            path += u'\\';
        path += (*it)->GetName();
    }
    return path;
}

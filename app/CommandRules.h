#pragma once

#include "platform/base/Types.h"

class CMeasurementNode;

// What the enabling rules of the tree commands look at: the caret item of the machine tree.
struct CTreeSelection
{
    bool treeExists = false;
    bool hasItem = false;
    int itemKind = -1; // TreeItemKind, -1 for the project-name item
    const CMeasurementNode* node = nullptr;
    bool inTemplates = false;
    bool hasProject = false;
};

// Whether a command is enabled for the selection and the open project; commands that depend on
// neither answer true.
[[nodiscard]] bool IsTreeCommandEnabled(UINT commandId, const CTreeSelection& selection);

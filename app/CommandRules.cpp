/*
 * Decides from a snapshot of the tree selection whether a command is enabled. The helpers reduce
 * the node to its group kind, and one switch combines that with the item kind and the flags.
 * Nothing is remembered between calls, so the answer is only as current as the selection passed
 * in.
 */
#include "app/CommandRules.h"

#include "app/Resource.h"
#include "model/MeasurementGroupNode.h"
#include "model/Project.h"
#include "platform/ui/WinApp.h"

namespace
{

int GroupKindOf(const CMeasurementNode* node)
{
    const auto* group = dynamic_cast<const CMeasurementGroupNode*>(node);
    // A null node and a node that is no group both give -1. AdmitsChildGroups accepts -1, so its
    // callers check the node type as well.
    return group != nullptr ? group->GetGroupType() : -1;
}

bool IsGroupOutsideTemplates(const CTreeSelection& s)
{
    return s.node != nullptr && s.node->GetNodeType() == NODE_GROUP && !s.inTemplates;
}

bool AdmitsChildGroups(int groupKind)
{
    return groupKind != GROUP_MEASUREMENT_GROUP && groupKind != GROUP_MACHINE &&
           groupKind != GROUP_BALANCING_REPORTS;
}

bool IsOneOf(int kind, std::initializer_list<int> kinds)
{
    for (const int k : kinds)
    {
        if (k == kind)
            return true;
    }
    return false;
}

} // namespace

bool IsTreeCommandEnabled(UINT commandId, const CTreeSelection& s)
{
    const int groupKind = GroupKindOf(s.node);
    switch (commandId)
    {
    case ID_ADD_MEASUREMENT_GROUP:
        if (!s.treeExists)
            return false;
        if (!s.hasItem)
            return true;
        if (s.inTemplates)
            return false;
        // An item without a node allows the command; a node must be a group that may hold further
        // groups.
        return s.node == nullptr || (s.node->GetNodeType() == NODE_GROUP && AdmitsChildGroups(groupKind));
    case ID_ADD_MACHINE:
        return IsGroupOutsideTemplates(s) && AdmitsChildGroups(groupKind);
    case ID_ADD_MEASUREMENT_POINT:
        return IsGroupOutsideTemplates(s) && groupKind == GROUP_MACHINE;
    case ID_ADD_MEASUREMENT:
        return IsGroupOutsideTemplates(s) && groupKind == GROUP_MEASUREMENT_GROUP;
    case ID_REMOVE:
    case ID_ROUTE_PLAN:
        // The project-name item has kind -1, which is not in the list, so it can be neither
        // removed nor planned.
        return s.hasItem && IsOneOf(s.itemKind, {ITEM_MACHINE, ITEM_GROUP, ITEM_VIBRATION, ITEM_TEMPERATURE,
                                                 ITEM_BALANCE});
    case ID_EXPORT_DATA:
        return s.node != nullptr &&
               IsOneOf(s.node->GetNodeType(), {NODE_GROUP, NODE_TEMPERATURE, NODE_VIBRATION});
    case ID_PROPERTIES:
        return s.hasItem && IsOneOf(s.itemKind, {ITEM_MACHINE, ITEM_GROUP, ITEM_VIBRATION, ITEM_TEMPERATURE});
    case ID_SORT_STORAGE_SLOTS:
    case ID_FILE_SAVE:
    case ID_FILE_SAVE_AS:
        return s.hasProject;
    default:
        return true;
    }
}

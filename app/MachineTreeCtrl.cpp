/*
 * Shows measurement nodes as a tree with columns and turns keys, label edits, double clicks, menu
 * choices and drags into model changes or commands to the main window. Items carry a kind and
 * usually a node, and the items are kept in step with the model by hand: a move or drop changes
 * the model first and then rebuilds or copies the items. Which project owns an item is read from
 * its place in the tree, so it has to be settled before the item is deleted. Keys, menus, label
 * edits and double clicks take effect only in main mode.
 */
#include "app/MachineTreeCtrl.h"

#include "app/LumivaneApp.h"
#include "app/LumivaneDoc.h"
#include "app/Resource.h"
#include "model/MeasurementGroupNode.h"
#include "model/Project.h"
#include "model/TemperatureMeasurementNode.h"
#include "model/VibrationMeasurementNode.h"
#include "platform/base/Prompt.h"
#include "platform/ui/QtString.h"

#include <QCursor>
#include <QKeyEvent>
#include <QMenu>

namespace
{

// Set on the control at the end of Setup, once the columns exist.
constexpr UINT kTreeListStyleBit = 0x1000;
constexpr int kHitTestMinX = 50;
constexpr int kDragImageOffset = 15;

HTREEITEM ToTree(api::HNodeTreeItem item)
{
    return reinterpret_cast<HTREEITEM>(item);
}

api::HNodeTreeItem ToNodeItem(HTREEITEM item)
{
    return reinterpret_cast<api::HNodeTreeItem>(item);
}

// Gives -1 for null as well as for a node that is no group, since the cast of a null pointer is
// null; callers need no check of their own.
int GroupKindOf(const CMeasurementNode* node)
{
    const auto* group = dynamic_cast<const CMeasurementGroupNode*>(node);
    return group != nullptr ? group->GetGroupType() : -1;
}

bool IsGroup(const CMeasurementNode* node)
{
    return node != nullptr && node->GetNodeType() == NODE_GROUP;
}

// Unlike IsGroup this dereferences the node at once, so the caller has to rule out null first.
bool IsMeasurement(const CMeasurementNode* node)
{
    const int type = node->GetNodeType();
    return type == NODE_TEMPERATURE || type == NODE_VIBRATION || type == NODE_BALANCE;
}

bool IsLocationKind(int kind)
{
    return kind == GROUP_PLANT || kind == GROUP_BUILDING || kind == GROUP_DEPARTMENT || kind == GROUP_GENERIC;
}

// Balance measurements and other nodes count as 0, which GetSubItemText turns into an empty cell.
int StoredPointCount(const CMeasurementNode* node)
{
    if (const auto* vibration = dynamic_cast<const CVibrationMeasurementNode*>(node))
        return vibration->GetSize();
    if (const auto* temperature = dynamic_cast<const CTemperatureMeasurementNode*>(node))
        return temperature->GetSize();
    return 0;
}

// Depends on the numeric order of the item kinds: a new kind placed between ITEM_MACHINE and
// ITEM_BALANCE becomes editable unless it is excluded here like the measurement point.
bool IsEditableKind(int kind)
{
    return kind >= ITEM_MACHINE && kind <= ITEM_BALANCE && kind != ITEM_MEASUREMENT_POINT;
}

// Takes the tree's move, delete and F2 keys before the inner tree's own handling moves the caret.
class CTreeKeyFilter : public QObject
{
public:
    CTreeKeyFilter(CMachineTreeCtrl& owner, QObject* parent)
        : QObject(parent)
        , m_owner(owner)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool control = (key->modifiers() & Qt::ControlModifier) != 0;
        switch (key->key())
        {
        case Qt::Key_Up:
        case Qt::Key_Down:
            // False lets the event go on to the inner tree, so plain Up and Down still move the
            // caret.
            if (!control)
                return false;
            m_owner.HandleKey(key->key() == Qt::Key_Up ? VK_UP : VK_DOWN, true);
            return true;
        // Delete and F2 are consumed here even when HandleKey ignores them outside main mode, so
        // the inner tree does not get them.
        case Qt::Key_Delete:
            m_owner.HandleKey(VK_DELETE, control);
            return true;
        case Qt::Key_F2:
            m_owner.HandleKey(VK_F2, control);
            return true;
        default:
            return false;
        }
    }

private:
    // Held by reference, so the control has to outlive the inner tree this filter is installed on.
    CMachineTreeCtrl& m_owner;
};

} // namespace

IMPLEMENT_DYNAMIC(CMachineTreeCtrl, CWnd)

BEGIN_MESSAGE_MAP(CMachineTreeCtrl, lib::gui::CTreeListCtrl)
ON_NOTIFY_REFLECT(TVN_BEGINLABELEDITW, &CMachineTreeCtrl::OnBeginLabelEdit)
ON_NOTIFY_REFLECT(TVN_ENDLABELEDITW, &CMachineTreeCtrl::OnEndLabelEdit)
ON_NOTIFY_REFLECT(TVN_BEGINDRAGW, &CMachineTreeCtrl::OnBeginDrag)
ON_NOTIFY_REFLECT(NM_DBLCLK, &CMachineTreeCtrl::OnDoubleClick)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CMachineTreeCtrl::CMachineTreeCtrl() = default;

CMachineTreeCtrl::~CMachineTreeCtrl()
{
    // The window goes while this object is still whole, because the key filter on the inner tree
    // refers back to it.
    if (m_hWnd != nullptr)
        DestroyWindow();
}

bool CMachineTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // Setup needs the inner tree and the header, so it runs only after the base class has created
    // them.
    if (!CTreeListCtrl::Create(style, rect, parent, id))
        return false;
    Setup();
    return true;
}

void CMachineTreeCtrl::Setup()
{
    // The image list is a member and is loaded once; a further call reuses the handle.
    if (m_imageList.GetSafeHandle() == nullptr)
        m_imageList.Create(IDB_TREE_IMAGES, 16, 0, RGB(255, 255, 255));
    GetTreeCtrl().SetImageList(&m_imageList, TVSIL_NORMAL);
    // With the tree as its parent, the filter is deleted by Qt together with that widget.
    if (QWidget* tree = GetTreeCtrl().m_hWnd)
        tree->installEventFilter(new CTreeKeyFilter(*this, tree));
    // m_mainMode has to be set before Create, as the columns are added only here. Trees of wizards
    // and pickers stay without the slot and data columns.
    if (m_mainMode)
    {
        InsertColumn(0, CString(), 350);
        InsertColumn(1, u"Slot", 35);
        InsertColumn(2, u"Data", 35);
        GetHeaderCtrl().SetColumnText(1, u"Instrument storage slot");
        GetHeaderCtrl().SetColumnText(2, u"Number of measurements stored");
    }
    ModifyStyle(0, kTreeListStyleBit);
}

CMeasurementNode* CMachineTreeCtrl::GetNode(HTREEITEM item) const
{
    // The cast gives null for an item without data, such as the "Templates" root, so callers test
    // the node and not just the item.
    return item != nullptr ? dynamic_cast<CMeasurementNode*>(GetItemData(item)) : nullptr;
}

CMeasurementNode* CMachineTreeCtrl::GetSelectedNode() const
{
    return m_hWnd != nullptr ? GetNode(GetSelectedItem()) : nullptr;
}

void CMachineTreeCtrl::SelectNode(const CMeasurementNode* node)
{
    // A node that is not in the tree leaves the selection as it is.
    if (const HTREEITEM item = FindItem(GetTreeCtrl().GetRootItem(), node))
        SelectItem(item);
}

HTREEITEM CMachineTreeCtrl::FindItem(HTREEITEM start, const api::IRefCounted* object) const
{
    const CTreeCtrl& tree = GetTreeCtrl();
    // Depth first over start, its later siblings and all their subtrees. The test for a null
    // object matters: the "Templates" item carries null data and would otherwise match a search
    // for null.
    for (HTREEITEM item = start; item != nullptr && object != nullptr; item = tree.GetNextSiblingItem(item))
    {
        if (GetItemData(item) == object)
            return item;
        if (const HTREEITEM found = FindItem(tree.GetChildItem(item), object))
            return found;
    }
    return nullptr;
}

void CMachineTreeCtrl::UpdateItemText(HTREEITEM item)
{
    const int kind = GetItemKind(item);
    CMeasurementNode* node = GetNode(item);
    // Measurement points are refreshed too, although IsEditableKind keeps their labels from being
    // edited.
    if (node != nullptr && kind >= ITEM_MACHINE && kind <= ITEM_BALANCE)
        SetItemText(item, node->GetDisplayName());
    // The slot and data cells are worked out while painting, so the repaint is what brings them up
    // to date, even if the label did not change.
    CWnd::Invalidate();
}

void CMachineTreeCtrl::UpdateAllItemTexts(HTREEITEM item)
{
    const CTreeCtrl& tree = GetTreeCtrl();
    // Covers the given item, its later siblings and everything below them; passing the root item
    // refreshes the whole tree.
    for (; item != nullptr; item = tree.GetNextSiblingItem(item))
    {
        UpdateItemText(item);
        UpdateAllItemTexts(tree.GetChildItem(item));
    }
}

bool CMachineTreeCtrl::IsInTemplates(HTREEITEM item) const
{
    // Starts with the item itself, so the "Templates" item counts as inside. Null gives false.
    for (; item != nullptr; item = GetTreeCtrl().GetParentItem(item))
    {
        if (GetItemKind(item) == ITEM_TEMPLATES)
            return true;
    }
    return false;
}

// Walks up from the item, so it must be called while the item is still in the tree. The result can
// be null, and callers then lock nothing.
CProject* CMachineTreeCtrl::OwnerOf(HTREEITEM item) const
{
    CLumivaneApp* app = GetLumivaneApp();
    if (app == nullptr)
        return nullptr;
    if (IsInTemplates(item))
        return &app->GetTemplateProject();
    return app->GetCurrentProject();
}

// --- api::INodeTree ------------------------------------------------------------------------------------

void CMachineTreeCtrl::DeleteAllItems()
{
    CTreeListCtrl::DeleteAllItems();
}

api::HNodeTreeItem CMachineTreeCtrl::InsertItem(const CString& text, int image, int selectedImage,
                                                api::HNodeTreeItem parent)
{
    // A null parent means the top level, which the inner tree expects as TVI_ROOT.
    const HTREEITEM item =
        GetTreeCtrl().InsertItem(text, image, selectedImage, parent != nullptr ? ToTree(parent) : TVI_ROOT);
    return ToNodeItem(item);
}

bool CMachineTreeCtrl::AttachItemData(api::HNodeTreeItem item, int kind, CMeasurementNode* node)
{
    return CTreeListCtrl::AttachItemData(ToTree(item), kind, node);
}

api::HNodeTreeItem CMachineTreeCtrl::FindItemByData(api::HNodeTreeItem start, const CMeasurementNode* node)
{
    return ToNodeItem(FindItem(ToTree(start), node));
}

api::HNodeTreeItem CMachineTreeCtrl::GetRootItem() const
{
    return m_hWnd != nullptr ? ToNodeItem(GetTreeCtrl().GetRootItem()) : nullptr;
}

bool CMachineTreeCtrl::DeleteItem(api::HNodeTreeItem item)
{
    return CTreeListCtrl::DeleteItem(ToTree(item)) != FALSE;
}

void CMachineTreeCtrl::Expand(api::HNodeTreeItem item)
{
    ExpandItem(ToTree(item));
}

api::HNodeTreeItem CMachineTreeCtrl::FindRootItemOfKind(int kind)
{
    // Gives null before the window exists, which callers treat like a tree without such an item.
    if (m_hWnd == nullptr)
        return nullptr;
    const CTreeCtrl& tree = GetTreeCtrl();
    // Looks at the top level only; items of this kind further down are not found.
    for (HTREEITEM item = tree.GetRootItem(); item != nullptr; item = tree.GetNextSiblingItem(item))
    {
        if (GetItemKind(item) == kind)
            return ToNodeItem(item);
    }
    return nullptr;
}

api::HNodeTreeItem CMachineTreeCtrl::InsertTemplatesRoot()
{
    if (m_hWnd == nullptr)
        return nullptr;
    const int image = GetNodeImage(NODE_TEMPLATES);
    const HTREEITEM item = GetTreeCtrl().InsertItem(u"Templates", image, image, TVI_ROOT, TVI_LAST);
    if (item == nullptr)
        return nullptr;
    // No node goes with this item; its kind alone marks it for FindRootItemOfKind and
    // IsInTemplates. If the kind cannot be attached the item is taken out again, since neither of
    // them would recognise it.
    if (!GetTreeCtrl().AttachItemData(item, ITEM_TEMPLATES, nullptr))
    {
        GetTreeCtrl().DeleteItem(item);
        return nullptr;
    }
    return ToNodeItem(item);
}

// --- columns, status and menu ---------------------------------------------------------------------------

void CMachineTreeCtrl::DrawSubItem(CDC* dc, const CRect& rect, HTREEITEM item, int column, UINT alignment)
{
    const CString text = GetSubItemText(item, column);
    if (!text.IsEmpty())
        DrawCellText(dc, rect, text, alignment);
}

CString CMachineTreeCtrl::GetSubItemText(HTREEITEM item, int column) const
{
    const CMeasurementNode* node = GetNode(item);
    if (node == nullptr)
        return CString();
    // Column 0 and items without a node fall through to an empty text, which DrawSubItem does not
    // draw.
    if (column == 1)
        return node->GetSlotText();
    CString text;
    if (column == 2)
    {
        // The count is read afresh for every painted cell, so there is no stored number to keep up
        // to date.
        const int count = StoredPointCount(node);
        if (count > 0)
            text.Format(u"%d", count);
    }
    return text;
}

void CMachineTreeCtrl::OnHeaderHover(const CString& text)
{
    // The text travels as a bare pointer. That works because SendMessage returns only after the
    // receiver is done; a posted message could arrive after the string is gone.
    SendToMainWindow(WM_STATUS_TEXT, 0, reinterpret_cast<LPARAM>(text.GetString()));
}

std::vector<CMachineTreeCtrl::CMenuEntry> CMachineTreeCtrl::BuildContextMenu() const
{
    const HTREEITEM item = GetSelectedItem();
    // An empty menu means none is shown. No selection is not within the templates, so it goes on
    // to the shorter menu below.
    if (IsInTemplates(item))
        return {};
    // An entry without an id, written {}, becomes a separator in TrackMenu.
    std::vector<CMenuEntry> menu = {{ID_ADD_MEASUREMENT_GROUP, u"Add measurement &group"},
                                    {ID_ADD_MACHINE, u"Add &machine"},
                                    {ID_ADD_MEASUREMENT_POINT, u"Add measurement point"},
                                    {ID_ADD_MEASUREMENT, u"Add m&easurement"},
                                    {}};
    // Shared by the menus with and without a selected item, so both keep the same middle part
    // between two separators.
    const auto common = [&menu]
    {
        menu.push_back({});
        menu.push_back({ID_VIEW_TREND, u"&View trend"});
        menu.push_back({ID_EXPORT_DATA, u"&Export"});
        menu.push_back({ID_SORT_STORAGE_SLOTS, u"&Sort storage slots"});
        menu.push_back({});
    };
    if (item == nullptr)
    {
        menu.push_back({ID_REMOVE, u"&Delete\tDel"});
        common();
        menu.push_back({ID_PROPERTIES, u"&Properties"});
        return menu;
    }
    menu.push_back({ID_REMOVE, u"&Delete"});
    common();
    if (const CMeasurementNode* node = GetNode(item))
    {
        // Template groups get no route plan entry.
        if (dynamic_cast<const CTemplateGroupNode*>(node) == nullptr)
            menu.push_back({ID_ROUTE_PLAN, u"&Route plan\tCtrl+Shift+P"});
        menu.push_back({});
        menu.push_back({ID_MOVE_UP, u"Move &up"});
        menu.push_back({ID_MOVE_DOWN, u"Move &down"});
        menu.push_back({});
        // Only a machine can become a template; CreateTemplateFromMachine tests for the same group
        // kind again.
        if (GroupKindOf(node) == GROUP_MACHINE)
        {
            menu.push_back({ID_CREATE_TEMPLATE_FROM_MACHINE, u"Create template from machine"});
            menu.push_back({});
        }
    }
    menu.push_back({ID_PROPERTIES, u"Pr&operties"});
    return menu;
}

void CMachineTreeCtrl::OnItemContextMenu(CWnd*, int x, int y)
{
    // The trees of wizards and pickers send nothing to the main window.
    if (!m_mainMode)
        return;
    const std::vector<CMenuEntry> entries = BuildContextMenu();
    if (entries.empty())
        return;
    // An id of 0 means the menu was closed without a choice, and nothing is sent.
    if (const UINT id = TrackMenu(entries, x, y))
        SendToMainWindow(WM_COMMAND, id, 0);
}

UINT CMachineTreeCtrl::TrackMenu(const std::vector<CMenuEntry>& entries, int x, int y)
{
    QMenu menu(m_hWnd);
    for (const CMenuEntry& entry : entries)
    {
        if (entry.id == 0)
        {
            menu.addSeparator();
            continue;
        }
        CString text = entry.text;
        // The part after a tab becomes the shortcut: "&Delete\tDel" has its tab at position 7, so
        // the label is "&Delete" and the shortcut "Del".
        const int tab = text.Find(u'\t');
        QAction* action = menu.addAction(platform::ui::QStringFromCString(tab >= 0 ? text.Left(tab) : text));
        if (tab >= 0)
            action->setShortcut(QKeySequence(platform::ui::QStringFromCString(text.Mid(tab + 1))));
        action->setData(entry.id);
    }
    // Blocks until the menu closes. A dismissed menu gives null and so 0, which cannot be mistaken
    // for a command because entries with id 0 are separators.
    const QAction* chosen = menu.exec(QPoint(x, y));
    return chosen != nullptr ? chosen->data().toUInt() : 0;
}

void CMachineTreeCtrl::ShowError(const CString& text, const CString& caption)
{
    MessageBox(text, caption, MB_OK | MB_ICONERROR);
}

void CMachineTreeCtrl::SendToMainWindow(UINT message, WPARAM wParam, LPARAM lParam) const
{
    // Does nothing when there is no main window, for instance while the program is closing.
    // SendMessage waits for the handler, so the callers here may rely on its work being done.
    if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->GetSafeHwnd() != nullptr)
        main->SendMessage(message, wParam, lParam);
}

// --- notifications, keys, label editing ------------------------------------------------------------------

void CMachineTreeCtrl::OnBeginLabelEdit(NMHDR* header, LRESULT* result)
{
    // The notification expects the opposite of BeginLabelEdit: 0 lets the edit start and 1 cancels
    // it.
    const auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
    *result = BeginLabelEdit(info->item.hItem) ? 0 : 1;
}

void CMachineTreeCtrl::OnEndLabelEdit(NMHDR* header, LRESULT* result)
{
    const auto* info = reinterpret_cast<NMTVDISPINFO*>(header);
    // A null text means the edit was cancelled. It is passed on as a null pointer, so EndLabelEdit
    // can tell it from an emptied label.
    const CString text = info->item.pszText != nullptr ? CString(info->item.pszText) : CString();
    EndLabelEdit(info->item.hItem, info->item.pszText != nullptr ? &text : nullptr);
    // The label was set here, trimmed, or stays as it was.
    *result = 0;
}

void CMachineTreeCtrl::OnBeginDrag(NMHDR* header, LRESULT*)
{
    const auto* info = reinterpret_cast<NMTREEVIEW*>(header);
    // The inner tree's point, in this control's coordinates (the hit test's mapping backwards).
    BeginDrag(info->itemNew.hItem, CPoint(info->ptDrag.x, info->ptDrag.y + kHeaderHeight));
}

void CMachineTreeCtrl::OnDoubleClick(NMHDR*, LRESULT*)
{
    HandleDoubleClick();
}

bool CMachineTreeCtrl::BeginLabelEdit(HTREEITEM item)
{
    const int kind = GetItemKind(item);
    return m_mainMode && IsEditableKind(kind) && GetNode(item) != nullptr;
}

bool CMachineTreeCtrl::EndLabelEdit(HTREEITEM item, const CString* newText)
{
    CMeasurementNode* node = GetNode(item);
    if (!m_mainMode || newText == nullptr || node == nullptr || !IsEditableKind(GetItemKind(item)))
        return false;
    // Spaces around the name are dropped, so "  Pump 3 " is stored as "Pump 3". A name of spaces
    // alone is refused and the old one stays.
    CString name = *newText;
    name.Trim();
    if (name.IsEmpty())
        return false;
    node->SetName(name);
    SetItemText(item, name);
    RedrawAll();
    return true;
}

void CMachineTreeCtrl::HandleKey(UINT virtualKey, bool control)
{
    // Keys of a wizard's or a picker's tree change nothing and send nothing.
    if (!m_mainMode)
        return;
    switch (virtualKey)
    {
    // The Ctrl test is repeated here because HandleKey can be called with either state; without
    // Ctrl the arrows change nothing.
    case VK_UP:
        if (control)
            MoveSelectedUp();
        break;
    case VK_DOWN:
        if (control)
            MoveSelectedDown();
        break;
    case VK_DELETE:
        // The command may remove the selected item, so no item handle is used after it. It has
        // finished when the focus is put back on the tree.
        SendToMainWindow(WM_COMMAND, ID_REMOVE, 0);
        GetTreeCtrl().SetFocus();
        break;
    case VK_F2:
        if (const HTREEITEM item = GetSelectedItem(); item != nullptr && BeginLabelEdit(item))
        {
            // The label shows GetDisplayName, but EndLabelEdit writes the text back as the plain
            // name, so the edit box is loaded with GetName.
            if (CEdit* edit = EditLabel(item))
                edit->SetWindowText(GetNode(item)->GetName());
        }
        break;
    default:
        break;
    }
}

void CMachineTreeCtrl::HandleDoubleClick()
{
    if (!m_mainMode)
        return;
    const HTREEITEM item = GetSelectedItem();
    const int kind = GetItemKind(item);
    // Stays 0 for other kinds, and the double click then opens nothing.
    UINT templateId = 0;
    if (kind == ITEM_VIBRATION || kind == ITEM_TEMPERATURE)
        templateId = IDR_TREND_TEMPLATE;
    else if (kind == ITEM_BALANCE)
        templateId = IDR_BALANCE_REPORT_TEMPLATE;
    CWnd* main = AfxGetMainWnd();
    if (templateId == 0 || main == nullptr)
        return;
    // The main window answers with the document pointer as the message result. The cast below
    // turns a null or a document of another class into null.
    auto* document =
        reinterpret_cast<CDocument*>(main->SendMessage(WM_OPEN_TEMPLATE_DOCUMENT, templateId, 0));
    auto* lumivane = dynamic_cast<CLumivaneDoc*>(document);
    CMeasurementNode* node = GetNode(item);
    if (lumivane == nullptr || node == nullptr)
        return;
    // The node is set before the views are told, so a view that asks the document during the
    // update already finds the new one.
    lumivane->SetNode(node);
    lumivane->UpdateAllViewsWithNode(UPDATE_HINT_SHOW_NODE, node);
}

HTREEITEM CMachineTreeCtrl::HitTestItem(CPoint point) const
{
    // Takes the header height off to get from this control's coordinates to the inner tree's, and
    // raises x to at least 50. A point at x = 10 is tested at 50, one at x = 120 stays, so a
    // cursor at the left edge is looked up further in on the same row.
    const CPoint inner(std::max(static_cast<int>(point.x), kHitTestMinX),
                       static_cast<int>(point.y) - kHeaderHeight);
    return GetTreeCtrl().HitTest(inner);
}

// --- moving ----------------------------------------------------------------------------------------------

HTREEITEM CMachineTreeCtrl::InsertSubtree(CProject& owner, HTREEITEM parent, CMeasurementNode* node)
{
    // Groups choose their own image; for other nodes it follows from the node type.
    const auto* group = dynamic_cast<const CMeasurementGroupNode*>(node);
    const int image = group != nullptr ? group->GetImage() : GetNodeImage(node->GetNodeType());
    const HTREEITEM item = GetTreeCtrl().InsertItem(node->GetDisplayName(), image, image, parent, TVI_LAST);
    if (item == nullptr)
        return nullptr;
    CTreeListCtrl::AttachItemData(item, GetNodeItemKind(node->GetNodeType()), node);
    // The project adds the items below this one by calling back into this tree through its node
    // tree interface.
    owner.InsertChildItems(*this, ToNodeItem(item), node, 0);
    return item;
}

HTREEITEM CMachineTreeCtrl::MoveItem(HTREEITEM item, HTREEITEM after)
{
    // The tree has no move of its own here, so the item is deleted and inserted anew. Parent,
    // expanded state and owner are read first, because the old handle means nothing after the
    // deletion; callers have to go on with the returned handle.
    CMeasurementNode* node = GetNode(item);
    const HTREEITEM parent = GetTreeCtrl().GetParentItem(item);
    const bool expanded = (GetTreeCtrl().GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    // Holds a reference across DeleteItem, since the node is used again for the new item.
    const CRefPtr<CMeasurementNode> keep(node);
    CProject* owner = OwnerOf(item);
    // Stands in when there is no owning project, because a project is needed to insert the child
    // items.
    CProject helper;
    CProject& project = owner != nullptr ? *owner : helper;
    // Keeps the deletion and insertion from showing as flicker; it must be paired with the unlock
    // below on every path.
    LockWindowUpdate();
    DeleteItem(item);
    const int image = dynamic_cast<const CMeasurementGroupNode*>(node) != nullptr
                          ? static_cast<const CMeasurementGroupNode*>(node)->GetImage()
                          : GetNodeImage(node->GetNodeType());
    const HTREEITEM moved = GetTreeCtrl().InsertItem(node->GetDisplayName(), image, image, parent, after);
    if (moved != nullptr)
    {
        CTreeListCtrl::AttachItemData(moved, GetNodeItemKind(node->GetNodeType()), node);
        project.InsertChildItems(*this, ToNodeItem(moved), node, 0);
        if (expanded)
            ExpandItem(moved);
        SelectItem(moved);
    }
    UnlockWindowUpdate();
    RedrawAll();
    return moved;
}

void CMachineTreeCtrl::MoveSelectedUp()
{
    const HTREEITEM item = GetSelectedItem();
    CMeasurementNode* node = GetNode(item);
    if (node == nullptr || IsInTemplates(item) || node->GetParent() == nullptr)
        return;
    // Both siblings are looked up before the move. With A, B, C and C selected, previous is B and
    // before is A, so C goes in after A: A, C, B. With B selected there is no item before A, and
    // TVI_FIRST puts B in front.
    const HTREEITEM previous = GetTreeCtrl().GetPrevSiblingItem(item);
    const HTREEITEM before = previous != nullptr ? GetTreeCtrl().GetPrevSiblingItem(previous) : nullptr;
    {
        CProject* project = OwnerOf(item);
        CSingleLock lock(project, project != nullptr);
        // The model decides: if it refuses, for example for the first child, the items stay
        // untouched. The lock covers only this change and is released before the items are
        // rebuilt.
        if (!node->GetParent()->MoveChildUp(node))
            return;
    }
    MoveItem(item, before != nullptr ? before : TVI_FIRST);
}

void CMachineTreeCtrl::MoveSelectedDown()
{
    const HTREEITEM item = GetSelectedItem();
    CMeasurementNode* node = GetNode(item);
    if (node == nullptr || IsInTemplates(item) || node->GetParent() == nullptr)
        return;
    // With A, B, C and A selected, next is B, and inserting A after it gives B, A, C. The last
    // item has no next one and stays.
    const HTREEITEM next = GetTreeCtrl().GetNextSiblingItem(item);
    if (next == nullptr)
        return;
    {
        CProject* project = OwnerOf(item);
        CSingleLock lock(project, project != nullptr);
        if (!node->GetParent()->MoveChildDown(node))
            return;
    }
    MoveItem(item, next);
}

// --- drag and drop ---------------------------------------------------------------------------------------

bool CMachineTreeCtrl::CanDrop(CMeasurementNode* node, HTREEITEM item) const
{
    // Without a target the selected item is tested instead.
    if (item == nullptr)
        item = GetSelectedItem();
    if (node == nullptr)
        return false;
    const int draggedKind = GroupKindOf(node);
    // At the top level, and on an item without a node, only a generic group may be placed.
    if (item == nullptr)
        return draggedKind == GROUP_GENERIC;
    // The templates refuse every ordinary drop; DropItem handles a machine dropped there as a
    // separate case after this refusal.
    if (IsInTemplates(item))
        return false;
    const CMeasurementNode* target = GetNode(item);
    if (target == nullptr)
        return draggedKind == GROUP_GENERIC;
    // A target that is no group takes a drop only if it is a measurement point and the dragged
    // node is a measurement.
    if (!IsGroup(target))
        return target->GetNodeType() == NODE_MEASUREMENT_POINT && IsMeasurement(node);
    const int targetKind = GroupKindOf(target);
    switch (node->GetNodeType())
    {
    case NODE_GROUP:
        // These three kinds fit into any group outside the templates.
        if (draggedKind == GROUP_PLANT || draggedKind == GROUP_BUILDING ||
            draggedKind == GROUP_BALANCING_REPORTS)
            return true;
        // Measurement groups belong directly under a machine, other groups under a plant,
        // building, department or generic group.
        if (draggedKind == GROUP_MEASUREMENT_GROUP)
            return targetKind == GROUP_MACHINE;
        return IsLocationKind(targetKind);
    case NODE_MACHINE:
        return IsLocationKind(targetKind);
    case NODE_MEASUREMENT_POINT:
        return targetKind == GROUP_MEASUREMENT_GROUP;
    default:
        return IsMeasurement(node) && targetKind == GROUP_MEASUREMENT_GROUP;
    }
}

HTREEITEM CMachineTreeCtrl::CopyItem(HTREEITEM item, HTREEITEM newParent)
{
    CTreeCtrl& tree = GetTreeCtrl();
    int image = 0;
    int selectedImage = 0;
    tree.GetItemImage(item, image, selectedImage);
    const HTREEITEM copy = tree.InsertItem(tree.GetItemText(item), image, selectedImage, newParent, TVI_LAST);
    if (copy == nullptr)
        return nullptr;
    // Attaches the same node to the copy, so for a moment two items stand for one node; DropItem
    // deletes the source afterwards. This copies items, not the model.
    if (api::IRefCounted* object = GetItemData(item))
        CTreeListCtrl::AttachItemData(copy, GetItemValue(item), object);
    else
        (void)GetTreeCtrl().AttachItemData(copy, GetItemValue(item), nullptr);
    // Recurses into the source's children. It ends only because the new parent lies outside the
    // source's subtree, which DropItem has checked.
    for (HTREEITEM child = tree.GetChildItem(item); child != nullptr; child = tree.GetNextSiblingItem(child))
        CopyItem(child, copy);
    ExpandItem(copy);
    ExpandItem(newParent);
    return copy;
}

HTREEITEM CMachineTreeCtrl::CreateTemplateFromMachine(HTREEITEM item)
{
    const CMeasurementNode* node = GetNode(item);
    if (GroupKindOf(node) != GROUP_MACHINE)
        return nullptr;
    // The templates refuse the node in CanDrop, which leads DropItem to CreateTemplateCopy.
    // Without a "Templates" item the target is null and nothing happens.
    return DropItem(item, ToTree(FindRootItemOfKind(ITEM_TEMPLATES)));
}

HTREEITEM CMachineTreeCtrl::CreateTemplateCopy(CMeasurementNode* node, CMeasurementNode*)
{
    CLumivaneApp* app = GetLumivaneApp();
    const HTREEITEM templates = ToTree(FindRootItemOfKind(ITEM_TEMPLATES));
    if (app == nullptr || node == nullptr || templates == nullptr)
        return nullptr;
    // Every template is a root of the template project and shows as a child of the "Templates" item, so
    // the tree shows where the copy is kept.
    CTemplateProject& templateProject = app->GetTemplateProject();
    // The template is a clone, so later edits of the machine do not reach it. The smart pointer
    // keeps it alive until the end of the function.
    const CRefPtr<CMeasurementNode> clone(node->Clone());
    if (!clone)
        return nullptr;
    {
        CSingleLock lock(templateProject, true);
        // False leaves the tree alone; the item is inserted below, under "Templates" and not at
        // the top level.
        if (!templateProject.AddRootNode(clone.Get(), false))
            return nullptr;
    }
    const HTREEITEM item = InsertSubtree(templateProject, templates, clone.Get());
    if (item == nullptr)
        return nullptr;
    ExpandItem(templates);
    GetTreeCtrl().EnsureVisible(item);
    RedrawAll();
    // Selected and opened for editing at once, so the user can name the new template.
    SelectItem(item);
    EditLabel(item);
    return item;
}

HTREEITEM CMachineTreeCtrl::DropItem(HTREEITEM source, HTREEITEM target)
{
    const CTreeCtrl& tree = GetTreeCtrl();
    const HTREEITEM sourceParent = source != nullptr ? tree.GetParentItem(source) : nullptr;
    const bool sourceInTemplates = IsInTemplates(source);
    // Dragging out of the templates copies even without Ctrl, so the template stays where it is.
    const bool copy = m_copyDrag || sourceInTemplates;
    // Moving a node to the parent it already has is refused, while copying it there is allowed and
    // gives a second node beside it.
    if (source == nullptr || target == nullptr || (!copy && target == sourceParent) ||
        GetItemKind(source) < 0)
        return nullptr;
    CMeasurementNode* sourceNode = GetNode(source);
    CMeasurementNode* parentNode = GetNode(sourceParent);
    CMeasurementNode* targetNode = GetNode(target);
    CLumivaneApp* app = GetLumivaneApp();
    CProject* project = app != nullptr ? app->GetCurrentProject() : nullptr;
    if (sourceNode == nullptr || (parentNode == nullptr && project == nullptr))
        return nullptr;
    // A node never goes into its own subtree.
    if (targetNode != nullptr && sourceNode->IsSelfOrAncestorOf(targetNode))
        return nullptr;
    if (!CanDrop(sourceNode, target))
    {
        // Reached because CanDrop refuses every template target. This happens before the current
        // project is locked, as CreateTemplateCopy locks the template project itself.
        if (IsInTemplates(target) && GroupKindOf(sourceNode) == GROUP_MACHINE)
            return CreateTemplateCopy(sourceNode, targetNode);
        return nullptr;
    }
    if (project == nullptr)
        return nullptr;

    HTREEITEM result = nullptr;
    // Taken for the model change and the item update together and released on each return below.
    CSingleLock lock(project, true);
    if (copy)
    {
        const CRefPtr<CMeasurementNode> clone(sourceNode->Clone());
        if (!clone)
            return nullptr;
        // A copy within the project is marked, "Fan" becoming "Fan(copy)"; one made from a
        // template keeps the template's name.
        clone->SetName(sourceInTemplates ? sourceNode->GetName() : sourceNode->GetName() + u"(copy)");
        if (targetNode == nullptr)
        {
            // True here, unlike the other calls: no item is inserted by this branch, and the one
            // for the clone is looked up afterwards.
            if (!project->AddRootNode(clone.Get(), true))
                return nullptr;
            result = FindItem(tree.GetRootItem(), clone.Get());
        }
        else
        {
            if (!targetNode->AddChild(clone.Get()))
                return nullptr;
            result = InsertSubtree(*project, target, clone.Get());
            ExpandItem(target);
        }
    }
    else
    {
        // Out of the old list first, so that the node is never in two lists; back again when refused.
        const CRefPtr<CMeasurementNode> keep(sourceNode);
        if (parentNode != nullptr)
        {
            if (!parentNode->RemoveChild(sourceNode))
                return nullptr;
            // Drops a reference after the removal from the parent. The one held by keep carries
            // the node until it is in its new list.
            sourceNode->Release();
        }
        else if (!project->RemoveNode(sourceNode))
        {
            return nullptr;
        }
        const bool added = targetNode == nullptr ? project->AddRootNode(sourceNode, false)
                                                 : targetNode->AddChild(sourceNode);
        if (!added)
        {
            if (parentNode != nullptr)
                (void)parentNode->AddChild(sourceNode);
            else
                (void)project->AddRootNode(sourceNode, false);
            return nullptr;
        }
        project->SetModifiedFlag(true);
        // Must run before the source item is deleted, since texts, images, kinds and nodes are
        // read from it and its children.
        result = CopyItem(source, target);
        CTreeListCtrl::DeleteItem(source);
        if (result != nullptr)
            SelectItem(result);
    }
    RedrawAll();
    SetDragCursor(true);
    // Falls back to the target when no item was made, because EndDrag takes null as a refused drop
    // and the model has already changed.
    return result != nullptr ? result : target;
}

void CMachineTreeCtrl::SetDragCursor(bool allowed)
{
    // Set on the inner tree's widget, which is what lies under the cursor during a drag.
    if (QWidget* tree = GetTreeCtrl().m_hWnd)
        tree->setCursor(allowed ? Qt::ArrowCursor : Qt::ForbiddenCursor);
}

void CMachineTreeCtrl::BeginDrag(HTREEITEM item, CPoint point)
{
    const int kind = GetItemKind(item);
    // Only machines, groups and vibration or temperature measurements can be dragged, and only
    // where dragging is allowed.
    if (!m_dragAllowed || item == nullptr ||
        (kind != ITEM_MACHINE && kind != ITEM_GROUP && kind != ITEM_VIBRATION && kind != ITEM_TEMPERATURE))
        return;
    m_dragImage.reset(GetTreeCtrl().CreateDragImage(item));
    if (m_dragImage == nullptr)
        return;
    // The image's top-left corner stays below and right of the cursor.
    (void)m_dragImage->BeginDrag(0, CPoint(-kDragImageOffset, -kDragImageOffset));
    (void)CImageList::DragEnter(this, point);
    m_dragSource = item;
    m_dropTarget = nullptr;
    // Decided once at the start: the sign of GetKeyState tells whether Ctrl is down now, and
    // pressing or releasing it later in the drag changes nothing.
    m_copyDrag = GetKeyState(VK_CONTROL) < 0 || IsInTemplates(item);
    m_dragging = true;
    // Brings mouse moves and the button release to this control even outside its area, so that
    // EndDrag is reached.
    SetCapture();
}

void CMachineTreeCtrl::OnMouseMove(UINT flags, CPoint point)
{
    if (!m_dragging)
    {
        CTreeListCtrl::OnMouseMove(flags, point);
        return;
    }
    const HTREEITEM target = HitTestItem(point);
    m_dropTarget = target;
    GetTreeCtrl().SelectDropTarget(target);
    // This only picks the cursor; DropItem makes its own checks on release.
    const bool allowed = target != nullptr &&
                         (CanDrop(GetNode(m_dragSource), target) || (m_copyDrag && IsInTemplates(target)));
    SetDragCursor(allowed);
    (void)CImageList::DragMove(point);
}

void CMachineTreeCtrl::OnLButtonUp(UINT flags, CPoint point)
{
    if (!m_dragging)
    {
        CTreeListCtrl::OnLButtonUp(flags, point);
        return;
    }
    EndDrag(point);
}

void CMachineTreeCtrl::EndDrag(CPoint point)
{
    // The drag is wound up before the drop is tried, so the capture, the image and the highlight
    // are gone when DropItem changes the tree or a message box opens.
    m_dragging = false;
    (void)CImageList::DragLeave(this);
    CImageList::EndDrag();
    m_dragImage.reset();
    ReleaseCapture();
    GetTreeCtrl().SelectDropTarget(nullptr);
    SetDragCursor(true);
    // Source and target are kept in locals because the members are cleared before the drop.
    const HTREEITEM source = m_dragSource;
    const HTREEITEM target = HitTestItem(point);
    m_dragSource = nullptr;
    m_dropTarget = nullptr;
    const CMeasurementNode* sourceNode = GetNode(source);
    const CMeasurementNode* targetNode = GetNode(target);
    // Letting go on the item itself or inside its own subtree ends the drag quietly, without the
    // error message. The null tests let a drop on an item without a node go on to DropItem.
    if (target == source ||
        (sourceNode != nullptr && targetNode != nullptr && sourceNode->IsSelfOrAncestorOf(targetNode)))
        return;
    if (DropItem(source, target) == nullptr)
        ShowError(u"That drag and drop operation is not supported", u"Drag and drop");
    // Cleared only after DropItem, which reads it to choose between copy and move.
    m_copyDrag = false;
}

/*
 * Provides a tree control with Win32-style handles, records and notifications on top of
 * QTreeWidget. A handle is the item's pointer, so it must not be used once its item is deleted. Qt
 * signals and input events enter CTreeWidget, which reports them to the parent and undoes a
 * selection or expansion the parent refuses. CTreeCtrl works on that widget and its items,
 * blocking the tree's signals where the parent is not to hear of a change. Label editing runs
 * through a delegate that shares the edited item and its progress with the tree.
 */
#include "platform/ui/TreeCtrl.h"

#include "platform/ui/ImageList.h"
#include "platform/ui/QtString.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/WndHook.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <algorithm>
#include <memory>
#include <vector>

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

namespace
{

// Item data in column 0: the caller's lParam, the normal and the selected image index, and the
// stored state bits.
constexpr int kDataRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 2;
constexpr int kSelectedImageRole = Qt::UserRole + 3;
constexpr int kStateRole = Qt::UserRole + 4;

// A plain cast with no check; test the handle for null and with IsSpecial before using the result.
QTreeWidgetItem* Item(HTREEITEM h)
{
    return reinterpret_cast<QTreeWidgetItem*>(h);
}
HTREEITEM Handle(QTreeWidgetItem* item)
{
    return reinterpret_cast<HTREEITEM>(item);
}
// The TVI_ values are markers, not pointers, so following one as an item would read invalid
// memory.
bool IsSpecial(HTREEITEM h)
{
    return h == TVI_ROOT || h == TVI_FIRST || h == TVI_LAST || h == TVI_SORT;
}

class CTreeWidget;

// Label editing: the parent hears of the new text and decides whether it stays.
class CLabelDelegate : public QStyledItemDelegate
{
public:
    explicit CLabelDelegate(CTreeWidget* tree);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // These are mutable because Qt's createEditor and setModelData are const, yet have to record
    // the progress of the edit. The pointer turns null when Qt deletes the editor.
    mutable QPointer<QLineEdit> editor;
    // Set by BeginEdit and cleared by OnEditorClosed; non-null means an edit is open.
    mutable QTreeWidgetItem* editing = nullptr;
    // Set once the new text has been put to the parent. It keeps TVN_ENDLABELEDIT to one per edit:
    // setModelData sends it with the text, or OnEditorClosed without.
    mutable bool committed = false;

private:
    CTreeWidget* m_tree;
};

class CTreeWidget : public QTreeWidget
{
public:
    explicit CTreeWidget(QWidget* parent)
        : QTreeWidget(parent)
        , delegate(new CLabelDelegate(this))
    {
        setColumnCount(1);
        setHeaderHidden(true);
        setSelectionMode(QAbstractItemView::SingleSelection);
        // Qt must not open an editor on its own, since BeginEdit has to ask the parent first.
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setDragEnabled(false);
        setUniformRowHeights(true);
        setItemDelegate(delegate);
        // Qt raises this for changes from code as well, so a selection made without a signal
        // blocker notifies the parent like one made by the user.
        connect(this, &QTreeWidget::currentItemChanged, this, &CTreeWidget::OnCurrentChanged);
        connect(this, &QTreeWidget::itemExpanded, this,
                [this](QTreeWidgetItem* item) { OnExpanded(item, true); });
        connect(this, &QTreeWidget::itemCollapsed, this,
                [this](QTreeWidgetItem* item) { OnExpanded(item, false); });
        // Connected after setItemDelegate, so the view's own handling of closeEditor comes first.
        connect(delegate, &QAbstractItemDelegate::closeEditor, this, [this] { OnEditorClosed(); });
    }

    LRESULT Notify(NMHDR& header) { return platform::ui::NotifyParent(this, header); }

    // A null item is allowed and gives a record with a null handle, as when nothing was selected
    // before.
    TVITEMW ItemRecord(QTreeWidgetItem* item) const
    {
        TVITEMW record;
        record.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
        record.hItem = Handle(item);
        if (item != nullptr)
        {
            record.lParam = static_cast<LPARAM>(item->data(0, kDataRole).toLongLong());
            record.state = StateOf(item);
        }
        return record;
    }

    UINT StateOf(QTreeWidgetItem* item) const
    {
        UINT state = static_cast<UINT>(item->data(0, kStateRole).toUInt());
        // Selection and expansion are read from Qt at the time of the call; masking them out of
        // the stored bits keeps a stale value from showing.
        state &= ~(TVIS_SELECTED | TVIS_EXPANDED);
        if (item == currentItem())
        {
            state |= TVIS_SELECTED;
        }
        if (item->isExpanded())
        {
            state |= TVIS_EXPANDED;
        }
        return state;
    }

    void RefreshIcon(QTreeWidgetItem* item)
    {
        const QVariant image = item->data(0, kImageRole);
        // An item that was given no image gets an empty icon rather than image 0.
        if (imageList == nullptr || !image.isValid())
        {
            item->setIcon(0, QIcon());
            return;
        }
        // The choice depends on the current item, so both the old and the new item need a refresh
        // when it moves.
        const int index = item == currentItem() ? item->data(0, kSelectedImageRole).toInt() : image.toInt();
        item->setIcon(0, imageList->GetIcon(index));
    }

    void RefreshAllIcons()
    {
        for (QTreeWidgetItemIterator it(this); *it != nullptr; ++it)
        {
            RefreshIcon(*it);
        }
    }

    // Sends TVN_DELETEITEM for the item and everything below it, children first.
    void NotifyDeleted(QTreeWidgetItem* item)
    {
        // The items must still exist here, so callers run this before they delete anything.
        for (int i = 0; i < item->childCount(); ++i)
        {
            NotifyDeleted(item->child(i));
        }
        NMTREEVIEWW info;
        info.hdr.code = TVN_DELETEITEMW;
        info.itemOld = ItemRecord(item);
        // Narrows the mask from ItemRecord: the handle and lParam are what the parent may rely on
        // for an item about to go.
        info.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
        Notify(info.hdr);
    }

    // Runs after Qt has already moved the current item. The parent is asked first, then the icons
    // change, then TVN_SELCHANGED goes out, and last a TVN_ITEMCHANGED for each of the two items
    // that exists.
    void OnCurrentChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous)
    {
        if (previous == current)
        {
            return;
        }
        NMTREEVIEWW info;
        info.hdr.code = TVN_SELCHANGINGW;
        info.action = inputAction;
        info.itemOld = ItemRecord(previous);
        info.itemNew = ItemRecord(current);
        if (Notify(info.hdr) != 0)
        {
            // Without this the way back would ask the parent again. The blocker silences the
            // tree's own signals; its model and selection model are separate objects and still
            // update the view.
            const QSignalBlocker block(this);
            setCurrentItem(previous);
            return;
        }
        if (previous != nullptr)
        {
            RefreshIcon(previous);
        }
        if (current != nullptr)
        {
            RefreshIcon(current);
        }
        info.hdr.code = TVN_SELCHANGEDW;
        // Built again, as the handler of the question may have changed the items' data or state.
        info.itemOld = ItemRecord(previous);
        info.itemNew = ItemRecord(current);
        Notify(info.hdr);
        // Reports one item's change of state. The new state is read from the item, while the
        // caller has to supply the old one because the move is already done.
        const auto changed = [this](QTreeWidgetItem* item, UINT oldState)
        {
            if (item == nullptr)
            {
                return;
            }
            NMTVITEMCHANGE change;
            change.hdr.code = TVN_ITEMCHANGEDW;
            change.uChanged = TVIF_STATE;
            change.hItem = Handle(item);
            change.uStateOld = oldState;
            change.uStateNew = StateOf(item);
            change.lParam = static_cast<LPARAM>(item->data(0, kDataRole).toLongLong());
            Notify(change.hdr);
        };
        if (previous != nullptr)
        {
            // The old state is worked out backwards: an expanded item that lost the selection
            // reports selected and expanded before, expanded alone after. The current item below
            // gets the reverse.
            changed(previous, StateOf(previous) | TVIS_SELECTED);
        }
        if (current != nullptr)
        {
            changed(current, StateOf(current) & ~TVIS_SELECTED);
        }
    }

    // Qt has already opened or closed the item when this runs, so a refusal sets it back to the
    // opposite state.
    void OnExpanded(QTreeWidgetItem* item, bool expanded)
    {
        NMTREEVIEWW info;
        info.hdr.code = TVN_ITEMEXPANDINGW;
        info.action = expanded ? TVE_EXPAND : TVE_COLLAPSE;
        info.itemNew = ItemRecord(item);
        if (Notify(info.hdr) != 0)
        {
            // Setting it back must not raise another expansion question.
            const QSignalBlocker block(this);
            item->setExpanded(!expanded);
            return;
        }
        info.hdr.code = TVN_ITEMEXPANDEDW;
        info.itemNew = ItemRecord(item);
        Notify(info.hdr);
    }

    void OnEditorClosed()
    {
        QTreeWidgetItem* item = delegate->editing;
        const bool committed = delegate->committed;
        // Cleared before the parent is notified, so a handler that looks for the open edit finds
        // none and may start another.
        delegate->editing = nullptr;
        delegate->committed = false;
        if (item != nullptr)
        {
            // BeginEdit granted this flag for one edit.
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        }
        if (item != nullptr && !committed)
        {
            NMTVDISPINFOW info;
            info.hdr.code = TVN_ENDLABELEDITW;
            info.item = ItemRecord(item);
            // A null text tells the parent that the edit ended without a new label.
            info.item.pszText = nullptr;
            Notify(info.hdr);
        }
    }

    // Asks the parent, then opens the editor; null when the parent refused.
    QLineEdit* BeginEdit(QTreeWidgetItem* item)
    {
        if (item == nullptr)
        {
            return nullptr;
        }
        // A local copy whose buffer is valid during the notification alone; what a handler writes
        // into it is not read back.
        std::u16string text = platform::ui::CStringFromQString(item->text(0)).Str();
        NMTVDISPINFOW info;
        info.hdr.code = TVN_BEGINLABELEDITW;
        info.item = ItemRecord(item);
        info.item.mask |= TVIF_TEXT;
        info.item.pszText = text.data();
        info.item.cchTextMax = static_cast<int>(text.size());
        if (Notify(info.hdr) != 0)
        {
            return nullptr;
        }
        // Qt opens editors for editable items, and InsertItem leaves that flag off.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        // Set before the editor opens, because setModelData and EndEdit do nothing without it.
        delegate->editing = item;
        delegate->committed = false;
        scrollToItem(item);
        editItem(item, 0);
        // editItem has run createEditor by now, which stored the editor here; null if none was
        // made.
        return delegate->editor;
    }

    // Does nothing when no edit is open, so clean-up code can call it without a test.
    void EndEdit(bool cancel)
    {
        QLineEdit* editor = delegate->editor;
        if (editor == nullptr || delegate->editing == nullptr)
        {
            return;
        }
        if (!cancel)
        {
            // Makes the view call setModelData, which puts the text to the parent. It has to come
            // before closeEditor, whose handler clears the edit and would otherwise report a
            // cancel.
            Q_EMIT delegate->commitData(editor);
        }
        Q_EMIT delegate->closeEditor(editor, cancel ? QAbstractItemDelegate::RevertModelCache
                                                    : QAbstractItemDelegate::SubmitModelCache);
    }

    // The image lists belong to the caller; the tree does not delete them.
    CImageList* imageList = nullptr;
    CImageList* stateImageList = nullptr;
    // A raw pointer into the tree; DeleteItem and DeleteAllItems reset it so that it does not
    // outlive its item.
    QTreeWidgetItem* dropTarget = nullptr;
    CLabelDelegate* delegate;
    // What caused a selection change. The input handlers set it around the base call alone, so a
    // change from code reports TVC_UNKNOWN.
    UINT inputAction = TVC_UNKNOWN;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // The press is remembered here so that mouseMoveEvent can tell a drag from a click and
        // name the item where it began.
        m_pressItem = itemAt(event->position().toPoint());
        m_pressPoint = event->position().toPoint();
        m_pressButton = event->button();
        m_dragSent = false;
        // Qt moves the current item inside the base call, and OnCurrentChanged reads this value
        // there.
        inputAction = TVC_BYMOUSE;
        QTreeWidget::mousePressEvent(event);
        inputAction = TVC_UNKNOWN;
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        const bool dragging = (event->buttons() & (Qt::LeftButton | Qt::RightButton)) != 0;
        // One drag is reported per press, and it has to start on an item. The distance is
        // horizontal plus vertical: with a start distance of 10, 6 across and 4 down is enough.
        if (dragging && !m_dragSent && m_pressItem != nullptr &&
            (platform::ui::WindowStyle(this) & TVS_DISABLEDRAGDROP) == 0 &&
            (event->position().toPoint() - m_pressPoint).manhattanLength() >=
                QApplication::startDragDistance())
        {
            m_dragSent = true;
            NMTREEVIEWW info;
            info.hdr.code = m_pressButton == Qt::RightButton ? TVN_BEGINRDRAGW : TVN_BEGINDRAGW;
            info.action = TVC_BYMOUSE;
            // Item and point are those of the press, not of the place the pointer has reached by
            // now.
            info.itemNew = ItemRecord(m_pressItem);
            info.ptDrag = POINT{m_pressPoint.x(), m_pressPoint.y()};
            Notify(info.hdr);
            return;
        }
        // Once a drag is reported, Qt no longer sees the moves, so the selection does not follow
        // the pointer.
        if (m_dragSent)
        {
            return;
        }
        QTreeWidget::mouseMoveEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        QTreeWidget::mouseReleaseEvent(event);
        // A release that ends a drag is not a click.
        if (m_dragSent)
        {
            m_dragSent = false;
            return;
        }
        NMHDR header;
        header.code = event->button() == Qt::RightButton ? NM_RCLICK : NM_CLICK;
        Notify(header);
    }

    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        inputAction = TVC_BYMOUSE;
        // The base call may expand or collapse the item, so the parent hears of that before
        // NM_DBLCLK.
        QTreeWidget::mouseDoubleClickEvent(event);
        inputAction = TVC_UNKNOWN;
        if (event->button() == Qt::LeftButton)
        {
            NMHDR header;
            header.code = NM_DBLCLK;
            Notify(header);
        }
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        const UINT vk = platform::ui::VirtualKeyFromQt(event->key());
        // A key without a virtual key code is not reported, but Qt still handles it below. The
        // parent's answer to TVN_KEYDOWN is ignored.
        if (vk != 0)
        {
            NMTVKEYDOWN key;
            key.hdr.code = TVN_KEYDOWN;
            key.wVKey = static_cast<WORD>(vk);
            Notify(key.hdr);
        }
        if (vk == VK_F2 && (platform::ui::WindowStyle(this) & TVS_EDITLABELS) != 0)
        {
            BeginEdit(currentItem());
            // F2 is used up here even if the parent refused the edit.
            return;
        }
        inputAction = TVC_BYKEYBOARD;
        QTreeWidget::keyPressEvent(event);
        inputAction = TVC_UNKNOWN;
    }

private:
    QTreeWidgetItem* m_pressItem = nullptr;
    QPoint m_pressPoint;
    Qt::MouseButton m_pressButton = Qt::NoButton;
    // True from the reported start of a drag until the button is released.
    bool m_dragSent = false;
};

CLabelDelegate::CLabelDelegate(CTreeWidget* tree)
    : QStyledItemDelegate(tree)
    , m_tree(tree)
{
}

QWidget* CLabelDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
    if (line != nullptr)
    {
        // EditLabel and GetEditControl hand this line out as a CEdit, so it is registered as a
        // window of the edit class before they look it up.
        platform::ui::SetWindowClassOf(line, &platform::ui::EditWindowClass());
        platform::ui::RegisterWindow(line);
    }
    editor = line;
    return line;
}

// Takes the place of Qt's write to the model: the text goes to the parent and reaches the item on
// a non-zero answer.
void CLabelDelegate::setModelData(QWidget* editorWidget, QAbstractItemModel*, const QModelIndex&) const
{
    auto* line = qobject_cast<QLineEdit*>(editorWidget);
    QTreeWidgetItem* item = editing;
    // Qt may commit the same editor more than once, for example on Enter and again on loss of
    // focus; the later ones stop here.
    if (line == nullptr || item == nullptr || committed)
    {
        return;
    }
    // Set before the parent is asked, so a commit raised while its handler runs is turned away by
    // the test above.
    committed = true;
    std::u16string text = platform::ui::CStringFromQString(line->text()).Str();
    NMTVDISPINFOW info;
    info.hdr.code = TVN_ENDLABELEDITW;
    info.item = m_tree->ItemRecord(item);
    info.item.mask |= TVIF_TEXT;
    info.item.pszText = text.data();
    info.item.cchTextMax = static_cast<int>(text.size());
    if (m_tree->Notify(info.hdr) != 0)
    {
        // Takes the text from the editor, so changes a handler made in the buffer have no effect.
        item->setText(0, line->text());
    }
}

QWidget* CreateTreeWidget(const CREATESTRUCT& cs, QWidget* parent)
{
    auto* tree = new CTreeWidget(parent);
    const auto style = static_cast<DWORD>(cs.style);
    // Qt has one switch for the expand controls of top-level items, so either style turns it on.
    tree->setRootIsDecorated((style & TVS_LINESATROOT) != 0 || (style & TVS_HASBUTTONS) != 0);
    if ((style & TVS_NOHSCROLL) != 0)
    {
        tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    tree->setAllColumnsShowFocus((style & TVS_FULLROWSELECT) != 0);
    return tree;
}

// Leaves handled at false, so the message goes on to its usual processing after the items are
// cleared.
LRESULT TreeProc(QWidget* widget, UINT message, WPARAM, LPARAM, bool* handled)
{
    *handled = false;
    if (message != WM_DESTROY)
    {
        return 0;
    }
    // The parent hears of every item that goes with the window.
    if (auto* tree = dynamic_cast<CTreeWidget*>(widget))
    {
        // Cancelled first, while the edited item still exists to be named in the notification.
        tree->EndEdit(true);
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
        {
            tree->NotifyDeleted(tree->topLevelItem(i));
        }
        // Clearing must not report selection changes for items the parent was just told are gone.
        const QSignalBlocker block(tree);
        tree->clear();
    }
    return 0;
}

CWnd* MakeTree()
{
    return new CTreeCtrl;
}

CTreeWidget* Tree(HWND hwnd)
{
    // Null for a null handle or another kind of widget, which the callers test for.
    return dynamic_cast<CTreeWidget*>(hwnd);
}

} // namespace

const platform::ui::CWindowClass& platform::ui::TreeWindowClass()
{
    static const CWindowClass windowClass{u"SysTreeView32", &CreateTreeWidget, &MakeTree, &TreeProc, nullptr};
    return windowClass;
}

BOOL CTreeCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(u"SysTreeView32", u"", style, rect, parent, id);
}

HTREEITEM CTreeCtrl::InsertItem(LPTVINSERTSTRUCT insert)
{
    CTreeWidget* tree = Tree(m_hWnd);
    if (tree == nullptr || insert == nullptr)
    {
        return nullptr;
    }
    const TVITEMW& in = insert->item;
    // Null stands for the top level from here on.
    QTreeWidgetItem* parent =
        insert->hParent == nullptr || insert->hParent == TVI_ROOT ? nullptr : Item(insert->hParent);
    auto* item = new QTreeWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if ((in.mask & TVIF_TEXT) != 0 && in.pszText != nullptr)
    {
        item->setText(0, platform::ui::QStringFromCString(CString(in.pszText)));
    }
    if ((in.mask & TVIF_PARAM) != 0)
    {
        item->setData(0, kDataRole, QVariant::fromValue<qlonglong>(in.lParam));
    }
    if ((in.mask & TVIF_IMAGE) != 0)
    {
        item->setData(0, kImageRole, in.iImage);
        // Without an image of its own for the selected state the item keeps its normal one. A
        // selected image given without TVIF_IMAGE is not used.
        item->setData(0, kSelectedImageRole,
                      (in.mask & TVIF_SELECTEDIMAGE) != 0 ? in.iSelectedImage : in.iImage);
    }
    if ((in.mask & TVIF_CHILDREN) != 0 && in.cChildren != 0)
    {
        // Shows the expand button before there are children, so the parent can add them when the
        // item is opened.
        item->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    }

    const int count = parent != nullptr ? parent->childCount() : tree->topLevelItemCount();
    const auto childAt = [&](int i) { return parent != nullptr ? parent->child(i) : tree->topLevelItem(i); };
    // The end of the list is the default; it also serves TVI_LAST, a null handle and a handle that
    // is not among these siblings.
    int index = count;
    if (insert->hInsertAfter == TVI_FIRST)
    {
        index = 0;
    }
    else if (insert->hInsertAfter == TVI_SORT)
    {
        index = 0;
        // Stops at the first sibling that sorts after the new text, which expects the siblings to
        // be in order already. "B" between "a" and "c" gets index 1, and equal texts go behind
        // those already there.
        while (index < count && childAt(index)->text(0).compare(item->text(0), Qt::CaseInsensitive) <= 0)
        {
            ++index;
        }
    }
    else if (insert->hInsertAfter != nullptr && !IsSpecial(insert->hInsertAfter))
    {
        for (int i = 0; i < count; ++i)
        {
            if (childAt(i) == Item(insert->hInsertAfter))
            {
                index = i + 1;
                break;
            }
        }
    }
    {
        // Ends with this scope, so an item inserted as selected still notifies the parent through
        // SetItemState below.
        const QSignalBlocker block(tree);
        if (parent != nullptr)
        {
            parent->insertChild(index, item);
        }
        else
        {
            tree->insertTopLevelItem(index, item);
        }
    }
    // Applied once the item is in the tree, since an item outside a tree can be neither expanded
    // nor current.
    if ((in.mask & TVIF_STATE) != 0)
    {
        SetItemState(Handle(item), in.state, in.stateMask);
    }
    // Done after the state, because the icon depends on whether the item is now current.
    tree->RefreshIcon(item);
    return Handle(item);
}

HTREEITEM CTreeCtrl::InsertItem(UINT mask, LPCTSTR text, int image, int selectedImage, UINT state,
                                UINT stateMask, LPARAM lParam, HTREEITEM parent, HTREEITEM after)
{
    TVINSERTSTRUCTW insert;
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = mask;
    // The cast is harmless, as the call below reads the text and does not write to it.
    insert.item.pszText = const_cast<LPTSTR>(text);
    insert.item.iImage = image;
    insert.item.iSelectedImage = selectedImage;
    insert.item.state = state;
    insert.item.stateMask = stateMask;
    insert.item.lParam = lParam;
    return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, HTREEITEM parent, HTREEITEM after)
{
    // The mask names the text alone, so the zeros for image, state and lParam are not stored.
    return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, int image, int selectedImage, HTREEITEM parent, HTREEITEM after)
{
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selectedImage, 0, 0, 0,
                      parent, after);
}

// The order matters: close the edit, announce the items while they exist, drop pointers to them,
// delete, and then settle the selection.
BOOL CTreeCtrl::DeleteItem(HTREEITEM handle)
{
    CTreeWidget* tree = Tree(m_hWnd);
    if (tree == nullptr)
    {
        return FALSE;
    }
    if (handle == nullptr || handle == TVI_ROOT)
    {
        return DeleteAllItems();
    }
    QTreeWidgetItem* item = Item(handle);
    if (tree->delegate->editing != nullptr)
    {
        // Ends an edit on whichever item is open, inside the deleted branch or not.
        tree->EndEdit(true);
    }
    tree->NotifyDeleted(item);
    QTreeWidgetItem* current = tree->currentItem();
    bool currentGoes = false;
    // The current item goes if it is the deleted item or lies below it, so the walk climbs to the
    // root.
    for (QTreeWidgetItem* p = current; p != nullptr; p = p->parent())
    {
        currentGoes = currentGoes || p == item;
    }
    // The same walk for the drop target, which would be left pointing at freed memory.
    for (QTreeWidgetItem* p = tree->dropTarget; p != nullptr; p = p->parent())
    {
        if (p == item)
        {
            tree->dropTarget = nullptr;
            break;
        }
    }
    {
        const QSignalBlocker block(tree);
        // The destructor takes the item out of the tree and deletes everything below it.
        delete item;
    }
    if (currentGoes)
    {
        // The selection moves on, as the tree tells its parent.
        QTreeWidgetItem* next = tree->currentItem();
        {
            // Qt chose a new current item while its signals were blocked. Clearing it silently
            // makes the call below a real change, which the parent then hears of; setting the same
            // item again would raise nothing.
            const QSignalBlocker block(tree);
            tree->setCurrentItem(nullptr);
        }
        if (next != nullptr)
        {
            tree->setCurrentItem(next);
        }
        else
        {
            // Nothing is left to select, so the parent gets TVN_SELCHANGED with both records
            // empty.
            NMTREEVIEWW info;
            info.hdr.code = TVN_SELCHANGEDW;
            tree->Notify(info.hdr);
        }
    }
    return TRUE;
}

BOOL CTreeCtrl::DeleteAllItems()
{
    CTreeWidget* tree = Tree(m_hWnd);
    if (tree == nullptr)
    {
        return FALSE;
    }
    tree->EndEdit(true);
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
    {
        tree->NotifyDeleted(tree->topLevelItem(i));
    }
    // Read before clear, which takes the current item away.
    const bool hadSelection = tree->currentItem() != nullptr;
    {
        const QSignalBlocker block(tree);
        tree->clear();
    }
    tree->dropTarget = nullptr;
    // The parent hears of a lost selection just when there was one.
    if (hadSelection)
    {
        NMTREEVIEWW info;
        info.hdr.code = TVN_SELCHANGEDW;
        tree->Notify(info.hdr);
    }
    return TRUE;
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const
{
    if (item == nullptr || IsSpecial(item))
    {
        return CString();
    }
    return platform::ui::CStringFromQString(Item(item)->text(0));
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCTSTR text)
{
    if (item == nullptr || IsSpecial(item))
    {
        return FALSE;
    }
    // A null text empties the label.
    Item(item)->setText(0, platform::ui::QStringFromCString(CString(text != nullptr ? text : u"")));
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const
{
    if (item == nullptr || IsSpecial(item))
    {
        return 0;
    }
    // An item without data gives 0. Value and notifications share one role, so what SetItemData
    // stores is the lParam the parent receives.
    return static_cast<DWORD_PTR>(Item(item)->data(0, kDataRole).toLongLong());
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data)
{
    if (item == nullptr || IsSpecial(item))
    {
        return FALSE;
    }
    // Stored as a signed 64-bit number and cast back when read, so a pointer comes through
    // unchanged.
    Item(item)->setData(0, kDataRole, QVariant::fromValue<qlonglong>(static_cast<qlonglong>(data)));
    return TRUE;
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const
{
    if (item == nullptr || IsSpecial(item))
    {
        return FALSE;
    }
    // An item without images gives 0, which looks the same as image 0.
    image = Item(item)->data(0, kImageRole).toInt();
    selectedImage = Item(item)->data(0, kSelectedImageRole).toInt();
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage)
{
    CTreeWidget* tree = Tree(m_hWnd);
    if (tree == nullptr || item == nullptr || IsSpecial(item))
    {
        return FALSE;
    }
    Item(item)->setData(0, kImageRole, image);
    Item(item)->setData(0, kSelectedImageRole, selectedImage);
    tree->RefreshIcon(Item(item));
    return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT stateMask) const
{
    CTreeWidget* tree = Tree(m_hWnd);
    if (tree == nullptr || item == nullptr || IsSpecial(item))
    {
        return 0;
    }
    return tree->StateOf(Item(item)) & stateMask;
}

// Changes the bits named in stateMask and leaves the others. Bold and drop highlight are also
// applied to the item's looks; expansion and selection go to Qt and are not stored.
BOOL CTreeCtrl::SetItemState(HTREEITEM handle, UINT state, UINT stateMask)
{
    CTreeWidget* tree = Tree(m_hWnd);
    if (tree == nullptr || handle == nullptr || IsSpecial(handle))
    {
        return FALSE;
    }
    QTreeWidgetItem* item = Item(handle);
    // With bold stored, state and mask both TVIS_CUT give bold and cut; a state bit outside the
    // mask is dropped.
    const UINT kept = (item->data(0, kStateRole).toUInt() & ~stateMask) | (state & stateMask);
    item->setData(0, kStateRole, kept & (TVIS_BOLD | TVIS_CUT | TVIS_DROPHILITED));
    if ((stateMask & TVIS_BOLD) != 0)
    {
        QFont font = item->font(0);
        font.setBold((state & TVIS_BOLD) != 0);
        item->setFont(0, font);
    }
    if ((stateMask & TVIS_DROPHILITED) != 0)
    {
        // An empty brush gives the item back its default colours.
        item->setBackground(0, (state & TVIS_DROPHILITED) != 0 ? tree->palette().highlight() : QBrush());
        item->setForeground(0,
                            (state & TVIS_DROPHILITED) != 0 ? tree->palette().highlightedText() : QBrush());
    }
    if ((stateMask & TVIS_EXPANDED) != 0)
    {
        // Expansion from code is silent, unlike the selection below, which goes through the
        // parent's questions.
        const QSignalBlocker block(tree);
        item->setExpanded((state & TVIS_EXPANDED) != 0);
    }
    if ((stateMask & TVIS_SELECTED) != 0 && (state & TVIS_SELECTED) != 0)
    {
        tree->setCurrentItem(item);
    }
    return TRUE;
}

BOOL CTreeCtrl::GetItem(TVITEM* record) const
{
    CTreeWidget* tree = Tree(m_hWnd);
    if (tree == nullptr || record == nullptr || record->hItem == nullptr || IsSpecial(record->hItem))
    {
        return FALSE;
    }
    QTreeWidgetItem* item = Item(record->hItem);
    if ((record->mask & TVIF_TEXT) != 0 && record->pszText != nullptr && record->cchTextMax > 0)
    {
        const CString text = GetItemText(record->hItem);
        // Leaves room for the closing zero: with cchTextMax 4, "Monitor" is copied as "Mon".
        const int count = std::min(text.GetLength(), record->cchTextMax - 1);
        std::copy_n(text.GetString(), count, record->pszText);
        record->pszText[count] = 0;
    }
    if ((record->mask & TVIF_PARAM) != 0)
    {
        record->lParam = static_cast<LPARAM>(item->data(0, kDataRole).toLongLong());
    }
    if ((record->mask & TVIF_IMAGE) != 0)
    {
        record->iImage = item->data(0, kImageRole).toInt();
    }
    if ((record->mask & TVIF_SELECTEDIMAGE) != 0)
    {
        record->iSelectedImage = item->data(0, kSelectedImageRole).toInt();
    }
    if ((record->mask & TVIF_STATE) != 0)
    {
        // A zero stateMask asks for the whole state.
        record->state = tree->StateOf(item) & (record->stateMask != 0 ? record->stateMask : ~0u);
    }
    if ((record->mask & TVIF_CHILDREN) != 0)
    {
        record->cChildren = item->childCount() > 0 ? 1 : 0;
    }
    return TRUE;
}

// Passes each field named in the mask to its own setter, so their rules and refreshes apply here
// too.
BOOL CTreeCtrl::SetItem(TVITEM* record)
{
    if (record == nullptr || record->hItem == nullptr || IsSpecial(record->hItem))
    {
        return FALSE;
    }
    if ((record->mask & TVIF_TEXT) != 0)
    {
        SetItemText(record->hItem, record->pszText);
    }
    if ((record->mask & TVIF_PARAM) != 0)
    {
        SetItemData(record->hItem, static_cast<DWORD_PTR>(record->lParam));
    }
    if ((record->mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE)) != 0)
    {
        int image = 0;
        int selected = 0;
        // Reads both images first, so the one not in the mask is kept: from 2 and 3, a new normal
        // image 5 gives 5 and 3.
        GetItemImage(record->hItem, image, selected);
        SetItemImage(record->hItem, (record->mask & TVIF_IMAGE) != 0 ? record->iImage : image,
                     (record->mask & TVIF_SELECTEDIMAGE) != 0 ? record->iSelectedImage : selected);
    }
    if ((record->mask & TVIF_STATE) != 0)
    {
        SetItemState(record->hItem, record->state, record->stateMask);
    }
    if ((record->mask & TVIF_CHILDREN) != 0)
    {
        // With cChildren 0 the button still appears once the item has real children.
        Item(record->hItem)
            ->setChildIndicatorPolicy(record->cChildren != 0
                                          ? QTreeWidgetItem::ShowIndicator
                                          : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    }
    return TRUE;
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const
{
    if (item == nullptr || IsSpecial(item))
    {
        return FALSE;
    }
    // Also true for an item that merely shows the expand button, whose children may not have been
    // added yet.
    return Item(item)->childCount() > 0 ||
           Item(item)->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator;
}

UINT CTreeCtrl::GetCount() const
{
    CTreeWidget* tree = Tree(m_hWnd);
    UINT count = 0;
    if (tree != nullptr)
    {
        // Walks the whole tree, collapsed branches included, so the cost grows with the number of
        // items.
        for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it)
        {
            ++count;
        }
    }
    return count;
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM handle, UINT code) const
{
    CTreeWidget* tree = Tree(m_hWnd);
    if (tree == nullptr)
    {
        return nullptr;
    }
    // Without a real item the sibling, parent and visible-neighbour codes give null, while
    // TVGN_CHILD gives the first top-level item.
    QTreeWidgetItem* item = handle != nullptr && !IsSpecial(handle) ? Item(handle) : nullptr;
    // Steps within the item's own level, taking the list from its parent or from the tree. The
    // first item with -1 gives index -1 and so null.
    const auto sibling = [&](int delta) -> QTreeWidgetItem*
    {
        if (item == nullptr)
        {
            return nullptr;
        }
        QTreeWidgetItem* parent = item->parent();
        const int index = parent != nullptr ? parent->indexOfChild(item) : tree->indexOfTopLevelItem(item);
        const int count = parent != nullptr ? parent->childCount() : tree->topLevelItemCount();
        const int at = index + delta;
        if (at < 0 || at >= count)
        {
            return nullptr;
        }
        return parent != nullptr ? parent->child(at) : tree->topLevelItem(at);
    };
    switch (code)
    {
    case TVGN_ROOT:
        // Null for an empty tree, as topLevelItem returns null for an index out of range.
        return Handle(tree->topLevelItem(0));
    case TVGN_NEXT:
        return Handle(sibling(1));
    case TVGN_PREVIOUS:
        return Handle(sibling(-1));
    case TVGN_PARENT:
        return item != nullptr ? Handle(item->parent()) : nullptr;
    case TVGN_CHILD:
        if (item == nullptr)
        {
            return Handle(tree->topLevelItem(0));
        }
        return Handle(item->child(0));
    case TVGN_CARET:
        return Handle(tree->currentItem());
    case TVGN_DROPHILITE:
        return Handle(tree->dropTarget);
    case TVGN_FIRSTVISIBLE:
        // The item at the top left corner of the viewport, which depends on the scroll position.
        return Handle(tree->itemAt(QPoint(1, 1)));
    case TVGN_NEXTVISIBLE:
        // Follows the rows as expanded, so it can enter a child or leave a branch, and may name a
        // row scrolled out of view.
        return item != nullptr ? Handle(tree->itemBelow(item)) : nullptr;
    case TVGN_PREVIOUSVISIBLE:
        return item != nullptr ? Handle(tree->itemAbove(item)) : nullptr;
    case TVGN_LASTVISIBLE:
    {
        QTreeWidgetItem* last = tree->topLevelItem(tree->topLevelItemCount() - 1);
        // Goes down through last children while they are open: a closed last item is itself the
        // answer, an open one passes the search to its last child. The scroll position plays no
        // part.
        while (last != nullptr && last->isExpanded() && last->childCount() > 0)
        {
            last = last->child(last->childCount() - 1);
        }
        return Handle(last);
    }
    default:
        return nullptr;
    }
}

BOOL CTreeCtrl::SelectItem(HTREEITEM item)
{
    CTreeWidget* tree = Tree(m_hWnd);
    if (tree == nullptr)
    {
        return FALSE;
    }
    // Null clears the selection.
    QTreeWidgetItem* target = item != nullptr && !IsSpecial(item) ? Item(item) : nullptr;
    if (target != nullptr)
    {
        for (QTreeWidgetItem* p = target->parent(); p != nullptr; p = p->parent())
        {
            // The ancestors are opened without telling the parent; the selection below does
            // notify.
            const QSignalBlocker block(tree);
            p->setExpanded(true);
        }
    }
    tree->setCurrentItem(target);
    if (target != nullptr)
    {
        tree->scrollToItem(target);
    }
    // The parent may have refused and put the old item back, so the result is read from the tree.
    return tree->currentItem() == target;
}

BOOL CTreeCtrl::Select(HTREEITEM item, UINT code)
{
    switch (code)
    {
    case TVGN_CARET:
        return SelectItem(item);
    case TVGN_DROPHILITE:
        return SelectDropTarget(item);
    case TVGN_FIRSTVISIBLE:
        return EnsureVisible(item);
    default:
        return FALSE;
    }
}

BOOL CTreeCtrl::SelectDropTarget(HTREEITEM item)
{
    CTreeWidget* tree = Tree(m_hWnd);
    if (tree == nullptr)
    {
        return FALSE;
    }
    // The old highlight is removed while the pointer still names it, so at most one drop target is
    // lit through this method. A null item just clears it.
    if (tree->dropTarget != nullptr)
    {
        SetItemState(Handle(tree->dropTarget), 0, TVIS_DROPHILITED);
    }
    tree->dropTarget = item != nullptr && !IsSpecial(item) ? Item(item) : nullptr;
    if (tree->dropTarget != nullptr)
    {
        SetItemState(item, TVIS_DROPHILITED, TVIS_DROPHILITED);
    }
    return TRUE;
}

BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code)
{
    CTreeWidget* tree = Tree(m_hWnd);
    if (tree == nullptr || item == nullptr || IsSpecial(item))
    {
        return FALSE;
    }
    QTreeWidgetItem* target = Item(item);
    // Expanding from code sends no TVN_ITEMEXPANDING or TVN_ITEMEXPANDED; those come from changes
    // made in the view.
    const QSignalBlocker block(tree);
    // The low two bits hold the action and higher flag bits are ignored.
    switch (code & 0x3)
    {
    case TVE_EXPAND:
        target->setExpanded(true);
        break;
    case TVE_COLLAPSE:
        target->setExpanded(false);
        break;
    case TVE_TOGGLE:
        target->setExpanded(!target->isExpanded());
        break;
    default:
        return FALSE;
    }
    return TRUE;
}

BOOL CTreeCtrl::EnsureVisible(HTREEITEM item)
{
    CTreeWidget* tree = Tree(m_hWnd);
    if (tree == nullptr || item == nullptr || IsSpecial(item))
    {
        return FALSE;
    }
    {
        const QSignalBlocker block(tree);
        // An item inside a closed branch has no row to scroll to, so its ancestors are opened
        // first, without notifications.
        for (QTreeWidgetItem* p = Item(item)->parent(); p != nullptr; p = p->parent())
        {
            p->setExpanded(true);
        }
    }
    tree->scrollToItem(Item(item));
    return TRUE;
}

HTREEITEM CTreeCtrl::HitTest(CPoint point, UINT* flags) const
{
    TVHITTESTINFO info;
    info.pt = point;
    HTREEITEM item = HitTest(&info);
    if (flags != nullptr)
    {
        *flags = info.flags;
    }
    return item;
}

// Works from the outside in: points beyond the viewport, empty ground, the strip left of the row,
// the icon, the label and the space after it. The point is in viewport coordinates.
HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* info) const
{
    CTreeWidget* tree = Tree(m_hWnd);
    if (tree == nullptr || info == nullptr)
    {
        return nullptr;
    }
    const QPoint p(info->pt.x, info->pt.y);
    const QSize size = tree->viewport()->size();
    info->flags = 0;
    info->hItem = nullptr;
    if (p.y() < 0)
    {
        info->flags = TVHT_ABOVE;
    }
    else if (p.y() >= size.height())
    {
        info->flags = TVHT_BELOW;
    }
    if (p.x() < 0)
    {
        // Combined with the vertical flag: in a viewport of 200 by 100, the point (-5, 120) is
        // both below and to the left.
        info->flags |= TVHT_TOLEFT;
    }
    else if (p.x() >= size.width())
    {
        info->flags |= TVHT_TORIGHT;
    }
    if (info->flags != 0)
    {
        return nullptr;
    }
    QTreeWidgetItem* item = tree->itemAt(p);
    if (item == nullptr)
    {
        info->flags = TVHT_NOWHERE;
        return nullptr;
    }
    const QRect rect = tree->visualItemRect(item);
    info->hItem = Handle(item);
    if (p.x() < rect.left())
    {
        // The button takes up the last indentation step before the row. With the row starting at
        // 40 and steps of 20, x 25 is the button if the item can open, and x 10 is indent.
        const bool button =
            (item->childCount() > 0 || item->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator) &&
            p.x() >= rect.left() - tree->indentation();
        info->flags = button ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
        return info->hItem;
    }
    int x = rect.left();
    if (!item->icon(0).isNull())
    {
        // The icon's width and a gap of 4: with the row at 40 and icons 16 wide, the label starts
        // at 60.
        x += tree->iconSize().width() + 4;
        if (p.x() < x)
        {
            info->flags = TVHT_ONITEMICON;
            return info->hItem;
        }
    }
    // The same 6 pixels of padding as in GetItemRect, so the label's hit area and its rectangle
    // agree; change both together.
    const int textWidth = QFontMetrics(item->font(0)).horizontalAdvance(item->text(0)) + 6;
    info->flags = p.x() < x + textWidth ? TVHT_ONITEMLABEL : TVHT_ONITEMRIGHT;
    return info->hItem;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const
{
    CTreeWidget* tree = Tree(m_hWnd);
    if (tree == nullptr || item == nullptr || IsSpecial(item) || rect == nullptr)
    {
        return FALSE;
    }
    QTreeWidgetItem* target = Item(item);
    const QRect visual = tree->visualItemRect(target);
    // An item inside a closed branch has no visible rectangle.
    if (!visual.isValid())
    {
        return FALSE;
    }
    // The whole row runs from the left edge across the viewport, indentation included.
    if (!textOnly)
    {
        *rect = RECT{0, visual.top(), tree->viewport()->width(), visual.bottom() + 1};
        return TRUE;
    }
    int x = visual.left();
    if (!target->icon(0).isNull())
    {
        // Moves past the icon with the same gap that HitTest uses.
        x += tree->iconSize().width() + 4;
    }
    const int width = QFontMetrics(target->font(0)).horizontalAdvance(target->text(0)) + 6;
    *rect = RECT{x, visual.top(), x + width, visual.bottom() + 1};
    return TRUE;
}

namespace
{
// Sorts one level by taking the children out and putting them back in order. The items themselves
// survive, so handles stay valid, but Qt forgets expansion and selection for items taken out, so
// both are saved and restored.
void SortBy(CTreeWidget* tree, QTreeWidgetItem* parent,
            const std::function<bool(QTreeWidgetItem*, QTreeWidgetItem*)>& less)
{
    const QSignalBlocker block(tree);
    QTreeWidgetItem* current = tree->currentItem();
    std::vector<std::pair<QTreeWidgetItem*, bool>> expanded;
    // Covers the whole tree, because items further down in a moved branch lose their expansion as
    // well.
    for (QTreeWidgetItemIterator it(tree); *it != nullptr; ++it)
    {
        expanded.emplace_back(*it, (*it)->isExpanded());
    }
    // Qt can take an item's children in one call, but top-level items have to be taken one by one.
    QList<QTreeWidgetItem*> children = parent != nullptr ? parent->takeChildren()
                                                         : [&]
    {
        QList<QTreeWidgetItem*> top;
        while (tree->topLevelItemCount() > 0)
        {
            top.append(tree->takeTopLevelItem(0));
        }
        return top;
    }();
    // Stable, so items that compare equal keep their order.
    std::stable_sort(children.begin(), children.end(), less);
    if (parent != nullptr)
    {
        parent->addChildren(children);
    }
    else
    {
        tree->addTopLevelItems(children);
    }
    for (const auto& [item, open] : expanded)
    {
        item->setExpanded(open);
    }
    // Still under the blocker: the same item is current as before, so the parent has nothing to
    // hear.
    tree->setCurrentItem(current);
}
} // namespace

BOOL CTreeCtrl::SortChildren(HTREEITEM item)
{
    CTreeWidget* tree = Tree(m_hWnd);
    if (tree == nullptr)
    {
        return FALSE;
    }
    // Null or a marker such as TVI_ROOT sorts the top level. Deeper levels keep their order.
    QTreeWidgetItem* parent = item != nullptr && !IsSpecial(item) ? Item(item) : nullptr;
    SortBy(tree, parent,
           [](QTreeWidgetItem* a, QTreeWidgetItem* b)
           { return a->text(0).compare(b->text(0), Qt::CaseInsensitive) < 0; });
    return TRUE;
}

BOOL CTreeCtrl::SortChildrenCB(LPTVSORTCB sort)
{
    CTreeWidget* tree = Tree(m_hWnd);
    if (tree == nullptr || sort == nullptr || sort->lpfnCompare == nullptr)
    {
        return FALSE;
    }
    QTreeWidgetItem* parent =
        sort->hParent != nullptr && !IsSpecial(sort->hParent) ? Item(sort->hParent) : nullptr;
    SortBy(tree, parent,
           [sort](QTreeWidgetItem* a, QTreeWidgetItem* b)
           {
               // The callback sees the two lParams and the caller's own value; a negative result
               // puts the first item ahead. Its answers must form a consistent order, as
               // std::stable_sort requires.
               return sort->lpfnCompare(static_cast<LPARAM>(a->data(0, kDataRole).toLongLong()),
                                        static_cast<LPARAM>(b->data(0, kDataRole).toLongLong()),
                                        sort->lParam) < 0;
           });
    return TRUE;
}

CEdit* CTreeCtrl::EditLabel(HTREEITEM item)
{
    CTreeWidget* tree = Tree(m_hWnd);
    if (tree == nullptr || item == nullptr || IsSpecial(item))
    {
        return nullptr;
    }
    // Focus is taken before the editor opens; taking it afterwards would pull it from the editor,
    // which closes on losing it.
    tree->setFocus(Qt::OtherFocusReason);
    QLineEdit* editor = tree->BeginEdit(Item(item));
    return editor != nullptr ? static_cast<CEdit*>(CWnd::FromHandle(editor)) : nullptr;
}

CEdit* CTreeCtrl::GetEditControl() const
{
    CTreeWidget* tree = Tree(m_hWnd);
    // Qt may delete a closed editor a little later, so the editor alone does not prove that an
    // edit is open; editing does.
    if (tree == nullptr || tree->delegate->editor == nullptr || tree->delegate->editing == nullptr)
    {
        return nullptr;
    }
    return static_cast<CEdit*>(CWnd::FromHandle(tree->delegate->editor));
}

BOOL CTreeCtrl::EndEditLabelNow(BOOL cancel)
{
    CTreeWidget* tree = Tree(m_hWnd);
    if (tree == nullptr || tree->delegate->editing == nullptr)
    {
        return FALSE;
    }
    // Without cancel the text is offered to the parent, which may still refuse it. TRUE tells that
    // an edit was open, not that the text was kept.
    tree->EndEdit(cancel != FALSE);
    return TRUE;
}

CImageList* CTreeCtrl::SetImageList(CImageList* imageList, int kind)
{
    CTreeWidget* tree = Tree(m_hWnd);
    if (tree == nullptr)
    {
        return nullptr;
    }
    // A reference to the field, so the exchange below works for either list.
    CImageList*& slot = kind == TVSIL_STATE ? tree->stateImageList : tree->imageList;
    CImageList* previous = slot;
    slot = imageList;
    if (kind != TVSIL_STATE)
    {
        int cx = 16;
        int cy = 16;
        if (imageList != nullptr && imageList->GetIconSize(&cx, &cy))
        {
            tree->setIconSize(QSize(cx, cy));
        }
        // The items hold finished icons rather than indexes, so they are built again from the new
        // list; a null list removes them.
        tree->RefreshAllIcons();
    }
    return previous;
}

CImageList* CTreeCtrl::GetImageList(int kind) const
{
    CTreeWidget* tree = Tree(m_hWnd);
    if (tree == nullptr)
    {
        return nullptr;
    }
    return kind == TVSIL_STATE ? tree->stateImageList : tree->imageList;
}

// Draws the item into a new image list, which the caller has to delete. Null when there is no such
// item or the list cannot be filled.
CImageList* CTreeCtrl::CreateDragImage(HTREEITEM item)
{
    CTreeWidget* tree = Tree(m_hWnd);
    if (tree == nullptr || item == nullptr || IsSpecial(item))
    {
        return nullptr;
    }
    // The item as the tree shows it: its image and its label on the tree's ground.
    QTreeWidgetItem* source = Item(item);
    QImage icon;
    if (tree->imageList != nullptr)
    {
        // The normal image is used, even if the item is selected.
        const QVariant index = source->data(0, kImageRole);
        icon = index.isValid() ? tree->imageList->GetImage(index.toInt()) : QImage();
    }
    const QFont font = source->font(0);
    const QFontMetrics metrics(font);
    const int textLeft = icon.isNull() ? 0 : icon.width() + 4;
    // With an icon 16 wide and a text of 50, the text part starts at 20 and the image is 76 wide;
    // the 6 is padding around the text.
    const int width = textLeft + metrics.horizontalAdvance(source->text(0)) + 6;
    const int height = std::max(icon.height(), metrics.height() + 2);
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(tree->palette().color(QPalette::Base));
    {
        // The scope ends the painter before the image is handed to the list.
        QPainter painter(&image);
        if (!icon.isNull())
        {
            painter.drawImage(0, (height - icon.height()) / 2, icon);
        }
        painter.setFont(font);
        painter.setPen(tree->palette().color(QPalette::Text));
        painter.drawText(QRect(textLeft + 3, 0, width - textLeft - 3, height),
                         Qt::AlignVCenter | Qt::AlignLeft, source->text(0));
    }
    auto list = std::make_unique<CImageList>();
    // The first image added must get index 0; on any other result the unique_ptr frees the list.
    if (!list->Create(width, height, ILC_COLOR32, 1, 0) || list->Add(image) != 0)
    {
        return nullptr;
    }
    return list.release();
}

COLORREF CTreeCtrl::SetBkColor(COLORREF color)
{
    if (m_hWnd == nullptr)
    {
        return static_cast<COLORREF>(-1);
    }
    QPalette palette = m_hWnd->palette();
    const QColor previous = palette.color(QPalette::Base);
    // The value -1 changes nothing and just asks for the present colour. It is also the answer
    // when there is no window.
    if (color != static_cast<COLORREF>(-1))
    {
        palette.setColor(QPalette::Base, QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
        // palette is a copy, so the change takes effect when it is set back.
        m_hWnd->setPalette(palette);
    }
    return RGB(previous.red(), previous.green(), previous.blue());
}

COLORREF CTreeCtrl::SetTextColor(COLORREF color)
{
    if (m_hWnd == nullptr)
    {
        return static_cast<COLORREF>(-1);
    }
    QPalette palette = m_hWnd->palette();
    const QColor previous = palette.color(QPalette::Text);
    // As in SetBkColor, -1 leaves the colour alone. CreateDragImage paints its label with the
    // colour set here.
    if (color != static_cast<COLORREF>(-1))
    {
        palette.setColor(QPalette::Text, QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
        m_hWnd->setPalette(palette);
    }
    return RGB(previous.red(), previous.green(), previous.blue());
}

UINT CTreeCtrl::GetIndent() const
{
    CTreeWidget* tree = Tree(m_hWnd);
    // Pixels per level, the same measure by which HitTest finds the expand button.
    return tree != nullptr ? static_cast<UINT>(tree->indentation()) : 0;
}

/*
 * Implements CListCtrl on top of a QTreeWidget, with a Win32 style interface and notifications to
 * the parent. Each CListCtrl method resolves its window handle to the CListWidget behind it and
 * gives a failure value if there is none. A row's index is its place in the widget's rows vector,
 * not its place in the tree, and Layout rebuilds the tree from that vector. The states vector runs
 * parallel to rows and holds what the parent was last told, so DiffStates can turn Qt signals and
 * program changes alike into LVN_ITEMCHANGED. Code that adds, removes or reorders rows must change
 * both vectors together.
 */
#include "platform/ui/ListCtrl.h"

#include "platform/ui/ImageList.h"
#include "platform/ui/QtString.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/WndHook.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QTreeWidget>

#include <algorithm>
#include <map>
#include <vector>

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace
{

// The three roles hang the item data, image index and group id on column 0 of a row, so they do
// not move when InsertColumn and DeleteColumn shift the texts.
constexpr int kDataRole = Qt::UserRole + 1;
constexpr int kImageRole = Qt::UserRole + 2;
constexpr int kGroupRole = Qt::UserRole + 3;

// The Qt widget behind a CListCtrl. It owns the row items even when they are outside the tree, as
// rows without a known group are while groups are shown; DeleteAll and CListCtrl::DeleteItem
// delete them.
class CListWidget : public QTreeWidget
{
public:
    explicit CListWidget(QWidget* parent)
        : QTreeWidget(parent)
    {
        // Rows and group headers are tree items, but no branch handles are drawn and the user
        // cannot fold a group.
        setRootIsDecorated(false);
        setItemsExpandable(false);
        // Lets Qt measure one row and take its height for the others, which keeps long lists quick
        // to lay out.
        setUniformRowHeights(true);
        setAllColumnsShowFocus(true);
        setColumnCount(0);
        header()->setStretchLastSection(false);
        header()->setSectionsClickable(true);
        platform::ui::AdoptHeader(header());
        // One click can raise both signals. As DiffStates compares against the last report, the
        // second call finds nothing new and sends nothing twice.
        connect(this, &QTreeWidget::itemSelectionChanged, this, &CListWidget::DiffStates);
        connect(this, &QTreeWidget::currentItemChanged, this, &CListWidget::DiffStates);
        connect(header(), &QHeaderView::sectionClicked, this,
                [this](int column)
                {
                    NMLISTVIEW info;
                    info.hdr.code = LVN_COLUMNCLICK;
                    info.iItem = -1;
                    info.iSubItem = column;
                    Notify(info.hdr);
                });
        connect(this, &QTreeWidget::itemDoubleClicked, this,
                [this](QTreeWidgetItem* item, int column)
                {
                    NMLISTVIEW info;
                    info.hdr.code = NM_DBLCLK;
                    // A double click on a group header gives iItem -1, because group items are not
                    // in rows.
                    info.iItem = IndexOf(item);
                    info.iSubItem = column;
                    Notify(info.hdr);
                });
    }

    LRESULT Notify(NMHDR& header) { return platform::ui::NotifyParent(this, header); }

    // Linear search that gives -1 for null and for group headers, since neither is ever put in
    // rows.
    int IndexOf(const QTreeWidgetItem* item) const
    {
        const auto it = std::find(rows.begin(), rows.end(), item);
        return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
    }
    // Bounds-checked lookup; the CListCtrl methods rely on its null to refuse a bad index, -1
    // included.
    QTreeWidgetItem* Row(int index) const
    {
        return index >= 0 && index < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(index)]
                                                                   : nullptr;
    }
    // Builds the state from what Qt holds at this moment, whereas states holds what was last
    // reported. Selected and focused together give 3, focused alone 1.
    UINT StateOf(const QTreeWidgetItem* item) const
    {
        return (item->isSelected() ? LVIS_SELECTED : 0u) | (item == currentItem() ? LVIS_FOCUSED : 0u);
    }

    // Reports every row whose selection or focus changed since the last report.
    void DiffStates()
    {
        // A handler of LVN_ITEMCHANGED may change the selection and so come back here. The nested
        // call returns at once and the running loop goes on, comparing the rows still ahead of it
        // with their current state.
        if (m_diffing)
        {
            return;
        }
        m_diffing = true;
        for (std::size_t i = 0; i < rows.size(); ++i)
        {
            QTreeWidgetItem* item = rows[i];
            const UINT now = StateOf(item);
            const UINT before = states[i];
            if (now == before)
            {
                continue;
            }
            // Stored before the parent is told: the handler may insert or delete rows, after which
            // index i could mean another row. For a row that was selected and focused and loses
            // the selection, before is 3 and now is 1.
            states[i] = now;
            NMLISTVIEW info;
            info.hdr.code = LVN_ITEMCHANGED;
            info.iItem = static_cast<int>(i);
            info.uNewState = now;
            info.uOldState = before;
            info.uChanged = LVIF_STATE;
            info.lParam = static_cast<LPARAM>(item->data(0, kDataRole).toLongLong());
            Notify(info.hdr);
        }
        m_diffing = false;
    }

    QTreeWidgetItem* GroupItem(int id) const
    {
        const auto it = groups.find(id);
        return it != groups.end() ? it->second : nullptr;
    }

    // Puts every row where the view shows it: in its group's row order, or at the top level.
    void Layout()
    {
        // Taking rows out and putting them back disturbs selection and current item; with the
        // signals blocked the parent is not told of these passing states.
        const QSignalBlocker block(this);
        for (QTreeWidgetItem* row : rows)
        {
            // A row inside a group has that group as its parent. A top-level row has a null parent
            // and must be looked up in the tree, and a row that is in neither place needs no
            // removal.
            if (QTreeWidgetItem* parent = row->parent())
            {
                parent->removeChild(row);
            }
            else if (const int at = indexOfTopLevelItem(row); at >= 0)
            {
                takeTopLevelItem(at);
            }
        }
        // All rows are out by now, so appending them in vector order is enough to get the order
        // right. With rows A, B, C in groups 1, 2, 1, group 1 receives A and C and group 2
        // receives B.
        for (QTreeWidgetItem* row : rows)
        {
            QTreeWidgetItem* group = groupView ? GroupItem(row->data(0, kGroupRole).toInt()) : nullptr;
            if (group != nullptr)
            {
                group->addChild(row);
            }
            else if (!groupView)
            {
                // Reached with groups off. With groups on, a row whose id matches no group stays
                // out of the tree but keeps its index in rows.
                addTopLevelItem(row);
            }
        }
        // Group items stay in the tree while groups are off and are just hidden, so switching back
        // needs no rebuilding of them. They are expanded here because the user has no means to do
        // it.
        for (const auto& [id, group] : groups)
        {
            group->setHidden(!groupView);
            group->setExpanded(true);
        }
        setRootIsDecorated(false);
        setIndentation(groupView ? 8 : 0);
    }

    // Copies the icon from the image list into the item, so it must run again whenever the row's
    // image index or the image list changes. Without a list, or for a row never given an image,
    // the icon is cleared.
    void RefreshIcon(QTreeWidgetItem* item)
    {
        const QVariant image = item->data(0, kImageRole);
        item->setIcon(0,
                      imageList != nullptr && image.isValid() ? imageList->GetIcon(image.toInt()) : QIcon());
    }

    // The parent answers TRUE to LVN_DELETEALLITEMS to be spared the LVN_DELETEITEM of each row.
    void DeleteAll()
    {
        NMLISTVIEW all;
        all.hdr.code = LVN_DELETEALLITEMS;
        all.iItem = -1;
        // The test for an empty list comes first, so an empty list sends no LVN_DELETEALLITEMS. An
        // answer other than 0 turns off the notices per row.
        const bool each = rows.empty() || Notify(all.hdr) == 0;
        if (each)
        {
            // All notices go out before the first row is deleted, so the indexes stay valid and
            // the parent can still read a row's texts and data, for example to free what lParam
            // points to.
            for (std::size_t i = 0; i < rows.size(); ++i)
            {
                NMLISTVIEW info;
                info.hdr.code = LVN_DELETEITEM;
                info.iItem = static_cast<int>(i);
                info.lParam = static_cast<LPARAM>(rows[i]->data(0, kDataRole).toLongLong());
                Notify(info.hdr);
            }
        }
        const QSignalBlocker block(this);
        for (QTreeWidgetItem* row : rows)
        {
            // Deleting a QTreeWidgetItem also takes it out of its tree or group. The group items
            // themselves remain.
            delete row;
        }
        rows.clear();
        // The old states go with the rows, so the vanished selection is not reported as
        // LVN_ITEMCHANGED.
        states.clear();
    }

    // Rows in list order; the position here is the index that callers and notifications use.
    std::vector<QTreeWidgetItem*> rows;
    // The state last reported for the row at the same position; must have the same length as rows.
    std::vector<UINT> states;
    // Group header items by group id. They are top-level items of the tree, and the map gives the
    // lookup Layout needs.
    std::map<int, QTreeWidgetItem*> groups;
    bool groupView = false;
    // Borrowed: nothing here deletes it, and RefreshIcon reads it for as long as it is set, so it
    // has to outlive its use by the list.
    CImageList* imageList = nullptr;
    DWORD exStyle = 0;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // Qt goes first, so that its own handling of the release is done before the parent hears
        // of the click.
        QTreeWidget::mouseReleaseEvent(event);
        NMLISTVIEW info;
        info.hdr.code = event->button() == Qt::RightButton ? NM_RCLICK : NM_CLICK;
        const QPoint p = event->position().toPoint();
        // A click on empty space is reported too, with iItem -1.
        info.iItem = IndexOf(itemAt(p));
        info.iSubItem = columnAt(p.x());
        info.ptAction = POINT{p.x(), p.y()};
        Notify(info.hdr);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // A key without a virtual key code sends no LVN_KEYDOWN but still reaches Qt's own
        // handling.
        const UINT vk = platform::ui::VirtualKeyFromQt(event->key());
        if (vk != 0)
        {
            NMLVKEYDOWN key;
            key.hdr.code = LVN_KEYDOWN;
            key.wVKey = static_cast<WORD>(vk);
            Notify(key.hdr);
        }
        if (vk == VK_RETURN)
        {
            NMHDR header;
            header.code = NM_RETURN;
            Notify(header);
            // Return ends here as NM_RETURN, after its LVN_KEYDOWN, and is not passed on to
            // QTreeWidget.
            return;
        }
        QTreeWidget::keyPressEvent(event);
    }

private:
    bool m_diffing = false;
};

// Maps the style bits to Qt settings, both at creation and on a later style change. Each setting
// is written for the set and the cleared bit, so a bit that was removed is undone as well. With
// LVS_NOSORTHEADER the header raises no sectionClicked, and so no LVN_COLUMNCLICK is sent.
void ApplyStyle(CListWidget* list, DWORD style)
{
    list->setSelectionMode((style & LVS_SINGLESEL) != 0 ? QAbstractItemView::SingleSelection
                                                        : QAbstractItemView::ExtendedSelection);
    list->setHeaderHidden((style & LVS_NOCOLUMNHEADER) != 0);
    list->header()->setSectionsClickable((style & LVS_NOSORTHEADER) == 0);
}

QWidget* CreateListWidget(const CREATESTRUCT& cs, QWidget* parent)
{
    auto* list = new CListWidget(parent);
    ApplyStyle(list, static_cast<DWORD>(cs.style));
    return list;
}

void ListStyleChanged(QWidget* widget, DWORD, DWORD style)
{
    if (auto* list = dynamic_cast<CListWidget*>(widget))
    {
        ApplyStyle(list, style);
    }
}

// On WM_DESTROY the rows are deleted while the widget still exists, so the parent gets its
// LVN_DELETEITEM notices also when the window closes without DeleteAllItems. This also frees rows
// outside the tree, which Qt would not delete. The message is not marked as handled.
LRESULT ListProc(QWidget* widget, UINT message, WPARAM, LPARAM, bool* handled)
{
    *handled = false;
    if (message == WM_DESTROY)
    {
        if (auto* list = dynamic_cast<CListWidget*>(widget))
        {
            list->DeleteAll();
        }
    }
    return 0;
}

CWnd* MakeList()
{
    return new CListCtrl;
}

// The handle is itself a QWidget pointer. A null handle or a widget of another kind gives null,
// which is why each caller tests the result.
CListWidget* List(HWND hwnd)
{
    return dynamic_cast<CListWidget*>(hwnd);
}

} // namespace

// Ties the class name to the functions that create the widget, make its CWnd, handle messages and
// follow style changes. The object is built on the first call and lives until the program ends, so
// the reference can be kept. CListCtrl::Create passes the same name.
const platform::ui::CWindowClass& platform::ui::ListWindowClass()
{
    static const CWindowClass windowClass{u"SysListView32", &CreateListWidget, &MakeList, &ListProc,
                                          &ListStyleChanged};
    return windowClass;
}

BOOL CListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(u"SysListView32", u"", style, rect, parent, id);
}

// Inserts by shifting texts, as QTreeWidget can add columns only at the end. Titles and widths are
// saved, the new one is slotted in, the column count grows by one and everything is written back.
// Returns the position used: column 9 in a list of 2 columns becomes 2. A negative column is
// refused.
int CListCtrl::InsertColumn(int column, LPCTSTR heading, int format, int width, int)
{
    CListWidget* list = List(m_hWnd);
    if (list == nullptr || column < 0)
    {
        return -1;
    }
    const int count = list->columnCount();
    const int at = std::min(column, count);
    QTreeWidgetItem* headerItem = list->headerItem();
    std::vector<QString> titles;
    std::vector<int> widths;
    for (int i = 0; i < count; ++i)
    {
        titles.push_back(headerItem->text(i));
        widths.push_back(list->columnWidth(i));
    }
    titles.insert(titles.begin() + at,
                  platform::ui::QStringFromCString(CString(heading != nullptr ? heading : u"")));
    // A negative width, which is also the default argument, becomes 100 pixels.
    widths.insert(widths.begin() + at, width < 0 ? 100 : width);
    list->setColumnCount(count + 1);
    for (QTreeWidgetItem* row : list->rows)
    {
        // Runs from right to left so that no text is overwritten before it is copied. With 3
        // columns and at = 1, column 3 takes the text of 2, column 2 that of 1, and column 1 is
        // then emptied.
        for (int i = count; i > at; --i)
        {
            row->setText(i, row->text(i - 1));
        }
        row->setText(at, QString());
    }
    for (int i = 0; i <= count; ++i)
    {
        headerItem->setText(i, titles[static_cast<std::size_t>(i)]);
        list->setColumnWidth(i, widths[static_cast<std::size_t>(i)]);
    }
    // LVCFMT_LEFT is 0 and cannot be tested as a bit, so left is what remains when neither other
    // bit is set.
    const Qt::Alignment align = (format & LVCFMT_RIGHT) != 0    ? Qt::AlignRight
                                : (format & LVCFMT_CENTER) != 0 ? Qt::AlignHCenter
                                                                : Qt::AlignLeft;
    headerItem->setTextAlignment(at, align | Qt::AlignVCenter);
    return at;
}

// Moves the texts, titles and widths right of the column one place to the left and then drops the
// last column. Deleting column 1 of 4 copies 2 to 1 and 3 to 2, then leaves 3 columns.
BOOL CListCtrl::DeleteColumn(int column)
{
    CListWidget* list = List(m_hWnd);
    if (list == nullptr || column < 0 || column >= list->columnCount())
    {
        return FALSE;
    }
    const int count = list->columnCount();
    QTreeWidgetItem* headerItem = list->headerItem();
    for (QTreeWidgetItem* row : list->rows)
    {
        for (int i = column; i + 1 < count; ++i)
        {
            row->setText(i, row->text(i + 1));
        }
    }
    for (int i = column; i + 1 < count; ++i)
    {
        headerItem->setText(i, headerItem->text(i + 1));
        list->setColumnWidth(i, list->columnWidth(i + 1));
    }
    list->setColumnCount(count - 1);
    return TRUE;
}

BOOL CListCtrl::SetColumnWidth(int column, int width)
{
    CListWidget* list = List(m_hWnd);
    if (list == nullptr || column < 0 || column >= list->columnCount())
    {
        return FALSE;
    }
    list->setColumnWidth(column, std::max(width, 0));
    return TRUE;
}

int CListCtrl::GetColumnWidth(int column) const
{
    CListWidget* list = List(m_hWnd);
    return list != nullptr && column >= 0 && column < list->columnCount() ? list->columnWidth(column) : 0;
}

// The cast is unchecked: it depends on FromHandle returning a CHeaderCtrl for the list's header,
// which the constructor hands to AdoptHeader.
CHeaderCtrl* CListCtrl::GetHeaderCtrl() const
{
    CListWidget* list = List(m_hWnd);
    return list != nullptr ? static_cast<CHeaderCtrl*>(CWnd::FromHandle(list->header())) : nullptr;
}

// The overloads all end here. Fields of the LVITEM count only when their mask bit is set. Returns
// the index the row really got, or -1 for a null or negative argument or a missing window.
int CListCtrl::InsertItem(const LVITEM* in)
{
    CListWidget* list = List(m_hWnd);
    if (list == nullptr || in == nullptr || in->iItem < 0)
    {
        return -1;
    }
    auto* item = new QTreeWidgetItem;
    // Replaces Qt's default flags, which would also allow dragging, dropping and checking.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if ((in->mask & LVIF_TEXT) != 0 && in->pszText != nullptr)
    {
        item->setText(0, platform::ui::QStringFromCString(CString(in->pszText)));
    }
    if ((in->mask & LVIF_PARAM) != 0)
    {
        item->setData(0, kDataRole, QVariant::fromValue<qlonglong>(in->lParam));
    }
    if ((in->mask & LVIF_IMAGE) != 0)
    {
        item->setData(0, kImageRole, in->iImage);
    }
    // Without LVIF_GROUPID the row is marked -1, so it counts as having no group.
    item->setData(0, kGroupRole, (in->mask & LVIF_GROUPID) != 0 ? in->iGroupId : -1);
    // An index past the end appends: iItem 10 with 3 rows gives 3.
    const auto at = static_cast<std::size_t>(std::min<int>(in->iItem, static_cast<int>(list->rows.size())));
    list->rows.insert(list->rows.begin() + static_cast<std::ptrdiff_t>(at), item);
    // Keeps states in step with rows. The 0 says nothing has been reported yet, so a state set
    // below shows up as a change from 0.
    list->states.insert(list->states.begin() + static_cast<std::ptrdiff_t>(at), 0u);
    list->Layout();
    list->RefreshIcon(item);
    // Comes after Layout, because Qt can select an item or make it current only once it is in the
    // tree.
    if ((in->mask & LVIF_STATE) != 0)
    {
        SetItemState(static_cast<int>(at), in->state, in->stateMask);
    }
    return static_cast<int>(at);
}

int CListCtrl::InsertItem(UINT mask, int item, LPCTSTR text, UINT state, UINT stateMask, int image,
                          LPARAM lParam)
{
    LVITEM in;
    in.mask = mask;
    in.iItem = item;
    // The cast only fits the field's type; the InsertItem called below reads the text and does not
    // write to it.
    in.pszText = const_cast<LPTSTR>(text);
    in.state = state;
    in.stateMask = stateMask;
    in.iImage = image;
    in.lParam = lParam;
    return InsertItem(&in);
}

int CListCtrl::InsertItem(int item, LPCTSTR text)
{
    return InsertItem(LVIF_TEXT, item, text, 0, 0, 0, 0);
}

int CListCtrl::InsertItem(int item, LPCTSTR text, int image)
{
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, item, text, 0, 0, image, 0);
}

BOOL CListCtrl::DeleteItem(int index)
{
    CListWidget* list = List(m_hWnd);
    QTreeWidgetItem* item = list != nullptr ? list->Row(index) : nullptr;
    if (item == nullptr)
    {
        return FALSE;
    }
    // The parent is told while the row still exists, so it can read the data by index or free what
    // lParam refers to.
    NMLISTVIEW info;
    info.hdr.code = LVN_DELETEITEM;
    info.iItem = index;
    info.lParam = static_cast<LPARAM>(item->data(0, kDataRole).toLongLong());
    list->Notify(info.hdr);
    // Both vectors lose the entry before the item is deleted, so no entry in rows points to a
    // deleted item.
    list->rows.erase(list->rows.begin() + index);
    list->states.erase(list->states.begin() + index);
    {
        const QSignalBlocker block(list);
        delete item;
    }
    // Qt may pass the current item on to a neighbour when the item goes. That happened with
    // signals blocked, so it is reported here, with the new indexes.
    list->DiffStates();
    return TRUE;
}

BOOL CListCtrl::DeleteAllItems()
{
    CListWidget* list = List(m_hWnd);
    if (list == nullptr)
    {
        return FALSE;
    }
    list->DeleteAll();
    return TRUE;
}

int CListCtrl::GetItemCount() const
{
    CListWidget* list = List(m_hWnd);
    return list != nullptr ? static_cast<int>(list->rows.size()) : 0;
}

BOOL CListCtrl::SetItemText(int index, int subItem, LPCTSTR text)
{
    CListWidget* list = List(m_hWnd);
    QTreeWidgetItem* item = list != nullptr ? list->Row(index) : nullptr;
    // Column 0 is accepted even while the list has no columns, in line with InsertItem, which
    // writes its text there.
    if (item == nullptr || subItem < 0 || subItem >= std::max(list->columnCount(), 1))
    {
        return FALSE;
    }
    item->setText(subItem, platform::ui::QStringFromCString(CString(text != nullptr ? text : u"")));
    return TRUE;
}

CString CListCtrl::GetItemText(int index, int subItem) const
{
    CListWidget* list = List(m_hWnd);
    QTreeWidgetItem* item = list != nullptr ? list->Row(index) : nullptr;
    return item != nullptr ? platform::ui::CStringFromQString(item->text(subItem)) : CString();
}

BOOL CListCtrl::SetItemData(int index, DWORD_PTR data)
{
    CListWidget* list = List(m_hWnd);
    QTreeWidgetItem* item = list != nullptr ? list->Row(index) : nullptr;
    if (item == nullptr)
    {
        return FALSE;
    }
    // Stored as a signed 64-bit value and cast back by GetItemData, so a pointer kept here returns
    // unchanged.
    item->setData(0, kDataRole, QVariant::fromValue<qlonglong>(static_cast<qlonglong>(data)));
    return TRUE;
}

DWORD_PTR CListCtrl::GetItemData(int index) const
{
    CListWidget* list = List(m_hWnd);
    QTreeWidgetItem* item = list != nullptr ? list->Row(index) : nullptr;
    return item != nullptr ? static_cast<DWORD_PTR>(item->data(0, kDataRole).toLongLong()) : 0;
}

// Changes only what the mask names, each part through the same path as the single setters. Unlike
// InsertItem, LVIF_TEXT with a null text empties the cell.
BOOL CListCtrl::SetItem(const LVITEM* in)
{
    if (in == nullptr)
    {
        return FALSE;
    }
    CListWidget* list = List(m_hWnd);
    QTreeWidgetItem* item = list != nullptr ? list->Row(in->iItem) : nullptr;
    if (item == nullptr)
    {
        return FALSE;
    }
    if ((in->mask & LVIF_TEXT) != 0)
    {
        SetItemText(in->iItem, in->iSubItem, in->pszText);
    }
    if ((in->mask & LVIF_PARAM) != 0)
    {
        SetItemData(in->iItem, static_cast<DWORD_PTR>(in->lParam));
    }
    if ((in->mask & LVIF_IMAGE) != 0)
    {
        item->setData(0, kImageRole, in->iImage);
        list->RefreshIcon(item);
    }
    if ((in->mask & LVIF_GROUPID) != 0)
    {
        item->setData(0, kGroupRole, in->iGroupId);
        // The new group id takes effect in the view only when Layout moves the row to that group's
        // item.
        list->Layout();
    }
    if ((in->mask & LVIF_STATE) != 0)
    {
        SetItemState(in->iItem, in->state, in->stateMask);
    }
    return TRUE;
}

BOOL CListCtrl::GetItem(LVITEM* out) const
{
    CListWidget* list = List(m_hWnd);
    QTreeWidgetItem* item = list != nullptr && out != nullptr ? list->Row(out->iItem) : nullptr;
    if (item == nullptr)
    {
        return FALSE;
    }
    if ((out->mask & LVIF_TEXT) != 0 && out->pszText != nullptr && out->cchTextMax > 0)
    {
        const CString text = GetItemText(out->iItem, out->iSubItem);
        // cchTextMax includes the terminating zero. With room for 5 and the text "Report", 4
        // characters are copied and the buffer holds "Repo".
        const int count = std::min(text.GetLength(), out->cchTextMax - 1);
        std::copy_n(text.GetString(), count, out->pszText);
        out->pszText[count] = 0;
    }
    if ((out->mask & LVIF_PARAM) != 0)
    {
        out->lParam = static_cast<LPARAM>(item->data(0, kDataRole).toLongLong());
    }
    if ((out->mask & LVIF_IMAGE) != 0)
    {
        out->iImage = item->data(0, kImageRole).toInt();
    }
    if ((out->mask & LVIF_STATE) != 0)
    {
        out->state = list->StateOf(item) & out->stateMask;
    }
    if ((out->mask & LVIF_GROUPID) != 0)
    {
        out->iGroupId = item->data(0, kGroupRole).toInt();
    }
    return TRUE;
}

// Changes just the bits in mask, to their value in state. State LVIS_SELECTED with a mask of both
// bits selects the row and takes the focus off it; with a mask of LVIS_SELECTED the focus stays as
// it is.
BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask)
{
    CListWidget* list = List(m_hWnd);
    if (list == nullptr)
    {
        return FALSE;
    }
    // Index -1 sets the state of every row.
    std::vector<QTreeWidgetItem*> targets;
    if (index == -1)
    {
        targets = list->rows;
    }
    else if (QTreeWidgetItem* item = list->Row(index))
    {
        targets.push_back(item);
    }
    else
    {
        return FALSE;
    }
    {
        // Blocked for the whole loop, so that the one DiffStates at the end reports the finished
        // result and not each step on the way.
        const QSignalBlocker block(list);
        for (QTreeWidgetItem* item : targets)
        {
            if ((mask & LVIS_SELECTED) != 0)
            {
                item->setSelected((state & LVIS_SELECTED) != 0);
            }
            if ((mask & LVIS_FOCUSED) != 0)
            {
                if ((state & LVIS_FOCUSED) != 0)
                {
                    // NoUpdate moves the focus without touching the selection, which Qt would
                    // otherwise change along with the current item.
                    list->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
                }
                else if (list->currentItem() == item)
                {
                    list->setCurrentItem(nullptr, 0, QItemSelectionModel::NoUpdate);
                }
            }
        }
    }
    list->viewport()->update();
    list->DiffStates();
    return TRUE;
}

UINT CListCtrl::GetItemState(int index, UINT mask) const
{
    CListWidget* list = List(m_hWnd);
    QTreeWidgetItem* item = list != nullptr ? list->Row(index) : nullptr;
    return item != nullptr ? list->StateOf(item) & mask : 0;
}

// Searches after start, so -1 begins at row 0, and a row must meet all the given flags. With rows
// 1 and 3 selected, LVNI_SELECTED called with -1, 1 and 3 gives 1, 3 and -1. Flags of 0 accept the
// next row whatever its state.
int CListCtrl::GetNextItem(int start, int flags) const
{
    CListWidget* list = List(m_hWnd);
    if (list == nullptr)
    {
        return -1;
    }
    for (int i = start + 1; i < static_cast<int>(list->rows.size()); ++i)
    {
        const UINT state = list->StateOf(list->rows[static_cast<std::size_t>(i)]);
        const bool selectedOk = (flags & LVNI_SELECTED) == 0 || (state & LVIS_SELECTED) != 0;
        const bool focusedOk = (flags & LVNI_FOCUSED) == 0 || (state & LVIS_FOCUSED) != 0;
        if (selectedOk && focusedOk)
        {
            return i;
        }
    }
    return -1;
}

UINT CListCtrl::GetSelectedCount() const
{
    CListWidget* list = List(m_hWnd);
    if (list == nullptr)
    {
        return 0;
    }
    return static_cast<UINT>(std::count_if(list->rows.begin(), list->rows.end(),
                                           [](const QTreeWidgetItem* item) { return item->isSelected(); }));
}

BOOL CListCtrl::EnsureVisible(int index, BOOL)
{
    CListWidget* list = List(m_hWnd);
    QTreeWidgetItem* item = list != nullptr ? list->Row(index) : nullptr;
    if (item == nullptr)
    {
        return FALSE;
    }
    list->scrollToItem(item);
    return TRUE;
}

BOOL CListCtrl::GetItemRect(int index, LPRECT rect, UINT) const
{
    CListWidget* list = List(m_hWnd);
    QTreeWidgetItem* item = list != nullptr ? list->Row(index) : nullptr;
    if (item == nullptr || rect == nullptr)
    {
        return FALSE;
    }
    // QRect's bottom is the last pixel inside, while RECT's is one past it: a row with top 20 and
    // height 18 has bottom() 37 and yields 38. The rectangle spans the full width of the viewport.
    // A row with no place in the view returns FALSE.
    const QRect r = list->visualItemRect(item);
    *rect = RECT{0, r.top(), list->viewport()->width(), r.bottom() + 1};
    return r.isValid();
}

int CListCtrl::HitTest(CPoint point, UINT* flags) const
{
    CListWidget* list = List(m_hWnd);
    // Empty space and group headers both give -1, and so LVHT_NOWHERE.
    const int index = list != nullptr ? list->IndexOf(list->itemAt(QPoint(point.x, point.y))) : -1;
    if (flags != nullptr)
    {
        *flags = index >= 0 ? LVHT_ONITEMLABEL : LVHT_NOWHERE;
    }
    return index;
}

BOOL CListCtrl::SortItems(PFNLVCOMPARE compare, DWORD_PTR data)
{
    CListWidget* list = List(m_hWnd);
    if (list == nullptr || compare == nullptr)
    {
        return FALSE;
    }
    // Each row is sorted together with its last reported state. If states stayed behind, the next
    // DiffStates would report changes that never happened.
    std::vector<std::pair<QTreeWidgetItem*, UINT>> rows;
    for (std::size_t i = 0; i < list->rows.size(); ++i)
    {
        rows.emplace_back(list->rows[i], list->states[i]);
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [&](const auto& a, const auto& b)
                     {
                         // The comparison sees the rows' item data, not their indexes or texts,
                         // and gets data as its third argument. A negative result puts the first
                         // row before the second. Rows never given data compare as 0.
                         return compare(static_cast<LPARAM>(a.first->data(0, kDataRole).toLongLong()),
                                        static_cast<LPARAM>(b.first->data(0, kDataRole).toLongLong()),
                                        static_cast<LPARAM>(data)) < 0;
                     });
    // Layout takes each row out of the tree, which drops its selection and the current item. Both
    // are remembered here as item pointers, since the indexes change, and are put back after it.
    QTreeWidgetItem* current = list->currentItem();
    std::vector<QTreeWidgetItem*> selected;
    for (auto& [item, state] : rows)
    {
        if (item->isSelected())
        {
            selected.push_back(item);
        }
    }
    for (std::size_t i = 0; i < rows.size(); ++i)
    {
        list->rows[i] = rows[i].first;
        list->states[i] = rows[i].second;
    }
    list->Layout();
    // The restored state equals the one before the sort, so the parent need not hear of it.
    const QSignalBlocker block(list);
    list->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem* item : selected)
    {
        item->setSelected(true);
    }
    return TRUE;
}

// Stores all the bits for GetExtendedStyle, but only LVS_EX_GRIDLINES changes the look, through a
// style sheet that is emptied again when the bit is cleared. Returns the previous bits.
DWORD CListCtrl::SetExtendedStyle(DWORD exStyle)
{
    CListWidget* list = List(m_hWnd);
    if (list == nullptr)
    {
        return 0;
    }
    const DWORD previous = list->exStyle;
    list->exStyle = exStyle;
    list->setAllColumnsShowFocus(true);
    list->setStyleSheet((exStyle & LVS_EX_GRIDLINES) != 0
                            ? QStringLiteral("QTreeView::item { border-bottom: 1px solid palette(mid); "
                                             "border-right: 1px solid palette(mid); }")
                            : QString());
    return previous;
}

DWORD CListCtrl::GetExtendedStyle() const
{
    CListWidget* list = List(m_hWnd);
    return list != nullptr ? list->exStyle : 0;
}

// Stores the pointer without taking ownership and returns the earlier one. Rows hold copies of
// their icons, so each is refreshed; null removes the icons.
CImageList* CListCtrl::SetImageList(CImageList* imageList, int)
{
    CListWidget* list = List(m_hWnd);
    if (list == nullptr)
    {
        return nullptr;
    }
    CImageList* previous = list->imageList;
    list->imageList = imageList;
    int cx = 16;
    int cy = 16;
    if (imageList != nullptr && imageList->GetIconSize(&cx, &cy))
    {
        list->setIconSize(QSize(cx, cy));
    }
    for (QTreeWidgetItem* row : list->rows)
    {
        list->RefreshIcon(row);
    }
    return previous;
}

// Returns the colour just set, not the previous one, or -1 without a window.
COLORREF CListCtrl::SetBkColor(COLORREF color)
{
    if (m_hWnd == nullptr)
    {
        return static_cast<COLORREF>(-1);
    }
    QPalette palette = m_hWnd->palette();
    palette.setColor(QPalette::Base, QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    m_hWnd->setPalette(palette);
    return color;
}

COLORREF CListCtrl::SetTextColor(COLORREF color)
{
    if (m_hWnd == nullptr)
    {
        return static_cast<COLORREF>(-1);
    }
    QPalette palette = m_hWnd->palette();
    palette.setColor(QPalette::Text, QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    m_hWnd->setPalette(palette);
    return color;
}

// Returns 1 when the view changed, 0 when it already was as wanted and -1 without a window. Layout
// is needed because rows move between the top level and the groups.
int CListCtrl::EnableGroupView(BOOL enable)
{
    CListWidget* list = List(m_hWnd);
    if (list == nullptr)
    {
        return -1;
    }
    const bool wanted = enable != FALSE;
    if (list->groupView == wanted)
    {
        return 0;
    }
    list->groupView = wanted;
    list->Layout();
    return 1;
}

// Refuses a group without an id or with an id already in use, because Layout finds a row's group
// by id. Returns the position among the groups or -1. Existing rows that carry the id move under
// the new header at once if groups are shown.
int CListCtrl::InsertGroup(int index, PLVGROUP group)
{
    CListWidget* list = List(m_hWnd);
    if (list == nullptr || group == nullptr || (group->mask & LVGF_GROUPID) == 0 ||
        list->groups.count(group->iGroupId) != 0)
    {
        return -1;
    }
    auto* item = new QTreeWidgetItem;
    // Enabled but not selectable, so a header never counts towards the selection.
    item->setFlags(Qt::ItemIsEnabled);
    item->setFirstColumnSpanned(true);
    QFont font = item->font(0);
    font.setBold(true);
    item->setFont(0, font);
    if ((group->mask & LVGF_HEADER) != 0 && group->pszHeader != nullptr)
    {
        item->setText(0, platform::ui::QStringFromCString(CString(group->pszHeader)));
    }
    const int count = static_cast<int>(list->groups.size());
    // Any index outside the range means last: with 2 groups, both -1 and 5 give 2. While groups
    // are off, the hidden headers still stand before the rows, so the position holds in both
    // modes.
    const int at = index < 0 || index > count ? count : index;
    {
        const QSignalBlocker block(list);
        list->insertTopLevelItem(at, item);
    }
    // The span is a setting of the view, so it takes hold once the item is in the tree.
    item->setFirstColumnSpanned(true);
    list->groups[group->iGroupId] = item;
    list->Layout();
    return at;
}

void CListCtrl::RemoveAllGroups()
{
    CListWidget* list = List(m_hWnd);
    if (list == nullptr)
    {
        return;
    }
    // Deleting a group item deletes its children too. The rows are taken out first, or rows would
    // be left with pointers to deleted items.
    for (QTreeWidgetItem* row : list->rows)
    {
        if (QTreeWidgetItem* parent = row->parent())
        {
            const QSignalBlocker block(list);
            parent->removeChild(row);
        }
    }
    for (const auto& [id, group] : list->groups)
    {
        const QSignalBlocker block(list);
        delete group;
    }
    list->groups.clear();
    // Puts the rows back at the top level if groups are off. They keep their group ids, so a group
    // inserted later with the same id collects them again.
    list->Layout();
}

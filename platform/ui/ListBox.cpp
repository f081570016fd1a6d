/*
 * Presents a QListWidget as a window of class "ListBox", with rows addressed from 0 and most
 * failures returned as LB_ERR. The widget holds all the state: texts, selection and one caller
 * value per row; the methods look it up from m_hWnd at each call. Selection changes and double
 * clicks reach the parent as commands if the style has LBS_NOTIFY. Methods that change rows or the
 * selection block the widget's signals first, so the parent is not told of changes made by code.
 */
#include "platform/ui/ListBox.h"

#include "platform/ui/QtString.h"
#include "platform/ui/WindowClass.h"

#include <QListWidget>
#include <QSignalBlocker>

IMPLEMENT_DYNAMIC(CListBox, CWnd)

namespace
{

// Holds the caller's value for a row, apart from the roles Qt uses for display.
constexpr int kDataRole = Qt::UserRole + 1;

QWidget* CreateListWidget(const CREATESTRUCT& cs, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    const auto style = static_cast<DWORD>(cs.style);
    // LBS_EXTENDEDSEL is tested first and wins over LBS_MULTIPLESEL; with neither, one row at most
    // can be selected.
    list->setSelectionMode((style & LBS_EXTENDEDSEL) != 0   ? QAbstractItemView::ExtendedSelection
                           : (style & LBS_MULTIPLESEL) != 0 ? QAbstractItemView::MultiSelection
                                                            : QAbstractItemView::SingleSelection);
    QObject::connect(list, &QListWidget::itemSelectionChanged, list,
                     [list]
                     {
                         // The style is read when the signal comes, not when the list is made, so
                         // a later change of LBS_NOTIFY takes effect.
                         if ((platform::ui::WindowStyle(list) & LBS_NOTIFY) != 0)
                         {
                             platform::ui::NotifyParentCommand(list, LBN_SELCHANGE);
                         }
                     });
    QObject::connect(list, &QListWidget::itemDoubleClicked, list,
                     [list]
                     {
                         if ((platform::ui::WindowStyle(list) & LBS_NOTIFY) != 0)
                         {
                             platform::ui::NotifyParentCommand(list, LBN_DBLCLK);
                         }
                     });
    return list;
}

CWnd* MakeListBox()
{
    return new CListBox;
}

// Null for a null handle or a widget of another type, which the methods turn into their failure
// result.
QListWidget* List(HWND hwnd)
{
    return qobject_cast<QListWidget*>(hwnd);
}

} // namespace

const platform::ui::CWindowClass& platform::ui::ListBoxWindowClass()
{
    static const CWindowClass windowClass{u"ListBox", &CreateListWidget, &MakeListBox, nullptr, nullptr};
    return windowClass;
}

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(u"ListBox", u"", style, rect, parent, id);
}

int CListBox::AddString(LPCTSTR text)
{
    QListWidget* list = List(m_hWnd);
    if (list == nullptr)
    {
        return LB_ERR;
    }
    const QString q = platform::ui::QStringFromCString(CString(text != nullptr ? text : u""));
    int index = list->count();
    if ((GetStyle() & LBS_SORT) != 0)
    {
        index = 0;
        // Finds the first row that sorts after the new text, ignoring case, and so relies on the
        // rows being in order already. Equal texts go behind the existing ones: "pear" added to
        // "apple", "Pear" gets index 2.
        while (index < list->count() && list->item(index)->text().compare(q, Qt::CaseInsensitive) <= 0)
        {
            ++index;
        }
    }
    // Silences the list widget only. Its model is a separate object and still tells the view about
    // the new row.
    const QSignalBlocker block(list);
    list->insertItem(index, q);
    return index;
}

// Puts the text where it is told to, even with LBS_SORT. A negative index appends, and an index
// equal to the count is still valid.
int CListBox::InsertString(int index, LPCTSTR text)
{
    QListWidget* list = List(m_hWnd);
    if (list == nullptr || index > list->count())
    {
        return LB_ERR;
    }
    const int at = index < 0 ? list->count() : index;
    const QSignalBlocker block(list);
    list->insertItem(at, platform::ui::QStringFromCString(CString(text != nullptr ? text : u"")));
    return at;
}

int CListBox::DeleteString(UINT index)
{
    QListWidget* list = List(m_hWnd);
    if (list == nullptr || static_cast<int>(index) >= list->count())
    {
        return LB_ERR;
    }
    const QSignalBlocker block(list);
    // takeItem hands the item over to the caller, so it has to be deleted here. The result is the
    // number of rows left.
    delete list->takeItem(static_cast<int>(index));
    return list->count();
}

void CListBox::ResetContent()
{
    if (QListWidget* list = List(m_hWnd))
    {
        const QSignalBlocker block(list);
        list->clear();
    }
}

int CListBox::GetCount() const
{
    const QListWidget* list = List(m_hWnd);
    return list != nullptr ? list->count() : LB_ERR;
}

int CListBox::GetCurSel() const
{
    const QListWidget* list = List(m_hWnd);
    if (list == nullptr)
    {
        return LB_ERR;
    }
    const int row = list->currentRow();
    // Qt keeps a current row even when that row is not selected, so both are needed for a
    // selection to be reported.
    return row >= 0 && list->item(row)->isSelected() ? row : LB_ERR;
}

int CListBox::SetCurSel(int index)
{
    QListWidget* list = List(m_hWnd);
    if (list == nullptr)
    {
        return LB_ERR;
    }
    const QSignalBlocker block(list);
    list->clearSelection();
    // An index outside the list also clears the selection, but only -1, the request to do so,
    // returns 0.
    if (index < 0 || index >= list->count())
    {
        list->setCurrentRow(-1);
        return index == -1 ? 0 : LB_ERR;
    }
    list->setCurrentRow(index);
    // Current and selected are separate in Qt, and making a row current need not select it in
    // every selection mode.
    list->item(index)->setSelected(true);
    return index;
}

int CListBox::GetSel(int index) const
{
    const QListWidget* list = List(m_hWnd);
    if (list == nullptr || index < 0 || index >= list->count())
    {
        return LB_ERR;
    }
    return list->item(index)->isSelected() ? 1 : 0;
}

int CListBox::SetSel(int index, BOOL select)
{
    QListWidget* list = List(m_hWnd);
    if (list == nullptr || index >= list->count())
    {
        return LB_ERR;
    }
    const QSignalBlocker block(list);
    // A negative index covers all rows: with 5 rows, -1 runs from 0 to 4, while index 2 runs over
    // row 2 alone.
    for (int i = index < 0 ? 0 : index; i < (index < 0 ? list->count() : index + 1); ++i)
    {
        list->item(i)->setSelected(select != FALSE);
    }
    return 0;
}

int CListBox::GetSelCount() const
{
    const QListWidget* list = List(m_hWnd);
    return list != nullptr ? static_cast<int>(list->selectedItems().size()) : LB_ERR;
}

// A bad index gives an empty text, just like an empty row; GetTextLen tells the two apart.
void CListBox::GetText(int index, CString& text) const
{
    const QListWidget* list = List(m_hWnd);
    text = list != nullptr && index >= 0 && index < list->count()
               ? platform::ui::CStringFromQString(list->item(index)->text())
               : CString();
}

// Counts UTF-16 units without a terminating zero, so a buffer needs one more.
int CListBox::GetTextLen(int index) const
{
    const QListWidget* list = List(m_hWnd);
    if (list == nullptr || index < 0 || index >= list->count())
    {
        return LB_ERR;
    }
    return static_cast<int>(list->item(index)->text().size());
}

// A row whose value was never set gives 0. A stored value equal to the converted LB_ERR cannot be
// told from a failure.
DWORD_PTR CListBox::GetItemData(int index) const
{
    const QListWidget* list = List(m_hWnd);
    if (list == nullptr || index < 0 || index >= list->count())
    {
        return static_cast<DWORD_PTR>(LB_ERR);
    }
    return static_cast<DWORD_PTR>(list->item(index)->data(kDataRole).toULongLong());
}

int CListBox::SetItemData(int index, DWORD_PTR data)
{
    QListWidget* list = List(m_hWnd);
    if (list == nullptr || index < 0 || index >= list->count())
    {
        return LB_ERR;
    }
    list->item(index)->setData(kDataRole, QVariant::fromValue<qulonglong>(data));
    return 0;
}

int CListBox::FindStringExact(int start, LPCTSTR text) const
{
    const QListWidget* list = List(m_hWnd);
    if (list == nullptr || list->count() == 0)
    {
        return LB_ERR;
    }
    const QString q = platform::ui::QStringFromCString(CString(text != nullptr ? text : u""));
    const int count = list->count();
    // The search begins behind start and wraps round, so start itself is tested last. With 4 rows
    // and start 1 the order is 2, 3, 0, 1; with start 3, first is 4 and the remainder brings it to
    // 0. A start outside the list begins at row 0.
    const int first = start < 0 || start >= count ? 0 : start + 1;
    for (int n = 0; n < count; ++n)
    {
        const int i = (first + n) % count;
        if (list->item(i)->text().compare(q, Qt::CaseInsensitive) == 0)
        {
            return i;
        }
    }
    return LB_ERR;
}

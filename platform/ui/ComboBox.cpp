/*
 * Maps the "ComboBox" window class onto QComboBox. The widget turns the user's actions into CBN_
 * notifications to the parent, while the CComboBox methods fetch the widget from m_hWnd on each
 * call and work on it directly. Insertions, removals and selection changes made by code run with
 * the widget's signals blocked, so they aren't reported as the user's. Sorting is applied only by
 * AddString, which relies on the order already in the list.
 */
#include "platform/ui/ComboBox.h"

#include "platform/ui/QtString.h"
#include "platform/ui/WindowClass.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

namespace
{

// A role apart from Qt::UserRole, the one QComboBox uses for item data by default.
constexpr int kDataRole = Qt::UserRole + 1;

// The field keeps its own height, as a combo box's does; the height it was made with bounds the dropped
// list below the field, which shows at least the items a combo box shows by default.
class CComboWidget : public QComboBox
{
public:
    // The height is only stored here; KeepFieldHeight must run once the widget is set up, as its
    // size hint depends on whether it is editable.
    CComboWidget(int height, QWidget* parent)
        : QComboBox(parent)
        , m_height(height)
    {
    }
    void showPopup() override
    {
        // Sent before the list opens, so the parent can still fill it; CBN_CLOSEUP follows only
        // after the list is hidden.
        platform::ui::NotifyParentCommand(this, CBN_DROPDOWN);
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        platform::ui::NotifyParentCommand(this, CBN_CLOSEUP);
    }
    void KeepFieldHeight()
    {
        const int field = sizeHint().height();
        setFixedHeight(field);
        const int item = std::max(1, fontMetrics().height());
        setMaxVisibleItems(std::max(kMinVisibleItems, (m_height - field) / item));
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QComboBox::changeEvent(event);
        // A new font or style changes the size hint, and the fixed height would otherwise keep the
        // old value.
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        {
            KeepFieldHeight();
        }
    }

private:
    static constexpr int kMinVisibleItems = 30;
    int m_height;
};

void ConnectEdit(QComboBox* combo)
{
    // The line edit exists only in an editable combo, so this must run after setEditable. The
    // textEdited signal comes from typing, not from text set by code.
    if (QLineEdit* edit = combo->lineEdit())
    {
        QObject::connect(edit, &QLineEdit::textEdited, combo,
                         [combo] { platform::ui::NotifyParentCommand(combo, CBN_EDITCHANGE); });
    }
}

QWidget* CreateComboWidget(const CREATESTRUCT& cs, QWidget* parent)
{
    auto* combo = new CComboWidget(cs.cy, parent);
    const DWORD kind = static_cast<DWORD>(cs.style) & 0x3;
    combo->setEditable(kind == CBS_DROPDOWN || kind == CBS_SIMPLE);
    // By default Qt would add typed text to the list on Enter.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->KeepFieldHeight();
    ConnectEdit(combo);
    // Qt emits activated only for a choice by the user, even when the same item is picked again.
    // The parent gets CBN_SELCHANGE first, then CBN_SELENDOK.
    QObject::connect(combo, &QComboBox::activated, combo,
                     [combo]
                     {
                         platform::ui::NotifyParentCommand(combo, CBN_SELCHANGE);
                         platform::ui::NotifyParentCommand(combo, CBN_SELENDOK);
                     });
    return combo;
}

CWnd* MakeCombo()
{
    return new CComboBox;
}

bool Sorted(const QWidget* w)
{
    return (platform::ui::WindowStyle(w) & CBS_SORT) != 0;
}

} // namespace

const platform::ui::CWindowClass& platform::ui::ComboBoxWindowClass()
{
    static const CWindowClass windowClass{u"ComboBox", &CreateComboWidget, &MakeCombo, nullptr, nullptr};
    return windowClass;
}

namespace
{
QComboBox* Combo(HWND hwnd)
{
    // Null for an empty handle or another kind of widget; the callers turn that into their error
    // value.
    return qobject_cast<QComboBox*>(hwnd);
}

// Qt selects the first item put into an empty list; a combo box selects nothing until told, and the
// field of a drop-down combo keeps what it shows.
void InsertKeepingSelection(QComboBox* combo, int index, const QString& text)
{
    const QSignalBlocker block(combo);
    const int current = combo->currentIndex();
    const QString field = combo->currentText();
    combo->insertItem(index, text);
    // With an item selected, Qt moves the index along by itself: inserting at 0 while item 2 is
    // current makes it 3.
    if (current >= 0)
    {
        return;
    }
    combo->setCurrentIndex(-1);
    if (combo->isEditable())
    {
        // Dropping the selection empties the edit field, so the text saved before the insertion is
        // put back.
        combo->setEditText(field);
    }
}
} // namespace

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(u"ComboBox", u"", style, rect, parent, id);
}

int CComboBox::AddString(LPCTSTR text)
{
    QComboBox* combo = Combo(m_hWnd);
    if (combo == nullptr)
    {
        return CB_ERR;
    }
    const QString q = platform::ui::QStringFromCString(CString(text != nullptr ? text : u""));
    int index = combo->count();
    if (Sorted(combo))
    {
        index = 0;
        // Goes past equal items, so a new one lands after them: adding "pear" to "apple", "Pear"
        // gives index 2. The scan stops at the first greater item and so needs a list already in
        // order.
        while (index < combo->count() && combo->itemText(index).compare(q, Qt::CaseInsensitive) <= 0)
        {
            ++index;
        }
    }
    InsertKeepingSelection(combo, index, q);
    return index;
}

int CComboBox::InsertString(int index, LPCTSTR text)
{
    QComboBox* combo = Combo(m_hWnd);
    if (combo == nullptr || index > combo->count())
    {
        return CB_ERR;
    }
    // A negative index appends, as does one equal to the count. CBS_SORT is not consulted, so an
    // insertion here can break the order AddString relies on.
    const int at = index < 0 ? combo->count() : index;
    InsertKeepingSelection(combo, at,
                           platform::ui::QStringFromCString(CString(text != nullptr ? text : u"")));
    return at;
}

int CComboBox::DeleteString(UINT index)
{
    QComboBox* combo = Combo(m_hWnd);
    if (combo == nullptr || static_cast<int>(index) >= combo->count())
    {
        return CB_ERR;
    }
    const QSignalBlocker block(combo);
    combo->removeItem(static_cast<int>(index));
    // The result is the number of items left, not the index removed.
    return combo->count();
}

void CComboBox::ResetContent()
{
    if (QComboBox* combo = Combo(m_hWnd))
    {
        const QSignalBlocker block(combo);
        combo->clear();
        if (combo->isEditable())
        {
            // Typed text belongs to no item, so it is cleared separately.
            combo->clearEditText();
        }
    }
}

int CComboBox::GetCount() const
{
    const QComboBox* combo = Combo(m_hWnd);
    return combo != nullptr ? combo->count() : CB_ERR;
}

int CComboBox::GetCurSel() const
{
    const QComboBox* combo = Combo(m_hWnd);
    if (combo == nullptr)
    {
        return CB_ERR;
    }
    const int index = combo->currentIndex();
    // Qt keeps the current index while the user types, so the field is compared with the item.
    // After "Red" is picked and cut to "Re", nothing counts as selected.
    if (index < 0 || (combo->isEditable() && combo->currentText() != combo->itemText(index)))
    {
        return CB_ERR;
    }
    return index;
}

int CComboBox::SetCurSel(int index)
{
    QComboBox* combo = Combo(m_hWnd);
    if (combo == nullptr)
    {
        return CB_ERR;
    }
    const QSignalBlocker block(combo);
    if (index < 0 || index >= combo->count())
    {
        // An index outside the list, such as -1, clears the selection and the field. The result is
        // CB_ERR even though the clearing took place.
        combo->setCurrentIndex(-1);
        if (combo->isEditable())
        {
            combo->clearEditText();
        }
        return CB_ERR;
    }
    combo->setCurrentIndex(index);
    return index;
}

int CComboBox::GetLBText(int index, LPTSTR buffer) const
{
    CString text;
    GetLBText(index, text);
    if (index < 0 || index >= GetCount())
    {
        return CB_ERR;
    }
    if (buffer != nullptr)
    {
        // Copies the terminating null too, so "Red" needs room for 4 characters. The buffer must
        // hold GetLBTextLen() + 1; a null buffer only asks for the length.
        std::copy_n(text.GetString(), text.GetLength() + 1, buffer);
    }
    return text.GetLength();
}

void CComboBox::GetLBText(int index, CString& text) const
{
    const QComboBox* combo = Combo(m_hWnd);
    // A bad index gives an empty text, which looks the same as an item without text; the buffer
    // overload reports CB_ERR instead.
    text = combo != nullptr && index >= 0 && index < combo->count()
               ? platform::ui::CStringFromQString(combo->itemText(index))
               : CString();
}

int CComboBox::GetLBTextLen(int index) const
{
    const QComboBox* combo = Combo(m_hWnd);
    if (combo == nullptr || index < 0 || index >= combo->count())
    {
        return CB_ERR;
    }
    return static_cast<int>(combo->itemText(index).size());
}

DWORD_PTR CComboBox::GetItemData(int index) const
{
    const QComboBox* combo = Combo(m_hWnd);
    if (combo == nullptr || index < 0 || index >= combo->count())
    {
        return static_cast<DWORD_PTR>(CB_ERR);
    }
    // An item whose data was never set gives 0.
    return static_cast<DWORD_PTR>(combo->itemData(index, kDataRole).toULongLong());
}

int CComboBox::SetItemData(int index, DWORD_PTR data)
{
    QComboBox* combo = Combo(m_hWnd);
    if (combo == nullptr || index < 0 || index >= combo->count())
    {
        return CB_ERR;
    }
    // Stored as a 64-bit value, so a pointer passed as data comes back whole.
    combo->setItemData(index, QVariant::fromValue<qulonglong>(data), kDataRole);
    return 0;
}

namespace
{
int Find(const QComboBox* combo, int start, LPCTSTR text, bool exact)
{
    if (combo == nullptr || combo->count() == 0)
    {
        return CB_ERR;
    }
    const QString q = platform::ui::QStringFromCString(CString(text != nullptr ? text : u""));
    const int count = combo->count();
    // The search begins after start and wraps round, looking at start itself last: with 5 items
    // and start 3 the order is 4, 0, 1, 2, 3. A start outside the list, such as -1, begins at 0.
    const int first = start < 0 || start >= count ? 0 : start + 1;
    for (int n = 0; n < count; ++n)
    {
        const int i = (first + n) % count;
        const QString item = combo->itemText(i);
        // Both forms ignore case; the inexact one accepts any item that begins with the text.
        if (exact ? item.compare(q, Qt::CaseInsensitive) == 0 : item.startsWith(q, Qt::CaseInsensitive))
        {
            return i;
        }
    }
    return CB_ERR;
}
} // namespace

int CComboBox::FindString(int start, LPCTSTR text) const
{
    return Find(Combo(m_hWnd), start, text, false);
}

int CComboBox::FindStringExact(int start, LPCTSTR text) const
{
    return Find(Combo(m_hWnd), start, text, true);
}

int CComboBox::SelectString(int start, LPCTSTR text)
{
    const int index = FindString(start, text);
    // Returns before SetCurSel, which would take CB_ERR as an order to clear the selection. A
    // failed search thus leaves the selection as it was.
    if (index == CB_ERR)
    {
        return CB_ERR;
    }
    return SetCurSel(index);
}

BOOL CComboBox::LimitText(int maxChars)
{
    QComboBox* combo = Combo(m_hWnd);
    if (combo == nullptr || combo->lineEdit() == nullptr)
    {
        return FALSE;
    }
    // Zero or less lifts the limit by setting a very large one. A combo without an edit field has
    // already answered FALSE.
    combo->lineEdit()->setMaxLength(maxChars <= 0 ? 0x7FFFFFFE : maxChars);
    return TRUE;
}

BOOL CComboBox::GetDroppedState() const
{
    const QComboBox* combo = Combo(m_hWnd);
    return combo != nullptr && combo->view()->isVisible();
}

void CComboBox::ShowDropDown(BOOL show)
{
    if (QComboBox* combo = Combo(m_hWnd))
    {
        if (show)
        {
            // Both calls reach the overrides in CComboWidget, so the parent gets CBN_DROPDOWN and
            // CBN_CLOSEUP as it does when the user opens or closes the list.
            combo->showPopup();
        }
        else
        {
            combo->hidePopup();
        }
    }
}

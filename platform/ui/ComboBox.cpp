#include "platform/ui/ComboBox.h"

#include "platform/ui/QtString.h"
#include "platform/ui/WindowClass.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

namespace
{

constexpr int kDataRole = Qt::UserRole + 1;

class CComboWidget : public QComboBox
{
public:
    using QComboBox::QComboBox;
    void showPopup() override
    {
        platform::ui::NotifyParentCommand(this, CBN_DROPDOWN);
        QComboBox::showPopup();
    }
    void hidePopup() override
    {
        QComboBox::hidePopup();
        platform::ui::NotifyParentCommand(this, CBN_CLOSEUP);
    }
};

void ConnectEdit(QComboBox* combo)
{
    if (QLineEdit* edit = combo->lineEdit())
    {
        QObject::connect(edit, &QLineEdit::textEdited, combo,
                         [combo] { platform::ui::NotifyParentCommand(combo, CBN_EDITCHANGE); });
    }
}

QWidget* CreateComboWidget(const CREATESTRUCT& cs, QWidget* parent)
{
    auto* combo = new CComboWidget(parent);
    const DWORD kind = static_cast<DWORD>(cs.style) & 0x3;
    combo->setEditable(kind == CBS_DROPDOWN || kind == CBS_SIMPLE);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(30);
    ConnectEdit(combo);
    // A dialog template gives the height of the dropped list; the field keeps its own height.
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
    return qobject_cast<QComboBox*>(hwnd);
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
        while (index < combo->count() && combo->itemText(index).compare(q, Qt::CaseInsensitive) <= 0)
        {
            ++index;
        }
    }
    const QSignalBlocker block(combo);
    combo->insertItem(index, q);
    if (combo->count() == 1 && !combo->isEditable())
    {
        combo->setCurrentIndex(-1);
    }
    return index;
}

int CComboBox::InsertString(int index, LPCTSTR text)
{
    QComboBox* combo = Combo(m_hWnd);
    if (combo == nullptr || index > combo->count())
    {
        return CB_ERR;
    }
    const int at = index < 0 ? combo->count() : index;
    const QSignalBlocker block(combo);
    const int current = combo->currentIndex();
    combo->insertItem(at, platform::ui::QStringFromCString(CString(text != nullptr ? text : u"")));
    if (current < 0 && !combo->isEditable())
    {
        combo->setCurrentIndex(-1);
    }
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
        std::copy_n(text.GetString(), text.GetLength() + 1, buffer);
    }
    return text.GetLength();
}

void CComboBox::GetLBText(int index, CString& text) const
{
    const QComboBox* combo = Combo(m_hWnd);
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
    return static_cast<DWORD_PTR>(combo->itemData(index, kDataRole).toULongLong());
}

int CComboBox::SetItemData(int index, DWORD_PTR data)
{
    QComboBox* combo = Combo(m_hWnd);
    if (combo == nullptr || index < 0 || index >= combo->count())
    {
        return CB_ERR;
    }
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
    const int first = start < 0 || start >= count ? 0 : start + 1;
    for (int n = 0; n < count; ++n)
    {
        const int i = (first + n) % count;
        const QString item = combo->itemText(i);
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
            combo->showPopup();
        }
        else
        {
            combo->hidePopup();
        }
    }
}

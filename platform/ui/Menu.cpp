/*
 * Builds Win32-style menus on top of QMenu: each command becomes a QAction that carries its
 * numeric id as a dynamic property, and each QMenu can carry the address of the CMenu that stands
 * for it. The item calls first resolve an id or a position to an action through one shared lookup,
 * then read or change that action. Qt parenthood decides ownership: a menu without a parent is
 * deleted by its CMenu, while a popup added to another menu is left to that menu. Showing a menu
 * blocks until it closes, then either returns the chosen id or posts it to the owner.
 */
#include "platform/ui/Menu.h"

#include "platform/ui/QtString.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QVariant>

namespace
{

// Separators and submenu entries are created without this property, so their id reads as 0.
constexpr const char* kId = "ondalis.menuId";
// Holds the CMenu address as an integer; clearing it to an invalid QVariant removes the property,
// which FromHandle takes as no object yet.
constexpr const char* kWrapper = "ondalis.menuObject";

// With MF_BYPOSITION the item is a zero-based index into this menu's own entries: in a menu of
// three, 2 is the last and 3 gives null. Otherwise it is a command id, searched depth first
// through the submenus, and the first match wins.
QAction* Find(QMenu* menu, UINT item, UINT flags)
{
    if (menu == nullptr)
    {
        return nullptr;
    }
    const QList<QAction*> actions = menu->actions();
    if ((flags & MF_BYPOSITION) != 0)
    {
        return item < static_cast<UINT>(actions.size()) ? actions[static_cast<qsizetype>(item)] : nullptr;
    }
    for (QAction* action : actions)
    {
        if (action->menu() == nullptr && !action->isSeparator() && action->property(kId).toUInt() == item)
        {
            return action;
        }
        // An entry without a submenu passes null here, which the check at the top turns into no
        // match.
        if (QAction* inner = Find(action->menu(), item, flags))
        {
            return inner;
        }
    }
    return nullptr;
}

// An action that was once checkable stays so when unticked. Checkable is set before the tick, and
// either MF_GRAYED or MF_DISABLED disables the item.
void Apply(QAction* action, UINT flags)
{
    action->setCheckable((flags & MF_CHECKED) != 0 || action->isCheckable());
    action->setChecked((flags & MF_CHECKED) != 0);
    action->setEnabled((flags & (MF_GRAYED | MF_DISABLED)) == 0);
}

// Creates the action but does not place it in the menu; the caller does that. Null comes back just
// for MF_POPUP with a null handle.
QAction* MakeItem(QMenu* menu, UINT flags, UINT_PTR idOrPopup, LPCTSTR text)
{
    if ((flags & MF_SEPARATOR) != 0)
    {
        auto* separator = new QAction(menu);
        separator->setSeparator(true);
        return separator;
    }
    const QString caption = platform::ui::QStringFromCString(CString(text != nullptr ? text : u""));
    if ((flags & MF_POPUP) != 0)
    {
        auto* popup = reinterpret_cast<QMenu*>(idOrPopup);
        if (popup == nullptr)
        {
            return nullptr;
        }
        // Reparenting hands the popup over to this menu, which is what DestroyMenu later tests.
        // The window flags are passed along because setParent without them would reset them and
        // turn the popup into an embedded child widget.
        popup->setParent(menu, popup->windowFlags());
        popup->setTitle(caption);
        QAction* action = popup->menuAction();
        action->setEnabled((flags & (MF_GRAYED | MF_DISABLED)) == 0);
        return action;
    }
    auto* action = new QAction(caption, menu);
    action->setProperty(kId, static_cast<UINT>(idOrPopup));
    Apply(action, flags);
    return action;
}

} // namespace

CMenu::~CMenu()
{
    DestroyMenu();
}

// Gives back the CMenu already registered on the menu, or makes a lent one. Callers must not
// delete a lent object, since the menu's destruction does so.
CMenu* CMenu::FromHandle(HMENU menu)
{
    if (menu == nullptr)
    {
        return nullptr;
    }
    const QVariant held = menu->property(kWrapper);
    if (held.isValid())
    {
        return reinterpret_cast<CMenu*>(held.toULongLong());
    }
    // A lent object that lives as long as the menu.
    auto* wrapper = new CMenu;
    wrapper->m_hMenu = menu;
    menu->setProperty(kWrapper, QVariant::fromValue<qulonglong>(reinterpret_cast<qulonglong>(wrapper)));
    QObject::connect(menu, &QObject::destroyed,
                     [wrapper]
                     {
                         // Cleared first so that the destructor's DestroyMenu finds nothing to do
                         // and does not touch the menu that is already being destroyed.
                         wrapper->m_hMenu = nullptr;
                         delete wrapper;
                     });
    return wrapper;
}

// The new QMenu has no parent, so this object deletes it unless another menu takes it as a popup
// first.
BOOL CMenu::CreatePopupMenu()
{
    if (m_hMenu != nullptr)
    {
        return FALSE;
    }
    m_hMenu = new QMenu;
    m_hMenu->setProperty(kWrapper, QVariant::fromValue<qulonglong>(reinterpret_cast<qulonglong>(this)));
    return TRUE;
}

BOOL CMenu::DestroyMenu()
{
    if (m_hMenu == nullptr)
    {
        return FALSE;
    }
    // Detaching first drops the handle and the registration before the menu can go away.
    QMenu* menu = Detach();
    // A popup that another menu took belongs to that menu.
    if (menu->parent() == nullptr)
    {
        delete menu;
    }
    return TRUE;
}

BOOL CMenu::Attach(HMENU menu)
{
    if (m_hMenu != nullptr || menu == nullptr)
    {
        return FALSE;
    }
    m_hMenu = menu;
    m_hMenu->setProperty(kWrapper, QVariant::fromValue<qulonglong>(reinterpret_cast<qulonglong>(this)));
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU menu = m_hMenu;
    // Another CMenu may have attached to the same menu since, so the registration is removed only
    // if it still names this object.
    if (menu != nullptr && menu->property(kWrapper).toULongLong() == reinterpret_cast<qulonglong>(this))
    {
        menu->setProperty(kWrapper, QVariant());
    }
    m_hMenu = nullptr;
    return menu;
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrPopup, LPCTSTR text)
{
    QAction* action = m_hMenu != nullptr ? MakeItem(m_hMenu, flags, idOrPopup, text) : nullptr;
    if (action == nullptr)
    {
        return FALSE;
    }
    m_hMenu->addAction(action);
    if ((flags & MF_DEFAULT) != 0)
    {
        m_hMenu->setDefaultAction(action);
    }
    return TRUE;
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup, LPCTSTR text)
{
    if (m_hMenu == nullptr)
    {
        return FALSE;
    }
    // A position of 0xFFFFFFFF, or one that is not found, leaves this null, and insertAction then
    // appends at the end.
    QAction* before = position == 0xFFFFFFFFu ? nullptr : Find(m_hMenu, position, flags);
    QAction* action = MakeItem(m_hMenu, flags & ~MF_BYPOSITION, idOrPopup, text);
    if (action == nullptr)
    {
        return FALSE;
    }
    m_hMenu->insertAction(before, action);
    return TRUE;
}

BOOL CMenu::ModifyMenu(UINT position, UINT flags, UINT_PTR id, LPCTSTR text)
{
    QAction* action = Find(m_hMenu, position, flags);
    if (action == nullptr)
    {
        return FALSE;
    }
    // A null text keeps the present caption, whereas the id and the state are always overwritten.
    if (text != nullptr)
    {
        action->setText(platform::ui::QStringFromCString(CString(text)));
    }
    action->setProperty(kId, static_cast<UINT>(id));
    Apply(action, flags);
    return TRUE;
}

BOOL CMenu::DeleteMenu(UINT position, UINT flags)
{
    QAction* action = Find(m_hMenu, position, flags);
    if (action == nullptr)
    {
        return FALSE;
    }
    // A submenu's action belongs to the popup itself, so deleting the popup deletes the action
    // too, and it must not be used afterwards.
    if (QMenu* popup = action->menu(); popup != nullptr && popup->parent() == m_hMenu)
    {
        m_hMenu->removeAction(action);
        delete popup;
        return TRUE;
    }
    m_hMenu->removeAction(action);
    // An action owned by some other object is taken out of the menu but left alive.
    if (action->parent() == m_hMenu)
    {
        delete action;
    }
    return TRUE;
}

// The check argument carries both the lookup mode and the new state: item 2 with 0x0408 ticks the
// third entry. An unticked item answers 0, so a missing one needs the distinct 0xFFFFFFFF.
UINT CMenu::CheckMenuItem(UINT item, UINT check)
{
    QAction* action = Find(m_hMenu, item, check);
    if (action == nullptr)
    {
        return 0xFFFFFFFFu;
    }
    const UINT previous = action->isChecked() ? MF_CHECKED : MF_UNCHECKED;
    action->setCheckable(true);
    action->setChecked((check & MF_CHECKED) != 0);
    return previous;
}

UINT CMenu::EnableMenuItem(UINT item, UINT enable)
{
    QAction* action = Find(m_hMenu, item, enable);
    if (action == nullptr)
    {
        return 0xFFFFFFFFu;
    }
    const UINT previous = action->isEnabled() ? MF_ENABLED : MF_GRAYED;
    action->setEnabled((enable & (MF_GRAYED | MF_DISABLED)) == 0);
    return previous;
}

// Combines the flags of the item as it stands: a ticked, disabled command gives 0x0008 + 0x0001 =
// 0x0009, and an enabled submenu gives 0x0010.
UINT CMenu::GetMenuState(UINT item, UINT flags) const
{
    QAction* action = Find(m_hMenu, item, flags);
    if (action == nullptr)
    {
        return 0xFFFFFFFFu;
    }
    UINT state = 0;
    state |= action->isChecked() ? MF_CHECKED : 0;
    state |= action->isEnabled() ? 0 : MF_GRAYED;
    state |= action->isSeparator() ? MF_SEPARATOR : 0;
    state |= action->menu() != nullptr ? MF_POPUP : 0;
    return state;
}

BOOL CMenu::SetDefaultItem(UINT item, BOOL byPosition)
{
    QAction* action = Find(m_hMenu, item, byPosition ? MF_BYPOSITION : MF_BYCOMMAND);
    if (action == nullptr)
    {
        return FALSE;
    }
    m_hMenu->setDefaultAction(action);
    return TRUE;
}

int CMenu::GetMenuItemCount() const
{
    return m_hMenu != nullptr ? static_cast<int>(m_hMenu->actions().size()) : -1;
}

// A submenu answers 0xFFFFFFFF; a separator or a position out of range answers 0.
UINT CMenu::GetMenuItemID(int position) const
{
    QAction* action = position >= 0 ? Find(m_hMenu, static_cast<UINT>(position), MF_BYPOSITION) : nullptr;
    if (action == nullptr)
    {
        return 0;
    }
    if (action->menu() != nullptr)
    {
        return 0xFFFFFFFFu;
    }
    return action->isSeparator() ? 0 : action->property(kId).toUInt();
}

// A missing item empties the text and returns 0.
int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const
{
    QAction* action = Find(m_hMenu, item, flags);
    text = action != nullptr ? platform::ui::CStringFromQString(action->text()) : CString();
    return text.GetLength();
}

// Null for a position out of range or an entry without a submenu; otherwise the object follows the
// ownership rules of FromHandle.
CMenu* CMenu::GetSubMenu(int position) const
{
    QAction* action = position >= 0 ? Find(m_hMenu, static_cast<UINT>(position), MF_BYPOSITION) : nullptr;
    return action != nullptr ? FromHandle(action->menu()) : nullptr;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT)
{
    if (m_hMenu == nullptr)
    {
        return FALSE;
    }
    QPoint at(x, y);
    // The size is needed before showing, to shift the top left corner for the alignment flags.
    // With x = 300 and a width of 120, right alignment starts at 180 and centring at 240; right
    // wins if both are set.
    const QSize size = m_hMenu->sizeHint();
    if ((flags & TPM_RIGHTALIGN) != 0)
    {
        at.rx() -= size.width();
    }
    else if ((flags & TPM_CENTERALIGN) != 0)
    {
        at.rx() -= size.width() / 2;
    }
    if ((flags & TPM_BOTTOMALIGN) != 0)
    {
        at.ry() -= size.height();
    }
    else if ((flags & TPM_VCENTERALIGN) != 0)
    {
        at.ry() -= size.height() / 2;
    }
    // exec runs a nested event loop in which the owner widget may be destroyed; the QPointer then
    // becomes null and nothing is posted.
    QPointer<QWidget> ownerWidget(owner != nullptr ? owner->m_hWnd : nullptr);
    QAction* chosen = m_hMenu->exec(at);
    const UINT id = chosen != nullptr && chosen->menu() == nullptr ? chosen->property(kId).toUInt() : 0;
    if ((flags & TPM_RETURNCMD) != 0)
    {
        // Here 0 means that the menu was dismissed without a choice. Without TPM_RETURNCMD the
        // result is TRUE even then.
        return static_cast<BOOL>(id);
    }
    if (id != 0 && ownerWidget)
    {
        ::PostMessage(ownerWidget, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    }
    return TRUE;
}

/*
 * Builds a ribbon from a tree of plain objects and shows it with Qt widgets. The bar holds
 * categories, these hold panels, and panels hold elements, which may have sub-items; RecalcLayout
 * throws the widgets away and makes them anew from that tree. Structural changes call
 * ScheduleLayout, which gathers them into one rebuild. A click travels from the widget to OnClick
 * and on to ExecuteCommand, which sends WM_COMMAND to the top-level frame. In the other direction
 * OnUpdateCmdUI asks the frame for the state of each command and hands it to the elements, whose
 * ApplyState shows it.
 */
#include "platform/ui/Ribbon.h"

#include "platform/ui/FrameWnd.h"
#include "platform/ui/QtString.h"
#include "platform/ui/WindowClass.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <map>

IMPLEMENT_DYNAMIC(CMFCRibbonBar, CWnd)

BEGIN_MESSAGE_MAP(CMFCRibbonBar, CWnd)
ON_MESSAGE(WM_IDLEUPDATECMDUI, &CMFCRibbonBar::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

namespace
{

using platform::ui::QStringFromCString;
using platform::ui::WithoutMnemonics;

// Shared by the galleries of all ribbons and keyed by command id, so a choice can be asked for by
// id alone and outlives the gallery it was made in. Clear leaves the entry in place.
std::map<UINT, int>& LastSelections()
{
    static std::map<UINT, int> selections;
    return selections;
}

// One image of a strip of equal square images in a bitmap resource.
QPixmap StripImage(UINT resourceId, int index, int size)
{
    if (resourceId == 0 || index < 0 || size <= 0)
    {
        return {};
    }
    const QPixmap strip(QStringLiteral(":/res/bitmaps/%1.png").arg(resourceId));
    // Image 2 of size 32 covers x 64 to 95, so the strip must be at least 96 wide. An index past
    // the end gives a null pixmap, which the caller takes as no icon.
    if (strip.isNull() || (index + 1) * size > strip.width())
    {
        return {};
    }
    return strip.copy(index * size, 0, size, std::min(size, strip.height()));
}

// The number makes a widget findable by its command, but the name is not unique: a command in two
// panels gives it twice, and labels and separators share "ribbon0". Quick-access buttons have a
// prefix of their own, so OnUpdateCmdUI finds them and not a panel's button.
QString ObjectName(UINT id)
{
    return QStringLiteral("ribbon%1").arg(id);
}

} // namespace

// Elements.

CMFCRibbonBaseElement::CMFCRibbonBaseElement(UINT id, LPCTSTR text)
    : m_nID(id)
{
    SetText(text);
}

CMFCRibbonBaseElement::~CMFCRibbonBaseElement()
{
    // The widget's click handlers hold a plain pointer to this element, so the widget must not
    // outlive it.
    delete m_widget.data();
}

void CMFCRibbonBaseElement::SetText(LPCTSTR text)
{
    const CString full = text != nullptr ? CString(text) : CString();
    const int newline = full.Find(u'\n');
    // "Paste\nV" gives the text "Paste" and the keys "V". Without a line break the keys stay as
    // they were, so a text set by an update handler does not lose them.
    if (newline >= 0)
    {
        m_strText = full.Left(newline);
        m_strKeys = full.Mid(newline + 1);
    }
    else
    {
        m_strText = full;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(m_widget.data()))
    {
        button->setText(WithoutMnemonics(QStringFromCString(m_strText)));
    }
}

void CMFCRibbonBaseElement::SetKeys(LPCTSTR keys, LPCTSTR)
{
    m_strKeys = keys != nullptr ? CString(keys) : CString();
}

void CMFCRibbonBaseElement::SetToolTipText(LPCTSTR text)
{
    m_strToolTip = text != nullptr ? CString(text) : CString();
    if (m_widget != nullptr)
    {
        m_widget->setToolTip(QStringFromCString(m_strToolTip));
    }
}

void CMFCRibbonBaseElement::SetEnabledState(bool enabled)
{
    // OnUpdateCmdUI calls this for every command at each update, so an unchanged state leaves the
    // widget alone. A freshly made widget therefore cannot count on this call for its state:
    // whoever builds it calls ApplyState.
    if (m_enabled == enabled)
    {
        return;
    }
    m_enabled = enabled;
    ApplyState();
}

void CMFCRibbonBaseElement::SetCheckedState(bool checked)
{
    if (m_checked == checked)
    {
        return;
    }
    m_checked = checked;
    ApplyState();
}

void CMFCRibbonBaseElement::ApplyState()
{
    if (m_widget == nullptr)
    {
        return;
    }
    m_widget->setEnabled(m_enabled);
    if (auto* button = qobject_cast<QAbstractButton*>(m_widget.data()))
    {
        // Qt ignores setChecked(true) on a button that is not checkable, so this comes first. A
        // button becomes checkable the first time its command is checked and stays so afterwards.
        button->setCheckable(m_checked || button->isCheckable());
        button->setChecked(m_checked);
    }
}

// Takes over the item. An index of -1, or one at or past the end, appends: with 3 sub-items, 3
// appends and 1 inserts before the second. The item gets this element's bar and category as they
// are now; while this element is in no panel yet they may be null, and CMFCRibbonPanel::Add fills
// them in later.
void CMFCRibbonBaseElement::AddSubItem(CMFCRibbonBaseElement* item, int index)
{
    if (item == nullptr)
    {
        return;
    }
    item->SetRibbonBar(m_pRibbonBar);
    item->m_pCategory = m_pCategory;
    if (index < 0 || index >= static_cast<int>(m_subItems.size()))
    {
        m_subItems.emplace_back(item);
    }
    else
    {
        m_subItems.emplace(m_subItems.begin() + index, item);
    }
    if (m_pRibbonBar != nullptr)
    {
        m_pRibbonBar->ScheduleLayout();
    }
}

CMFCRibbonBaseElement* CMFCRibbonBaseElement::FindByID(UINT id)
{
    // Id 0 stands for no command, as with labels and separators, so it is no match here.
    if (m_nID == id && id != 0)
    {
        return this;
    }
    for (const auto& item : m_subItems)
    {
        if (CMFCRibbonBaseElement* found = item->FindByID(id))
        {
            return found;
        }
    }
    return nullptr;
}

void CMFCRibbonBaseElement::CollectCommands(std::vector<CMFCRibbonBaseElement*>& out)
{
    if (m_nID != 0)
    {
        out.push_back(this);
    }
    for (const auto& item : m_subItems)
    {
        item->CollectCommands(out);
    }
}

void CMFCRibbonBaseElement::SetRibbonBar(CMFCRibbonBar* bar)
{
    m_pRibbonBar = bar;
    for (const auto& item : m_subItems)
    {
        item->SetRibbonBar(bar);
    }
}

void CMFCRibbonBaseElement::OnClick()
{
    // All three must hold: an element not yet on a ribbon, a disabled one or one without a command
    // does nothing when clicked. A gallery's choice ends here too.
    if (m_pRibbonBar != nullptr && m_enabled && m_nID != 0)
    {
        m_pRibbonBar->ExecuteCommand(m_nID);
    }
}

// Makes a menu one level deep from the sub-items; null tells the caller to make a plain button or
// action instead. The actions hold plain pointers to the elements, so the menu must be gone before
// they are; as a child of the given parent it goes with that widget.
QMenu* CMFCRibbonBaseElement::CreateSubItemMenu(QWidget* parent)
{
    if (m_subItems.empty())
    {
        return nullptr;
    }
    auto* menu = new QMenu(parent);
    for (const auto& item : m_subItems)
    {
        CMFCRibbonBaseElement* element = item.get();
        if (dynamic_cast<CMFCRibbonSeparator*>(element) != nullptr)
        {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(WithoutMnemonics(QStringFromCString(element->GetText())));
        action->setObjectName(ObjectName(element->GetID()));
        action->setEnabled(element->GetID() != 0 && element->m_enabled);
        if (dynamic_cast<CMFCRibbonLabel*>(element) != nullptr)
        {
            action->setEnabled(false);
            // Skipping the connections below keeps a label disabled when the menu opens, where the
            // other items take up their element's state.
            continue;
        }
        QObject::connect(action, &QAction::triggered, menu, [element] { element->OnClick(); });
        // The menu's items follow their elements' states when it opens.
        QObject::connect(menu, &QMenu::aboutToShow, action,
                         [element, action]
                         {
                             action->setEnabled(element->m_enabled);
                             action->setCheckable(element->m_checked);
                             action->setChecked(element->m_checked);
                         });
    }
    return menu;
}

// Only makes the widget: BuildCategoryPage and RecalcLayout then name it, store it in m_widget and
// call ApplyState, so the state need not be set here or in an override.
QWidget* CMFCRibbonBaseElement::CreateWidget(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(WithoutMnemonics(QStringFromCString(m_strText)));
    QObject::connect(button, &QToolButton::clicked, button, [this] { OnClick(); });
    return button;
}

CMFCRibbonButton::CMFCRibbonButton(UINT id, LPCTSTR text, int smallImageIndex, int largeImageIndex, BOOL)
    : CMFCRibbonBaseElement(id, text)
{
    m_nSmallImageIndex = smallImageIndex;
    m_nLargeImageIndex = largeImageIndex;
    // A large image index picks the tall form with the text under the icon; a negative one gives
    // the small form with the text beside it.
    m_large = largeImageIndex >= 0;
}

// Copies the menu's items into new sub-items, so later changes to the menu do not show and a
// second call adds to the first. Items with id 0 become separators; an id of -1, which Windows
// gives for a submenu, is passed over.
void CMFCRibbonButton::SetMenu(HMENU menu, BOOL defaultCommand, BOOL)
{
    m_defaultCommand = defaultCommand != FALSE;
    const CMenu* source = menu != nullptr ? CMenu::FromHandle(menu) : nullptr;
    if (source == nullptr)
    {
        return;
    }
    for (int position = 0; position < source->GetMenuItemCount(); ++position)
    {
        const UINT id = source->GetMenuItemID(position);
        if (id == 0)
        {
            AddSubItem(new CMFCRibbonSeparator(TRUE));
            continue;
        }
        if (id == static_cast<UINT>(-1))
        {
            continue;
        }
        CString text;
        source->GetMenuString(static_cast<UINT>(position), text, MF_BYPOSITION);
        AddSubItem(new CMFCRibbonButton(id, text.GetString()));
    }
}

QWidget* CMFCRibbonButton::CreateWidget(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(WithoutMnemonics(QStringFromCString(m_strText)));
    button->setAutoRaise(true);
    if (m_pCategory != nullptr)
    {
        const QPixmap image = m_large ? StripImage(m_pCategory->GetLargeImagesId(), m_nLargeImageIndex,
                                                   m_pCategory->GetLargeImageSize().cx)
                                      : StripImage(m_pCategory->GetSmallImagesId(), m_nSmallImageIndex,
                                                   m_pCategory->GetSmallImageSize().cx);
        if (!image.isNull())
        {
            button->setIcon(QIcon(image));
            button->setIconSize(image.size());
        }
    }
    button->setToolButtonStyle(m_large ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
    if (QMenu* menu = CreateSubItemMenu(button))
    {
        button->setMenu(menu);
        // With a default command the button is split: its face runs the command and its arrow
        // opens the menu. Otherwise the whole button opens the menu.
        button->setPopupMode(m_defaultCommand && m_nID != 0 ? QToolButton::MenuButtonPopup
                                                            : QToolButton::InstantPopup);
    }
    QObject::connect(button, &QToolButton::clicked, button,
                     [this]
                     {
                         if (m_subItems.empty() || m_defaultCommand)
                         {
                             OnClick();
                         }
                     });
    return button;
}

CMFCRibbonCheckBox::CMFCRibbonCheckBox(UINT id, LPCTSTR text)
    : CMFCRibbonBaseElement(id, text)
{
}

QWidget* CMFCRibbonCheckBox::CreateWidget(QWidget* parent)
{
    auto* box = new QCheckBox(WithoutMnemonics(QStringFromCString(m_strText)), parent);
    // The check mark is the update handler's, not the click's.
    QObject::connect(box, &QCheckBox::clicked, box,
                     [this, box]
                     {
                         // Qt has flipped the mark by the time clicked arrives. Putting it back
                         // does not call this handler again, as setChecked does not send clicked.
                         box->setChecked(m_checked);
                         OnClick();
                     });
    return box;
}

void CMFCRibbonCheckBox::ApplyState()
{
    if (auto* box = qobject_cast<QCheckBox*>(m_widget.data()))
    {
        box->setEnabled(m_enabled);
        box->setChecked(m_checked);
    }
}

CMFCRibbonLabel::CMFCRibbonLabel(LPCTSTR text, BOOL)
    : CMFCRibbonBaseElement(0, text)
{
}

QWidget* CMFCRibbonLabel::CreateWidget(QWidget* parent)
{
    return new QLabel(QStringFromCString(m_strText), parent);
}

CMFCRibbonSeparator::CMFCRibbonSeparator(BOOL)
    : CMFCRibbonBaseElement(0, nullptr)
{
}

QWidget* CMFCRibbonSeparator::CreateWidget(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    return line;
}

CMFCRibbonGallery::CMFCRibbonGallery(UINT id, LPCTSTR text, int smallImageIndex, int largeImageIndex)
    : CMFCRibbonButton(id, text, smallImageIndex, largeImageIndex)
{
}

CMFCRibbonGallery::CMFCRibbonGallery(UINT id, LPCTSTR text, int smallImageIndex, int largeImageIndex,
                                     CMFCToolBarImages& palette)
    : CMFCRibbonGallery(id, text, smallImageIndex, largeImageIndex)
{
    AddGroup(u"", palette);
}

void CMFCRibbonGallery::AddGroup(LPCTSTR caption, const CMFCToolBarImages& images)
{
    // m_items and m_images run in parallel over all groups, and a group remembers where it begins:
    // added after 8 items, 5 new ones get the indices 8 to 12 and the group's first is 8. Whatever
    // adds an item must extend both lists.
    const int first = GetCount();
    for (int index = 0; index < images.GetCount(); ++index)
    {
        m_items.emplace_back();
        m_images.push_back(images.GetImage(index));
    }
    m_groups.push_back({caption != nullptr ? CString(caption) : CString(), first, images.GetCount()});
    RebuildMenu();
}

void CMFCRibbonGallery::AddGroup(LPCTSTR caption, int count)
{
    const int first = GetCount();
    // Makes places without text or image, which SetItemToolTip can give a text later; a negative
    // count makes none.
    for (int index = 0; index < std::max(count, 0); ++index)
    {
        m_items.emplace_back();
        m_images.emplace_back();
    }
    m_groups.push_back({caption != nullptr ? CString(caption) : CString(), first, std::max(count, 0)});
    RebuildMenu();
}

CString CMFCRibbonGallery::GetGroupName(int group) const
{
    return group >= 0 && group < GetGroupCount() ? m_groups[static_cast<std::size_t>(group)].caption
                                                 : CString();
}

void CMFCRibbonGallery::AddItem(LPCTSTR text)
{
    m_items.emplace_back(text != nullptr ? CString(text) : CString());
    m_images.emplace_back();
    RebuildMenu();
}

void CMFCRibbonGallery::Clear()
{
    m_items.clear();
    m_images.clear();
    m_groups.clear();
    m_selected = -1;
    RebuildMenu();
}

CString CMFCRibbonGallery::GetItemText(int index) const
{
    return index >= 0 && index < GetCount() ? m_items[static_cast<std::size_t>(index)] : CString();
}

QImage CMFCRibbonGallery::GetItemImage(int index) const
{
    return index >= 0 && index < GetCount() ? m_images[static_cast<std::size_t>(index)] : QImage();
}

void CMFCRibbonGallery::SetItemToolTip(int index, LPCTSTR text)
{
    if (index >= 0 && index < GetCount())
    {
        // This is the same text that GetItemText returns and the menu shows for the item.
        m_items[static_cast<std::size_t>(index)] = text != nullptr ? CString(text) : CString();
        RebuildMenu();
    }
}

void CMFCRibbonGallery::SelectItem(int index)
{
    // Marks a choice made by the program: unlike OnSelectItem it runs no command and is not
    // recorded for GetLastSelectedItem. An index out of range clears the mark.
    m_selected = index >= 0 && index < GetCount() ? index : -1;
    RebuildMenu();
}

void CMFCRibbonGallery::OnSelectItem(int index)
{
    if (index < 0 || index >= GetCount() || !m_enabled)
    {
        return;
    }
    m_selected = index;
    // Stored before OnClick, because WM_COMMAND carries only the id and its handler can read the
    // choice back with GetLastSelectedItem.
    LastSelections()[m_nID] = index;
    RebuildMenu();
    OnClick();
}

int CMFCRibbonGallery::GetLastSelectedItem(UINT id)
{
    const auto it = LastSelections().find(id);
    return it != LastSelections().end() ? it->second : -1;
}

QWidget* CMFCRibbonGallery::CreateWidget(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setText(WithoutMnemonics(QStringFromCString(m_strText)));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setPopupMode(QToolButton::InstantPopup);
    m_menu = new QMenu(button);
    button->setMenu(m_menu);
    m_widget = button;
    RebuildMenu();
    return button;
}

void CMFCRibbonGallery::RebuildMenu()
{
    // Before there is a widget there is no menu; the items are kept, and CreateWidget calls this
    // again once the menu exists.
    if (m_menu == nullptr)
    {
        return;
    }
    m_menu->clear();
    for (int index = 0; index < GetCount(); ++index)
    {
        for (const CGroup& group : m_groups)
        {
            // The heading goes in just ahead of the group's first item, so a group with first 8 is
            // headed before item 8. Items added before any group have no heading.
            if (group.first == index)
            {
                m_menu->addSection(QStringFromCString(group.caption));
            }
        }
        const QImage& image = m_images[static_cast<std::size_t>(index)];
        QAction* action = m_menu->addAction(QStringFromCString(m_items[static_cast<std::size_t>(index)]));
        if (!image.isNull())
        {
            action->setIcon(QIcon(QPixmap::fromImage(image)));
        }
        action->setObjectName(QStringLiteral("galleryItem%1").arg(index));
        action->setCheckable(true);
        action->setChecked(index == m_selected);
        QObject::connect(action, &QAction::triggered, m_menu, [this, index] { OnSelectItem(index); });
    }
    if (m_subItems.empty())
    {
        return;
    }
    m_menu->addSeparator();
    for (const auto& item : m_subItems)
    {
        CMFCRibbonBaseElement* element = item.get();
        QAction* action = m_menu->addAction(WithoutMnemonics(QStringFromCString(element->GetText())));
        action->setObjectName(ObjectName(element->GetID()));
        QObject::connect(action, &QAction::triggered, m_menu, [element] { element->OnClick(); });
    }
}

CMFCRibbonApplicationButton::CMFCRibbonApplicationButton()
    : CMFCRibbonButton(0, nullptr)
{
}

// Panels and categories.

CMFCRibbonPanel::CMFCRibbonPanel(LPCTSTR name, HICON)
{
    const CString full = name != nullptr ? CString(name) : CString();
    const int newline = full.Find(u'\n');
    m_strName = newline >= 0 ? full.Left(newline) : full;
    m_strKeys = newline >= 0 ? full.Mid(newline + 1) : CString();
}

CMFCRibbonPanel::~CMFCRibbonPanel() = default;

void CMFCRibbonPanel::Add(CMFCRibbonBaseElement* element)
{
    if (element == nullptr)
    {
        return;
    }
    // The panel must know its bar and category by now, since the element copies both and needs the
    // category to find its image strips. AddPanel sees to that by calling SetOwner on the new,
    // still empty panel; SetOwner does not pass a change on to elements already added.
    element->SetRibbonBar(m_pRibbonBar);
    element->m_pCategory = m_pCategory;
    for (const auto& item : element->m_subItems)
    {
        item->m_pCategory = m_pCategory;
    }
    m_elements.emplace_back(element);
    if (m_pRibbonBar != nullptr)
    {
        m_pRibbonBar->ScheduleLayout();
    }
}

void CMFCRibbonPanel::AddSeparator()
{
    Add(new CMFCRibbonSeparator());
}

CMFCRibbonBaseElement* CMFCRibbonPanel::GetElement(int index) const
{
    return index >= 0 && index < GetCount() ? m_elements[static_cast<std::size_t>(index)].get() : nullptr;
}

CMFCRibbonBaseElement* CMFCRibbonPanel::FindByID(UINT id) const
{
    for (const auto& element : m_elements)
    {
        if (CMFCRibbonBaseElement* found = element->FindByID(id))
        {
            return found;
        }
    }
    return nullptr;
}

void CMFCRibbonPanel::CollectCommands(std::vector<CMFCRibbonBaseElement*>& out) const
{
    for (const auto& element : m_elements)
    {
        element->CollectCommands(out);
    }
}

void CMFCRibbonPanel::SetOwner(CMFCRibbonBar* bar, const CMFCRibbonCategory* category)
{
    m_pRibbonBar = bar;
    m_pCategory = category;
}

void CMFCRibbonMainPanel::AddRecentFilesList(LPCTSTR label, int width)
{
    m_strRecentLabel = label != nullptr ? CString(label) : CString();
    m_recentWidth = width;
}

void CMFCRibbonMainPanel::AddToBottom(CMFCRibbonMainPanelButton* button)
{
    if (button == nullptr)
    {
        return;
    }
    // Add takes ownership; m_bottom only refers to the same button.
    Add(button);
    m_bottom.push_back(button);
}

CMFCRibbonCategory::CMFCRibbonCategory(CMFCRibbonBar* bar, LPCTSTR name, UINT smallImagesId,
                                       UINT largeImagesId, CSize smallImageSize, CSize largeImageSize)
    : m_pRibbonBar(bar)
    , m_smallImagesId(smallImagesId)
    , m_largeImagesId(largeImagesId)
    , m_smallSize(smallImageSize)
    , m_largeSize(largeImageSize)
{
    // With a bar given this schedules a layout although the category is not in the bar's list yet.
    // That works because the layout runs later, from the event loop.
    SetName(name);
}

CMFCRibbonCategory::~CMFCRibbonCategory() = default;

void CMFCRibbonCategory::SetName(LPCTSTR name)
{
    const CString full = name != nullptr ? CString(name) : CString();
    const int newline = full.Find(u'\n');
    m_strName = newline >= 0 ? full.Left(newline) : full;
    if (newline >= 0)
    {
        m_strKeys = full.Mid(newline + 1);
    }
    if (m_pRibbonBar != nullptr)
    {
        m_pRibbonBar->ScheduleLayout();
    }
}

CMFCRibbonPanel* CMFCRibbonCategory::AddPanel(LPCTSTR name, HICON icon)
{
    std::unique_ptr<CMFCRibbonPanel> panel = m_main ? std::make_unique<CMFCRibbonMainPanel>(name, icon)
                                                    : std::make_unique<CMFCRibbonPanel>(name, icon);
    panel->SetOwner(m_pRibbonBar, this);
    m_panels.push_back(std::move(panel));
    if (m_pRibbonBar != nullptr)
    {
        m_pRibbonBar->ScheduleLayout();
    }
    return m_panels.back().get();
}

CMFCRibbonPanel* CMFCRibbonCategory::GetPanel(int index) const
{
    return index >= 0 && index < GetPanelCount() ? m_panels[static_cast<std::size_t>(index)].get() : nullptr;
}

CMFCRibbonBaseElement* CMFCRibbonCategory::FindByID(UINT id) const
{
    for (const auto& panel : m_panels)
    {
        if (CMFCRibbonBaseElement* found = panel->FindByID(id))
        {
            return found;
        }
    }
    return nullptr;
}

void CMFCRibbonCategory::CollectCommands(std::vector<CMFCRibbonBaseElement*>& out) const
{
    for (const auto& panel : m_panels)
    {
        panel->CollectCommands(out);
    }
}

// The bar.

CMFCRibbonBar::CMFCRibbonBar() = default;

CMFCRibbonBar::~CMFCRibbonBar()
{
    // The elements' widgets belong to the bar's window.
    if (m_hWnd != nullptr)
    {
        DestroyWindow();
    }
}

// The tree may be filled before or after this call: without a window ScheduleLayout does nothing,
// and the call at the end lays out what was added earlier. A parent that is no frame is accepted,
// but the ribbon is then not docked as a bar.
BOOL CMFCRibbonBar::Create(CWnd* parent, DWORD style, UINT id)
{
    auto* frame = dynamic_cast<CFrameWnd*>(parent);
    if (parent == nullptr ||
        !CWnd::Create(nullptr, u"Ribbon", style | WS_CHILD, CRect(0, 0, 0, 0), parent, id))
    {
        return FALSE;
    }
    m_hWnd->setObjectName(QStringLiteral("ribbonBar"));
    auto* layout = new QVBoxLayout(m_hWnd);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_hWnd->setMinimumHeight(120);
    if (frame != nullptr)
    {
        frame->AddBar(this, CBarSide::Top);
    }
    ScheduleLayout();
    return TRUE;
}

void CMFCRibbonBar::SetApplicationButton(CMFCRibbonApplicationButton* button, CSize size)
{
    // The bar keeps just the pointer and does not delete the button, whereas elements given to
    // AddToTabs or to a panel are taken over.
    m_appButton = button;
    m_appButtonSize = size;
    if (button != nullptr)
    {
        button->SetRibbonBar(this);
    }
    ScheduleLayout();
}

CMFCRibbonMainPanel* CMFCRibbonBar::AddMainCategory(LPCTSTR name, UINT smallImagesId, UINT largeImagesId,
                                                    CSize smallImageSize, CSize largeImageSize)
{
    m_mainCategory = std::make_unique<CMFCRibbonCategory>(this, name, smallImagesId, largeImagesId,
                                                          smallImageSize, largeImageSize);
    // Must come before AddPanel, which reads m_main to choose the panel's type; otherwise the cast
    // below would treat a plain panel as a main one.
    m_mainCategory->m_main = true;
    m_mainPanel = static_cast<CMFCRibbonMainPanel*>(m_mainCategory->AddPanel(name));
    ScheduleLayout();
    return m_mainPanel;
}

CMFCRibbonCategory* CMFCRibbonBar::AddCategory(LPCTSTR name, UINT smallImagesId, UINT largeImagesId,
                                               CSize smallImageSize, CSize largeImageSize, int insertAt)
{
    auto category = std::make_unique<CMFCRibbonCategory>(this, name, smallImagesId, largeImagesId,
                                                         smallImageSize, largeImageSize);
    CMFCRibbonCategory* added = category.get();
    if (insertAt < 0 || insertAt >= GetCategoryCount())
    {
        m_categories.push_back(std::move(category));
    }
    else
    {
        m_categories.insert(m_categories.begin() + insertAt, std::move(category));
    }
    ScheduleLayout();
    return added;
}

CMFCRibbonCategory* CMFCRibbonBar::GetCategory(int index) const
{
    return index >= 0 && index < GetCategoryCount() ? m_categories[static_cast<std::size_t>(index)].get()
                                                    : nullptr;
}

BOOL CMFCRibbonBar::SetActiveCategory(CMFCRibbonCategory* category)
{
    for (int index = 0; index < GetCategoryCount(); ++index)
    {
        if (m_categories[static_cast<std::size_t>(index)].get() == category)
        {
            // Kept even without a tab bar, so that RecalcLayout can apply it when it makes one.
            // With a tab bar, the change of index sends currentChanged, whose handler switches the
            // page. The main category is not in this list and gives FALSE.
            m_activeCategory = index;
            if (m_tabBar != nullptr)
            {
                m_tabBar->setCurrentIndex(index);
            }
            return TRUE;
        }
    }
    return FALSE;
}

CMFCRibbonCategory* CMFCRibbonBar::GetActiveCategory() const
{
    return GetCategory(m_activeCategory);
}

void CMFCRibbonBar::SetQuickAccessCommands(const std::list<UINT>& commands, BOOL)
{
    m_quickAccess = commands;
    ScheduleLayout();
}

void CMFCRibbonBar::AddToTabs(CMFCRibbonBaseElement* element)
{
    if (element == nullptr)
    {
        return;
    }
    element->SetRibbonBar(this);
    m_tabElements.emplace_back(element);
    ScheduleLayout();
}

void CMFCRibbonBar::SetElementKeys(UINT id, LPCTSTR keys, LPCTSTR menuKeys)
{
    for (CMFCRibbonBaseElement* element : FindAllByID(id))
    {
        element->SetKeys(keys, menuKeys);
    }
}

// The order decides which element FindByID returns for a command in several places: the main
// category comes first, then the categories in tab order, then the elements beside the tabs. The
// application button is not part of it.
void CMFCRibbonBar::CollectCommands(std::vector<CMFCRibbonBaseElement*>& out) const
{
    if (m_mainCategory != nullptr)
    {
        m_mainCategory->CollectCommands(out);
    }
    for (const auto& category : m_categories)
    {
        category->CollectCommands(out);
    }
    for (const auto& element : m_tabElements)
    {
        element->CollectCommands(out);
    }
}

CMFCRibbonBaseElement* CMFCRibbonBar::FindByID(UINT id, BOOL, BOOL) const
{
    const std::vector<CMFCRibbonBaseElement*> all = FindAllByID(id);
    return all.empty() ? nullptr : all.front();
}

std::vector<CMFCRibbonBaseElement*> CMFCRibbonBar::FindAllByID(UINT id) const
{
    // A command may stand in several places: SetElementKeys changes all its elements, while
    // FindByID takes the first.
    std::vector<CMFCRibbonBaseElement*> commands;
    CollectCommands(commands);
    std::vector<CMFCRibbonBaseElement*> found;
    for (CMFCRibbonBaseElement* element : commands)
    {
        if (element->GetID() == id)
        {
            found.push_back(element);
        }
    }
    return found;
}

void CMFCRibbonBar::SetWindows7Look(BOOL on, BOOL)
{
    m_windows7Look = on != FALSE;
}

void CMFCRibbonBar::SetWindowText(LPCTSTR text)
{
    m_strCaption = text != nullptr ? CString(text) : CString();
}

void CMFCRibbonBar::ScheduleLayout()
{
    // The flag gathers any number of changes into one rebuild: ten panels added in a row are laid
    // out once.
    if (m_layoutPending || m_hWnd == nullptr)
    {
        return;
    }
    m_layoutPending = true;
    // A timer of 0 fires from the event loop, not inside the present call, so a click handler that
    // alters the ribbon does not have its button deleted by that call. With m_hWnd as its context
    // the timer goes with the window. A direct RecalcLayout in between clears the flag, and the
    // timer then does nothing.
    QTimer::singleShot(0, m_hWnd,
                       [this]
                       {
                           if (m_layoutPending)
                           {
                               RecalcLayout();
                           }
                       });
}

QToolButton* CMFCRibbonBar::BuildApplicationButton(QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QStringLiteral("ribbonApplicationButton"));
    button->setFixedSize(m_appButtonSize.cx, m_appButtonSize.cy);
    button->setPopupMode(QToolButton::InstantPopup);
    if (m_appButton != nullptr)
    {
        button->setToolTip(QStringFromCString(m_appButton->GetToolTipText()));
        const QPixmap image(QStringLiteral(":/res/bitmaps/%1.png").arg(m_appButton->GetImage()));
        if (!image.isNull())
        {
            button->setIcon(QIcon(image));
            button->setIconSize(image.size());
        }
        m_appButton->m_widget = button;
    }
    if (m_mainPanel == nullptr)
    {
        return button;
    }
    auto* menu = new QMenu(button);
    menu->setObjectName(QStringLiteral("ribbonApplicationMenu"));
    for (int index = 0; index < m_mainPanel->GetCount(); ++index)
    {
        CMFCRibbonBaseElement* element = m_mainPanel->GetElement(index);
        if (dynamic_cast<CMFCRibbonSeparator*>(element) != nullptr)
        {
            menu->addSeparator();
            continue;
        }
        const QString text = WithoutMnemonics(QStringFromCString(element->GetText()));
        if (QMenu* sub = element->CreateSubItemMenu(menu))
        {
            sub->setTitle(text);
            QAction* action = menu->addMenu(sub);
            action->setObjectName(ObjectName(element->GetID()));
            continue;
        }
        QAction* action = menu->addAction(text);
        action->setObjectName(ObjectName(element->GetID()));
        QObject::connect(action, &QAction::triggered, menu, [element] { element->OnClick(); });
        // Elements of the main panel get no widget of their own in this menu, so ApplyState has
        // nothing to show their state on; it is read from the element each time the menu opens.
        QObject::connect(menu, &QMenu::aboutToShow, action,
                         [element, action] { action->setEnabled(!element->IsDisabled()); });
    }
    if (!m_mainPanel->GetRecentFilesLabel().IsEmpty())
    {
        menu->addSection(QStringFromCString(m_mainPanel->GetRecentFilesLabel()));
    }
    button->setMenu(menu);
    return button;
}

QWidget* CMFCRibbonBar::BuildCategoryPage(CMFCRibbonCategory& category, QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* row = new QHBoxLayout(page);
    row->setContentsMargins(2, 2, 2, 2);
    for (const auto& panel : category.m_panels)
    {
        auto* box = new QGroupBox(WithoutMnemonics(QStringFromCString(panel->GetName())), page);
        auto* items = new QHBoxLayout(box);
        items->setContentsMargins(2, 2, 2, 2);
        for (const auto& element : panel->m_elements)
        {
            QWidget* widget = element->CreateWidget(box);
            widget->setObjectName(ObjectName(element->GetID()));
            widget->setToolTip(QStringFromCString(element->GetToolTipText()));
            // ApplyState works on m_widget, so the new widget is stored first and then shows the
            // state the element already had, perhaps from an earlier widget.
            element->m_widget = widget;
            element->ApplyState();
            items->addWidget(widget);
        }
        row->addWidget(box);
    }
    row->addStretch(1);
    return page;
}

void CMFCRibbonBar::RecalcLayout()
{
    // Cleared first, so that a change made from here on schedules a new layout.
    m_layoutPending = false;
    if (m_hWnd == nullptr)
    {
        return;
    }
    // Takes all the old widgets along, those that elements refer to by m_widget too, and the rest
    // of the method makes new ones. A pointer to a widget in the body is therefore not good beyond
    // a layout.
    delete m_body.data();
    m_body = new QWidget(m_hWnd);
    m_body->setObjectName(QStringLiteral("ribbonBody"));
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* tabRow = new QHBoxLayout();
    column->addLayout(tabRow);
    tabRow->addWidget(BuildApplicationButton(m_body));
    for (const UINT id : m_quickAccess)
    {
        // The button takes its text and state from the first element with the command; a command
        // that no element has gives an empty, disabled button.
        CMFCRibbonBaseElement* element = FindByID(id);
        auto* button = new QToolButton(m_body);
        button->setObjectName(QStringLiteral("ribbonQuickAccess%1").arg(id));
        button->setText(element != nullptr ? WithoutMnemonics(QStringFromCString(element->GetText()))
                                           : QString());
        button->setEnabled(element != nullptr && !element->IsDisabled());
        QObject::connect(button, &QToolButton::clicked, button, [this, id] { ExecuteCommand(id); });
        tabRow->addWidget(button);
    }
    m_tabBar = new QTabBar(m_body);
    m_tabBar->setObjectName(QStringLiteral("ribbonTabs"));
    m_pages = new QStackedWidget(m_body);
    for (const auto& category : m_categories)
    {
        m_tabBar->addTab(WithoutMnemonics(QStringFromCString(category->GetName())));
        m_pages->addWidget(BuildCategoryPage(*category, m_pages));
    }
    tabRow->addWidget(m_tabBar, 1);
    for (const auto& element : m_tabElements)
    {
        QWidget* widget = element->CreateWidget(m_body);
        widget->setObjectName(ObjectName(element->GetID()));
        element->m_widget = widget;
        element->ApplyState();
        tabRow->addWidget(widget);
    }
    column->addWidget(m_pages, 1);
    // Connected only after the tabs are in: the first addTab makes its tab current and sends
    // currentChanged(0), which would overwrite m_activeCategory and lose the chosen category at
    // each layout.
    QObject::connect(m_tabBar, &QTabBar::currentChanged, m_pages,
                     [this](int index)
                     {
                         m_activeCategory = index;
                         m_pages->setCurrentIndex(index);
                     });
    if (m_activeCategory >= 0 && m_activeCategory < GetCategoryCount())
    {
        m_tabBar->setCurrentIndex(m_activeCategory);
        // Needed beside the signal, which does not come when the tab bar's index is unchanged, as
        // with category 0.
        m_pages->setCurrentIndex(m_activeCategory);
    }
    m_hWnd->layout()->addWidget(m_body);
    // A child made after its parent became visible stays hidden until it is shown.
    m_body->show();
}

void CMFCRibbonBar::ExecuteCommand(UINT id)
{
    CFrameWnd* frame = AfxGetParentFrame(this);
    if (frame != nullptr)
    {
        frame = frame->GetTopLevelFrame();
        // The high word 0 marks the command as coming from a menu, so the frame treats a ribbon
        // click like a menu item. Without a parent frame nothing is sent.
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    }
}

void CMFCRibbonBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler)
{
    if (target == nullptr)
    {
        return;
    }
    // The list holds plain pointers, so update handlers must not remove elements while the loop
    // runs.
    std::vector<CMFCRibbonBaseElement*> commands;
    CollectCommands(commands);
    for (CMFCRibbonBaseElement* element : commands)
    {
        CCmdUI state;
        state.m_nID = element->GetID();
        state.m_nCheck = element->IsChecked() ? 1 : 0;
        state.DoUpdate(target, disableIfNoHandler);
        element->SetEnabledState(state.m_bEnabled != FALSE);
        element->SetCheckedState(state.m_nCheck != 0);
        if (state.m_bTextChanged)
        {
            element->SetText(state.m_strText.GetString());
        }
    }
    // The quick-access buttons follow the state of their commands' elements.
    if (m_body == nullptr)
    {
        return;
    }
    for (const UINT id : m_quickAccess)
    {
        const CMFCRibbonBaseElement* element = FindByID(id);
        // Looked up by name, as the buttons are not stored; after SetQuickAccessCommands one may
        // be missing until the scheduled layout has run.
        if (auto* button = m_body->findChild<QToolButton*>(QStringLiteral("ribbonQuickAccess%1").arg(id)))
        {
            button->setEnabled(element != nullptr && !element->IsDisabled());
        }
    }
}

LRESULT CMFCRibbonBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    CFrameWnd* frame = AfxGetParentFrame(this);
    // wParam says whether commands without a handler are to be disabled. Without a parent frame
    // the target is null and the update ends at once.
    OnUpdateCmdUI(frame != nullptr ? frame->GetTopLevelFrame() : nullptr, static_cast<BOOL>(wParam));
    return 0;
}

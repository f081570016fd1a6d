#pragma once

#include "platform/base/String.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Menu.h"
#include "platform/ui/ToolBarImages.h"
#include "platform/ui/Wnd.h"

#include <QMenu>
#include <QPointer>
#include <QStackedWidget>
#include <QTabBar>
#include <QWidget>

#include <list>
#include <memory>
#include <vector>

class CFrameWnd;
class CMFCRibbonBar;
class CMFCRibbonCategory;
class QAbstractButton;
class QToolButton;

constexpr UINT AFX_IDW_RIBBONBAR = 0xE806;

// One element of the ribbon: a command id, a text (a "\n" suffix is its key tip), images of its
// category and an enabled and checked state that the update handlers set.
class CMFCRibbonBaseElement
{
public:
    CMFCRibbonBaseElement(UINT id = 0, LPCTSTR text = nullptr);
    virtual ~CMFCRibbonBaseElement();
    CMFCRibbonBaseElement(const CMFCRibbonBaseElement&) = delete;
    CMFCRibbonBaseElement& operator=(const CMFCRibbonBaseElement&) = delete;

    UINT GetID() const { return m_nID; }
    void SetID(UINT id) { m_nID = id; }
    const CString& GetText() const { return m_strText; }
    // "Text\nk" sets the text and the key tip.
    virtual void SetText(LPCTSTR text);
    const CString& GetKeys() const { return m_strKeys; }
    void SetKeys(LPCTSTR keys, LPCTSTR menuKeys = nullptr);
    const CString& GetToolTipText() const { return m_strToolTip; }
    void SetToolTipText(LPCTSTR text);
    const CString& GetDescription() const { return m_strDescription; }
    void SetDescription(LPCTSTR text) { m_strDescription = text != nullptr ? CString(text) : CString(); }

    BOOL IsDisabled() const { return !m_enabled; }
    BOOL IsChecked() const { return m_checked; }
    BOOL IsLarge() const { return m_large; }
    // The state an update handler asked for.
    void SetEnabledState(bool enabled);
    void SetCheckedState(bool checked);

    // Elements shown below this one (a button's menu); the element takes ownership.
    void AddSubItem(CMFCRibbonBaseElement* item, int index = -1);
    const std::vector<std::unique_ptr<CMFCRibbonBaseElement>>& GetSubItems() const { return m_subItems; }
    // The element of that id here or among the sub-items; null when none.
    CMFCRibbonBaseElement* FindByID(UINT id);
    // Elements with an id, this one and its sub-items.
    void CollectCommands(std::vector<CMFCRibbonBaseElement*>& out);

    CMFCRibbonBar* GetTopLevelRibbonBar() const { return m_pRibbonBar; }
    // Carries out the element's command: WM_COMMAND to the ribbon's frame.
    virtual void OnClick();

    // The widget in the ribbon (null while the ribbon is not laid out).
    QWidget* GetWidget() const { return m_widget; }

protected:
    friend class CMFCRibbonBar;
    friend class CMFCRibbonPanel;
    virtual QWidget* CreateWidget(QWidget* parent);
    virtual void ApplyState();
    void SetRibbonBar(CMFCRibbonBar* bar);
    // A menu of the sub-items, or null when there are none.
    QMenu* CreateSubItemMenu(QWidget* parent);

    UINT m_nID;
    CString m_strText;
    CString m_strKeys;
    CString m_strToolTip;
    CString m_strDescription;
    int m_nSmallImageIndex = -1;
    int m_nLargeImageIndex = -1;
    bool m_large = false;
    bool m_enabled = true;
    bool m_checked = false;
    bool m_defaultCommand = true;
    CMFCRibbonBar* m_pRibbonBar = nullptr;
    const CMFCRibbonCategory* m_pCategory = nullptr;
    QPointer<QWidget> m_widget;
    std::vector<std::unique_ptr<CMFCRibbonBaseElement>> m_subItems;
};

class CMFCRibbonButton : public CMFCRibbonBaseElement
{
public:
    CMFCRibbonButton(UINT id = 0, LPCTSTR text = nullptr, int smallImageIndex = -1, int largeImageIndex = -1,
                     BOOL alwaysShowDescription = FALSE);
    // With sub-items: whether a click on the button itself carries out its own command (a split button)
    // or only opens the menu.
    void SetDefaultCommand(BOOL on = TRUE) { m_defaultCommand = on; }
    // The menu's commands become the button's sub-items (separators kept, popups left out); with
    // defaultCommand the button itself still carries out its own command.
    void SetMenu(HMENU menu, BOOL defaultCommand = FALSE, BOOL rightAlign = FALSE);
    BOOL IsDefaultCommand() const { return m_defaultCommand; }
    void SetAlwaysLargeImage(BOOL on = TRUE) { m_large = on; }

protected:
    QWidget* CreateWidget(QWidget* parent) override;
};

// The buttons of the application button's menu.
class CMFCRibbonMainPanelButton : public CMFCRibbonButton
{
public:
    using CMFCRibbonButton::CMFCRibbonButton;
};

class CMFCRibbonCheckBox : public CMFCRibbonBaseElement
{
public:
    CMFCRibbonCheckBox(UINT id, LPCTSTR text);

protected:
    QWidget* CreateWidget(QWidget* parent) override;
    void ApplyState() override;
};

class CMFCRibbonLabel : public CMFCRibbonBaseElement
{
public:
    explicit CMFCRibbonLabel(LPCTSTR text, BOOL multiLine = FALSE);

protected:
    QWidget* CreateWidget(QWidget* parent) override;
    void ApplyState() override {}
};

class CMFCRibbonSeparator : public CMFCRibbonBaseElement
{
public:
    explicit CMFCRibbonSeparator(BOOL horizontal = FALSE);

protected:
    QWidget* CreateWidget(QWidget* parent) override;
    void ApplyState() override {}
};

// A gallery of items to pick one from, in captioned groups (of images or texts); picking carries out
// the gallery's command, and GetLastSelectedItem tells which item it was.
class CMFCRibbonGallery : public CMFCRibbonButton
{
public:
    CMFCRibbonGallery(UINT id, LPCTSTR text, int smallImageIndex, int largeImageIndex);
    // With a palette: its images form the first group.
    CMFCRibbonGallery(UINT id, LPCTSTR text, int smallImageIndex, int largeImageIndex,
                      CMFCToolBarImages& palette);

    // A group of one item per image of the list (copied).
    void AddGroup(LPCTSTR caption, const CMFCToolBarImages& images);
    // A group of count items without images.
    void AddGroup(LPCTSTR caption, int count);
    int GetGroupCount() const { return static_cast<int>(m_groups.size()); }
    CString GetGroupName(int group) const;
    void AddItem(LPCTSTR text);
    // Empties the items and groups.
    void Clear();
    int GetCount() const { return static_cast<int>(m_items.size()); }
    CString GetItemText(int index) const;
    // The item's image, or a null image.
    QImage GetItemImage(int index) const;
    void SetItemToolTip(int index, LPCTSTR text);
    // -1 selects none.
    void SelectItem(int index);
    int GetSelectedItem() const { return m_selected; }
    // Picks an item as the user does: selects it and carries out the command.
    void OnSelectItem(int index);
    // The item last picked in the gallery of that command (-1 when none).
    static int GetLastSelectedItem(UINT id);

protected:
    QWidget* CreateWidget(QWidget* parent) override;

private:
    struct CGroup
    {
        CString caption;
        int first;
        int count;
    };
    void RebuildMenu();
    std::vector<CGroup> m_groups;
    std::vector<QImage> m_images;
    std::vector<CString> m_items;
    int m_selected = -1;
    QPointer<QMenu> m_menu;
};

// The round button at the ribbon's top left that opens the main category's menu.
class CMFCRibbonApplicationButton : public CMFCRibbonButton
{
public:
    CMFCRibbonApplicationButton();
    // The button's image from a bitmap resource.
    void SetImage(UINT bitmapId) { m_nImageId = bitmapId; }
    UINT GetImage() const { return m_nImageId; }

private:
    UINT m_nImageId = 0;
};

class CMFCRibbonPanel
{
public:
    CMFCRibbonPanel(LPCTSTR name = nullptr, HICON icon = nullptr);
    virtual ~CMFCRibbonPanel();
    CMFCRibbonPanel(const CMFCRibbonPanel&) = delete;
    CMFCRibbonPanel& operator=(const CMFCRibbonPanel&) = delete;

    // The panel takes ownership.
    virtual void Add(CMFCRibbonBaseElement* element);
    void AddSeparator();
    void SetKeys(LPCTSTR keys) { m_strKeys = keys != nullptr ? CString(keys) : CString(); }
    const CString& GetName() const { return m_strName; }
    const CString& GetKeys() const { return m_strKeys; }
    int GetCount() const { return static_cast<int>(m_elements.size()); }
    CMFCRibbonBaseElement* GetElement(int index) const;
    CMFCRibbonBaseElement* FindByID(UINT id) const;
    void CollectCommands(std::vector<CMFCRibbonBaseElement*>& out) const;

protected:
    friend class CMFCRibbonBar;
    friend class CMFCRibbonCategory;
    void SetOwner(CMFCRibbonBar* bar, const CMFCRibbonCategory* category);
    CString m_strName;
    CString m_strKeys;
    std::vector<std::unique_ptr<CMFCRibbonBaseElement>> m_elements;
    CMFCRibbonBar* m_pRibbonBar = nullptr;
    const CMFCRibbonCategory* m_pCategory = nullptr;
};

// The panel of the application button's menu, with the recent-file list and the bottom buttons.
class CMFCRibbonMainPanel : public CMFCRibbonPanel
{
public:
    using CMFCRibbonPanel::CMFCRibbonPanel;
    void AddRecentFilesList(LPCTSTR label, int width = 300);
    void AddToBottom(CMFCRibbonMainPanelButton* button);
    const CString& GetRecentFilesLabel() const { return m_strRecentLabel; }
    const std::vector<CMFCRibbonBaseElement*>& GetBottomElements() const { return m_bottom; }

private:
    CString m_strRecentLabel;
    int m_recentWidth = 0;
    std::vector<CMFCRibbonBaseElement*> m_bottom;
};

// A tab of the ribbon: panels of elements, with the image lists (resource ids) of its elements.
class CMFCRibbonCategory
{
public:
    CMFCRibbonCategory(CMFCRibbonBar* bar, LPCTSTR name, UINT smallImagesId, UINT largeImagesId,
                       CSize smallImageSize = CSize(16, 16), CSize largeImageSize = CSize(32, 32));
    ~CMFCRibbonCategory();
    CMFCRibbonCategory(const CMFCRibbonCategory&) = delete;
    CMFCRibbonCategory& operator=(const CMFCRibbonCategory&) = delete;

    CMFCRibbonPanel* AddPanel(LPCTSTR name, HICON icon = nullptr);
    int GetPanelCount() const { return static_cast<int>(m_panels.size()); }
    CMFCRibbonPanel* GetPanel(int index) const;
    const CString& GetName() const { return m_strName; }
    void SetName(LPCTSTR name);
    void SetKeys(LPCTSTR keys) { m_strKeys = keys != nullptr ? CString(keys) : CString(); }
    CMFCRibbonBaseElement* FindByID(UINT id) const;
    void CollectCommands(std::vector<CMFCRibbonBaseElement*>& out) const;
    UINT GetSmallImagesId() const { return m_smallImagesId; }
    UINT GetLargeImagesId() const { return m_largeImagesId; }
    CSize GetSmallImageSize() const { return m_smallSize; }
    CSize GetLargeImageSize() const { return m_largeSize; }

private:
    friend class CMFCRibbonBar;
    CMFCRibbonBar* m_pRibbonBar;
    CString m_strName;
    CString m_strKeys;
    UINT m_smallImagesId;
    UINT m_largeImagesId;
    CSize m_smallSize;
    CSize m_largeSize;
    std::vector<std::unique_ptr<CMFCRibbonPanel>> m_panels;
    bool m_main = false;
};

// The ribbon: the application button with the main category's menu, the quick-access commands, the
// category tabs with their panels, and elements on the tab row. Its frame's update handlers set the
// states of its elements in the idle pass; a command without a handler is disabled.
class CMFCRibbonBar : public CWnd
{
    DECLARE_DYNAMIC(CMFCRibbonBar)
    DECLARE_MESSAGE_MAP()

public:
    CMFCRibbonBar();
    ~CMFCRibbonBar() override;

    // A child of the frame, at its top.
    BOOL Create(CWnd* parent, DWORD style = WS_CHILD | WS_VISIBLE, UINT id = AFX_IDW_RIBBONBAR);

    void SetApplicationButton(CMFCRibbonApplicationButton* button, CSize size);
    CMFCRibbonApplicationButton* GetApplicationButton() const { return m_appButton; }
    CMFCRibbonMainPanel* AddMainCategory(LPCTSTR name, UINT smallImagesId, UINT largeImagesId,
                                         CSize smallImageSize = CSize(16, 16),
                                         CSize largeImageSize = CSize(32, 32));
    CMFCRibbonMainPanel* GetMainPanel() const { return m_mainPanel; }
    CMFCRibbonCategory* AddCategory(LPCTSTR name, UINT smallImagesId, UINT largeImagesId,
                                    CSize smallImageSize = CSize(16, 16),
                                    CSize largeImageSize = CSize(32, 32), int insertAt = -1);
    // The categories shown as tabs (the main category is not among them).
    int GetCategoryCount() const { return static_cast<int>(m_categories.size()); }
    CMFCRibbonCategory* GetCategory(int index) const;
    BOOL SetActiveCategory(CMFCRibbonCategory* category);
    CMFCRibbonCategory* GetActiveCategory() const;

    void SetQuickAccessCommands(const std::list<UINT>& commands, BOOL recalc = TRUE);
    const std::list<UINT>& GetQuickAccessCommands() const { return m_quickAccess; }
    // An element on the tab row, at the right; the ribbon takes ownership.
    void AddToTabs(CMFCRibbonBaseElement* element);
    void SetElementKeys(UINT id, LPCTSTR keys, LPCTSTR menuKeys = nullptr);

    // The element of that id: the application menu, the categories, the tab row; null when none.
    CMFCRibbonBaseElement* FindByID(UINT id, BOOL visibleOnly = TRUE, BOOL excludeQAT = FALSE) const;
    // Every element with that id (a command can show in several places).
    std::vector<CMFCRibbonBaseElement*> FindAllByID(UINT id) const;

    void SetWindows7Look(BOOL on, BOOL recalc = TRUE);
    BOOL IsWindows7Look() const { return m_windows7Look; }
    void EnableKeyTips(BOOL enable = TRUE) { m_keyTips = enable; }
    BOOL IsKeyTipEnabled() const { return m_keyTips; }
    // The caption shown in the frame's title.
    void SetWindowText(LPCTSTR text);
    const CString& GetCaption() const { return m_strCaption; }

    // Builds the widgets from the elements; the ribbon does it itself after changes.
    void RecalcLayout();
    void ForceRecalcLayout() { RecalcLayout(); }
    // The update pass over every element with a command id, asked of the frame.
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler);
    // Sends an element's command to the frame.
    void ExecuteCommand(UINT id);

protected:
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

private:
    friend class CMFCRibbonBaseElement;
    friend class CMFCRibbonCategory;
    friend class CMFCRibbonPanel;
    void ScheduleLayout();
    void CollectCommands(std::vector<CMFCRibbonBaseElement*>& out) const;
    QWidget* BuildCategoryPage(CMFCRibbonCategory& category, QWidget* parent);
    QToolButton* BuildApplicationButton(QWidget* parent);

    CMFCRibbonApplicationButton* m_appButton = nullptr;
    std::unique_ptr<CMFCRibbonApplicationButton> m_ownedAppButton;
    std::unique_ptr<CMFCRibbonCategory> m_mainCategory;
    CMFCRibbonMainPanel* m_mainPanel = nullptr;
    std::vector<std::unique_ptr<CMFCRibbonCategory>> m_categories;
    std::vector<std::unique_ptr<CMFCRibbonBaseElement>> m_tabElements;
    std::list<UINT> m_quickAccess;
    CSize m_appButtonSize{45, 45};
    CString m_strCaption;
    int m_activeCategory = 0;
    bool m_windows7Look = false;
    bool m_keyTips = true;
    bool m_layoutPending = false;
    QPointer<QWidget> m_body;
    QPointer<QTabBar> m_tabBar;
    QPointer<QStackedWidget> m_pages;
};

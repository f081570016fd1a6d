#pragma once

#include "app/CommandRules.h"
#include "app/MachineTreeCtrl.h"
#include "app/OutlookBar.h"
#include "gui/lib/gui/LanguageRibbonGallery.h"
#include "model/Project.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/MDIFrameWnd.h"
#include "platform/ui/Ribbon.h"
#include "platform/ui/RibbonStatusBar.h"

class CDocTemplate;
class CLumivaneDoc;
class CMeasurementNode;
class CProject;

// The main window: ribbon, status bar, the navigation pane with the machine tree, and the document
// windows as tabs. It carries out the project commands and the commands that edit the tree.
class CMainFrame : public CMDIFrameWndEx
{
    DECLARE_DYNAMIC(CMainFrame)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr const char16_t* kTitle = u"Quorvik Ondalis";
    static constexpr const char16_t* kVersionText = u"Version 1.6.1.1";
    static constexpr const char16_t* kProjectFilter = u"Quorvik Ondalis Project (*.lmp)|*.lmp|";
    static constexpr const char16_t* kLanguageFilter = u"Language file (*.xml)|*.xml|";

    CMainFrame();
    ~CMainFrame() override;

    // TRUE when the caller may go on: no project, or the project was let go (saved when asked to).
    BOOL CloseProject();
    BOOL RequireProject();
    void RefreshAllViews();
    void OnUpdateFrameTitle(BOOL addToTitle) override;
    // A project read from a file replaces the current one after the save question; false when it was
    // not opened (unreadable, or the old project could not be let go).
    bool OpenProjectFile(const CString& path, bool withTemplates);

    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnFileSaveAs();

    CMachineTreeCtrl& GetMachineTree() { return m_wndTree; }
    CMFCRibbonBar& GetRibbonBar() { return m_wndRibbonBar; }
    CMFCRibbonStatusBar& GetStatusBar() { return m_wndStatusBar; }
    COutlookBar& GetNavigationBar() { return m_wndNavigationBar; }
    lib::gui::CLanguageRibbonGallery* GetLanguageGallery() const { return m_pLanguageGallery; }
    [[nodiscard]] UINT GetTreeFillFlags() const { return m_nTreeFillFlags; }
    // The caret item of the machine tree as the enabling rules see it.
    [[nodiscard]] CTreeSelection GetTreeSelection() const;
    // The documents of every template, in registration order.
    [[nodiscard]] std::vector<CLumivaneDoc*> GetAllDocuments() const;

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnClose();
    void OnDestroy();
    void OnTimer(UINT_PTR id);
    LRESULT OnStatusText(WPARAM wParam, LPARAM lParam);
    LRESULT OnOpenTemplateDocument(WPARAM wParam, LPARAM lParam);
    LRESULT OnRefreshViews(WPARAM wParam, LPARAM lParam);
    LRESULT OnUnusedMessage(WPARAM wParam, LPARAM lParam);

    void OnAddMeasurementGroup();
    void OnAddMachine();
    void OnAddMeasurementPoint();
    void OnAddMeasurement();
    void OnImportMeasurement();
    void OnRemove();
    void OnExportData();
    void OnEmptyCommand() {}
    void OnCreateFromTemplate();
    void OnMoveUp();
    void OnMoveDown();
    void OnCreateTemplateFromMachine();
    void OnViewTrend();
    void OnRoutePlan();
    void OnProperties();
    void OnSortStorageSlots();
    void OnImportLanguage();
    void OnExportLanguage();
    void OnOpenLanguageFile();
    void OnLanguageSelected();
    // Asks whether to restart for a changed language; Yes closes the main window.
    void PromptRestart();
    void OnViewCaptionBar();
    void OnUpdateViewCaptionBar(CCmdUI* cmdUI);
    void OnApplicationLook(UINT id);
    void OnUpdateApplicationLook(CCmdUI* cmdUI);
    void OnUpdateTreeCommand(CCmdUI* cmdUI);

    void InitializeRibbon();
    BOOL CreateOutlookBar();
    void InstallAccelerators();
    // With the R4 extension library present: asks for its device and configures it.
    void SelectR4Device();

private:
    [[nodiscard]] CProject* GetProject() const;
    // Saves to the path; a failure is told to the user and leaves the project modified.
    bool SaveProjectTo(const CString& path);
    bool SaveProject();
    bool SaveProjectAs();
    // Closes every document window (before their nodes go with their project).
    void CloseAllDocumentWindows();
    // Closes the windows whose node is the node or lies beneath it.
    void CloseDocumentsOf(const CMeasurementNode* node);
    void ReleaseProject();
    void ShowProject(CProject& project, bool withTemplates);
    void SendHintToAll(LPARAM hint, CMeasurementNode* node);
    int Ask(const CString& text, const CString& caption, UINT flags);
    int ShowLanguageMessage(const CString& text, UINT flags);
    // The index of the current language in the controller's list, or -1.
    [[nodiscard]] static int SelectedLanguageIndex();

    CMFCRibbonBar m_wndRibbonBar;
    CMFCRibbonApplicationButton m_MainButton;
    CImageList m_PanelImages;
    HICON m_windowPanelIcon = nullptr;
    CMFCRibbonStatusBar m_wndStatusBar;
    COutlookBar m_wndNavigationBar;
    CMachineTreeCtrl m_wndTree;
    UINT m_nTreeFillFlags = FILL_ADMIT_TEMPLATES;
    lib::gui::CLanguageRibbonGallery* m_pLanguageGallery = nullptr;
    bool m_closeAsked = false;
};

// The main frame of the application, or null.
CMainFrame* GetMainFrame();

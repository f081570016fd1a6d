/*
 * Drives the main window: it builds the ribbon, status bar and navigation tree, then answers menu,
 * timer and window messages. The application object holds the current project, and the frame asks
 * for it anew in each handler. Opening or creating a project first goes through CloseProject,
 * which may ask to save, and then ShowProject hands the new project to the application and fills
 * the tree. Whatever takes a project or node away closes the documents showing it first, so that
 * no view keeps a dead pointer. Tree commands act on the selected item, whose place under
 * "Templates" or not decides the owning project.
 */
#include "app/MainFrame.h"

#include "app/CommandRules.h"
#include "app/DlgImportWizard.h"
#include "app/DlgNewMeasurementGroupWizard.h"
#include "app/DlgNewMeasurementMachineWizard.h"
#include "app/DlgNewMeasurementNodeWizard.h"
#include "app/DlgNewMeasurementPointWizard.h"
#include "app/DlgPropertiesMachine.h"
#include "app/DlgPropertiesTemperature.h"
#include "app/DlgPropertiesVibration.h"
#include "app/DlgSelectR4Device.h"
#include "app/DlgSortStorageSlots.h"
#include "app/LumivaneApp.h"
#include "app/LumivaneDoc.h"
#include "app/Resource.h"
#include "app/export/DlgExport.h"
#include "core/lib/translate/Translate.h"
#include "core/lib/translate/TranslateController.h"
#include "model/MeasurementGroupNode.h"
#include "model/TemperatureMeasurementNode.h"
#include "model/VibrationMeasurementNode.h"
#include "platform/base/Prompt.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/GdiObject.h"
#include "platform/ui/QtString.h"
#include "platform/ui/Resources.h"
#include "platform/ui/VisualManager.h"

#include <QDesktopServices>
#include <QUrl>

#include <list>

namespace
{

constexpr UINT kStartupTimerMs = 10;
constexpr int kStatusTextWidth = 500;
constexpr DWORD kMachineTreeStyle = 0x5000102F;

// Texts of the string table that the frame needs when the table lacks them.
CString LoadText(UINT id, const char16_t* fallback)
{
    CString text;
    // A string that loads but is empty counts as missing too, so the caller gets the fallback and
    // no button ends up without a caption.
    if (AfxLoadString(id, text) && !text.IsEmpty())
        return text;
    return CString(fallback);
}

CString Tr(const char16_t* key, const char16_t* defaultText)
{
    return TranslateText(CString(key), defaultText);
}

// Plain linear search; an empty list gives false.
bool IsOneOf(int value, std::initializer_list<int> values)
{
    for (const int v : values)
    {
        if (v == value)
            return true;
    }
    return false;
}

} // namespace

// Commands with an update entry pointing to OnUpdateTreeCommand are enabled by the shared rules in
// IsTreeCommandEnabled. Others, such as import, move up or route plan, have no such entry, so
// their handlers must cope with a missing project or selection themselves.
IMPLEMENT_DYNAMIC(CMainFrame, CMDIFrameWndEx)

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWndEx)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_TIMER()
ON_MESSAGE(WM_STATUS_TEXT, &CMainFrame::OnStatusText)
ON_MESSAGE(WM_OPEN_TEMPLATE_DOCUMENT, &CMainFrame::OnOpenTemplateDocument)
ON_MESSAGE(WM_REFRESH_VIEWS, &CMainFrame::OnRefreshViews)
ON_MESSAGE(WM_USER + 101, &CMainFrame::OnUnusedMessage)
ON_COMMAND(ID_FILE_NEW, &CMainFrame::OnFileNew)
ON_COMMAND(ID_FILE_OPEN, &CMainFrame::OnFileOpen)
ON_COMMAND(ID_FILE_SAVE, &CMainFrame::OnFileSave)
ON_COMMAND(ID_FILE_SAVE_AS, &CMainFrame::OnFileSaveAs)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE, &CMainFrame::OnUpdateTreeCommand)
ON_UPDATE_COMMAND_UI(ID_FILE_SAVE_AS, &CMainFrame::OnUpdateTreeCommand)
ON_COMMAND(ID_ADD_MEASUREMENT_GROUP, &CMainFrame::OnAddMeasurementGroup)
ON_COMMAND(ID_ADD_MACHINE, &CMainFrame::OnAddMachine)
ON_COMMAND(ID_ADD_MEASUREMENT_POINT, &CMainFrame::OnAddMeasurementPoint)
ON_COMMAND(ID_ADD_MEASUREMENT, &CMainFrame::OnAddMeasurement)
ON_COMMAND(ID_IMPORT_MEASUREMENT, &CMainFrame::OnImportMeasurement)
ON_COMMAND(ID_REMOVE, &CMainFrame::OnRemove)
ON_COMMAND(ID_EXPORT_DATA, &CMainFrame::OnExportData)
ON_COMMAND(ID_EMPTY_COMMAND, &CMainFrame::OnEmptyCommand)
ON_COMMAND(ID_CREATE_FROM_TEMPLATE, &CMainFrame::OnCreateFromTemplate)
ON_COMMAND(ID_MOVE_UP, &CMainFrame::OnMoveUp)
ON_COMMAND(ID_MOVE_DOWN, &CMainFrame::OnMoveDown)
ON_COMMAND(ID_CREATE_TEMPLATE_FROM_MACHINE, &CMainFrame::OnCreateTemplateFromMachine)
ON_COMMAND(ID_VIEW_TREND, &CMainFrame::OnViewTrend)
ON_COMMAND(ID_ROUTE_PLAN, &CMainFrame::OnRoutePlan)
ON_COMMAND_RANGE(ID_VIEW_APPLOOK_FIRST, ID_VIEW_APPLOOK_LAST, &CMainFrame::OnApplicationLook)
ON_UPDATE_COMMAND_UI_RANGE(ID_VIEW_APPLOOK_FIRST, ID_VIEW_APPLOOK_LAST, &CMainFrame::OnUpdateApplicationLook)
ON_UPDATE_COMMAND_UI(ID_ADD_MEASUREMENT_GROUP, &CMainFrame::OnUpdateTreeCommand)
ON_UPDATE_COMMAND_UI(ID_ADD_MACHINE, &CMainFrame::OnUpdateTreeCommand)
ON_UPDATE_COMMAND_UI(ID_ADD_MEASUREMENT_POINT, &CMainFrame::OnUpdateTreeCommand)
ON_UPDATE_COMMAND_UI(ID_ADD_MEASUREMENT, &CMainFrame::OnUpdateTreeCommand)
ON_UPDATE_COMMAND_UI(ID_REMOVE, &CMainFrame::OnUpdateTreeCommand)
ON_UPDATE_COMMAND_UI(ID_EXPORT_DATA, &CMainFrame::OnUpdateTreeCommand)
ON_COMMAND(ID_PROPERTIES, &CMainFrame::OnProperties)
ON_COMMAND(ID_SORT_STORAGE_SLOTS, &CMainFrame::OnSortStorageSlots)
ON_UPDATE_COMMAND_UI(ID_PROPERTIES, &CMainFrame::OnUpdateTreeCommand)
ON_UPDATE_COMMAND_UI(ID_SORT_STORAGE_SLOTS, &CMainFrame::OnUpdateTreeCommand)
ON_COMMAND(ID_IMPORT_LANGUAGE, &CMainFrame::OnImportLanguage)
ON_COMMAND(ID_EXPORT_LANGUAGE, &CMainFrame::OnExportLanguage)
ON_COMMAND(ID_OPEN_LANGUAGE_FILE, &CMainFrame::OnOpenLanguageFile)
ON_COMMAND(ID_SELECT_LANGUAGE, &CMainFrame::OnLanguageSelected)
ON_COMMAND(ID_VIEW_CAPTION_BAR, &CMainFrame::OnViewCaptionBar)
ON_UPDATE_COMMAND_UI(ID_VIEW_CAPTION_BAR, &CMainFrame::OnUpdateViewCaptionBar)
END_MESSAGE_MAP()

CMainFrame* GetMainFrame()
{
    // Null when there is no main window yet or when it is of another class, so callers have to
    // check the result.
    return dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

// The stored look is read before the window exists because OnCreate passes it to
// OnApplicationLook, which writes the same value back to the settings.
CMainFrame::CMainFrame()
{
    if (CLumivaneApp* app = GetLumivaneApp())
        app->m_nAppLook = static_cast<UINT>(app->GetInt(u"ApplicationLook", ID_VIEW_APPLOOK_DEFAULT));
}

CMainFrame::~CMainFrame()
{
    // After a normal OnDestroy the application has no current project any more and this is
    // skipped. It covers a frame that goes away while a project is still set.
    if (GetProject() != nullptr)
        CloseProject();
    // The icon was extracted in InitializeRibbon and the frame keeps the handle for the life of
    // the ribbon panel, so it is released here.
    if (m_windowPanelIcon != nullptr)
        DestroyIcon(m_windowPanelIcon);
}

// The frame keeps no project pointer of its own. The result is null without an application or an
// open project, and must not be used after ReleaseProject has run.
CProject* CMainFrame::GetProject() const
{
    CLumivaneApp* app = GetLumivaneApp();
    return app != nullptr ? app->GetCurrentProject() : nullptr;
}

// The questions about saving, creating and deleting pass through here. Callers compare the answer
// with IDYES, so closing the box in another way counts as a no.
int CMainFrame::Ask(const CString& text, const CString& caption, UINT flags)
{
    return MessageBox(text, caption, flags);
}

// --- creation ------------------------------------------------------------------------------------------

int CMainFrame::OnCreate(LPCREATESTRUCT cs)
{
    // Returning -1 from here makes Windows give up creating the frame, so each part that the later
    // steps depend on is checked as it is created.
    if (CMDIFrameWndEx::OnCreate(cs) == -1)
        return -1;
    if (CLumivaneApp* app = GetLumivaneApp())
        OnApplicationLook(app->m_nAppLook);

    CMDITabInfo tabs;
    tabs.m_style = CMDITabInfo::STYLE_3D_ONENOTE;
    tabs.m_bActiveTabCloseButton = true;
    tabs.m_bTabCloseButton = false;
    tabs.m_bAutoColor = true;
    tabs.m_bDocumentMenu = true;
    tabs.m_bTabIcons = false;
    EnableMDITabbedGroups(TRUE, tabs);

    // The bar needs its window before InitializeRibbon adds categories and images to it, and
    // before OnUpdateFrameTitle can write the title into it.
    if (!m_wndRibbonBar.Create(this))
        return -1;
    InitializeRibbon();

    if (!m_wndStatusBar.Create(this))
        return -1;
    m_wndStatusBar.AddElement(new CMFCRibbonStatusBarPane(ID_STATUSBAR_PANE1, u"", TRUE), u"");
    m_wndStatusBar.AddExtendedElement(new CMFCRibbonStatusBarPane(ID_STATUSBAR_PANE2, kVersionText, TRUE),
                                      kVersionText);

    // The left edge is missing from this list on purpose: the navigation pane is created there
    // first, and docking on the left is enabled only after CreateOutlookBar has succeeded.
    EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM | CBRS_ALIGN_RIGHT);
    EnableAutoHidePanes(CBRS_ALIGN_ANY);
    if (!CreateOutlookBar())
        return -1;
    EnableDocking(CBRS_ALIGN_LEFT);
    EnableAutoHidePanes(CBRS_ALIGN_RIGHT);
    EnableWindowsDialog(ID_WINDOW_MANAGER, IDS_WINDOWS_MANAGER, TRUE, FALSE);

    OnUpdateFrameTitle(TRUE);
    Invalidate();
    InstallAccelerators();
    // This may show a modal dialog and a message box, and window creation waits for them. The
    // startup timer is set afterwards, so its work begins once both are closed.
    SelectR4Device();
    SetTimer(ID_STARTUP_TIMER, kStartupTimerMs);
    return 0;
}

void CMainFrame::SelectR4Device()
{
    CLumivaneApp* app = GetLumivaneApp();
    if (app == nullptr || !app->IsR4Loaded())
        return;
    CDlgSelectR4Device dialog(this);
    (void)dialog.DoModal();
    // The result of DoModal is not looked at; an empty device name is what marks a dialog left
    // without a choice. Then nothing is configured and no message appears.
    const CString device = dialog.GetDevice();
    if (device.IsEmpty())
        return;
    const bool configured = app->ConfigureExtension(device);
    (void)MessageBox(configured ? u"R4 extension loaded" : u"R4 extension failed", u"", MB_OK);
}

void CMainFrame::InstallAccelerators()
{
    // Table 128. The edit and pane commands have no handler here, so their keys do nothing.
    const auto key = [](BYTE modifiers, UINT virtualKey, UINT command)
    {
        // FVIRTKEY makes the code count as a virtual key, so letters such as 'N' and keys such as
        // VK_F6 go through the same helper. A modifier of 0 means the bare key. Two entries may
        // carry one command, as Ctrl+Z and Alt+Backspace both do for undo.
        return ACCEL{static_cast<BYTE>(FVIRTKEY | modifiers), static_cast<WORD>(virtualKey),
                     static_cast<WORD>(command)};
    };
    SetAccelerators({key(FCONTROL, 'N', ID_FILE_NEW), key(FCONTROL, 'O', ID_FILE_OPEN),
                     key(FCONTROL, 'S', ID_FILE_SAVE), key(FCONTROL, 'P', ID_FILE_PRINT),
                     key(FCONTROL, 'Z', ID_EDIT_UNDO), key(FALT, VK_BACK, ID_EDIT_UNDO),
                     key(FCONTROL, 'X', ID_EDIT_CUT), key(FSHIFT, VK_DELETE, ID_EDIT_CUT),
                     key(FCONTROL, 'C', ID_EDIT_COPY), key(FCONTROL, VK_INSERT, ID_EDIT_COPY),
                     key(FCONTROL, 'V', ID_EDIT_PASTE), key(FSHIFT, VK_INSERT, ID_EDIT_PASTE),
                     key(0, VK_F6, ID_NEXT_PANE), key(FSHIFT, VK_F6, ID_PREV_PANE)});
}

// Builds the navigation pane from the outside in: the bar, its tab control, then the tree as a
// child of the tabs. FALSE at any step makes OnCreate fail, because the tree commands have nothing
// to work on without it.
BOOL CMainFrame::CreateOutlookBar()
{
    m_wndNavigationBar.SetMode2003();
    if (!m_wndNavigationBar.Create(LoadText(IDS_SHORTCUTS, u"Shortcuts"), this, CRect(0, 0, 250, 3200),
                                   ID_VIEW_NAVIGATION, WS_CHILD | WS_VISIBLE | CBRS_LEFT, AFX_CBRS_RESIZE))
        return FALSE;
    CMFCOutlookBarTabCtrl* tabs = m_wndNavigationBar.GetUnderlyingWindow();
    if (tabs == nullptr || tabs->GetSafeHwnd() == nullptr)
        return FALSE;
    tabs->EnableInPlaceEdit(FALSE);
    // Set before Create so that the tree already has its setting when its window comes up.
    m_wndTree.SetAdmitTemplateGroups(true);
    if (!m_wndTree.Create(kMachineTreeStyle, CRect(0, 0, 0, 0), tabs, ID_MACHINE_TREE))
        return FALSE;
    // This label is written a second time in OnTimer, so a change of its key or default text has
    // to be made in both places.
    tabs->AddControl(&m_wndTree, Tr(u"[T_MEASUREMENT_PROJECT]", u"Measurement project"), 0, TRUE,
                     AFX_CBRS_FLOAT | AFX_CBRS_AUTOHIDE | AFX_CBRS_RESIZE);
    tabs->SetImageList(IDB_NAVIGATION_TABS, 32, RGB(255, 0, 255));
    CLumivaneApp* app = GetLumivaneApp();
    // Animation is on unless the stored setting says otherwise: a missing value reads as 1, and
    // without an application object TRUE is used.
    tabs->EnableAnimation(app != nullptr ? app->GetInt(u"OutlookAnimation", 1) : TRUE);
    return TRUE;
}

// Fills the ribbon category by category. The elements are made with new and handed to their
// parent, which owns and deletes them, so none is freed here. Captions are fetched once, while the
// elements are built; that is why PromptRestart asks for a restart after a language change.
void CMainFrame::InitializeRibbon()
{
    m_PanelImages.Create(IDB_PANEL_IMAGES, 16, 0, RGB(255, 0, 255));

    m_MainButton.SetImage(IDB_APP_BUTTON);
    // In ribbon texts the part after the line break is the key tip. This button therefore has no
    // caption and answers to F, while "Window\nw" further down shows "Window" and answers to W.
    m_MainButton.SetText(u"\nf");
    m_MainButton.SetToolTipText(LoadText(IDS_FILE, u"File"));
    m_wndRibbonBar.SetApplicationButton(&m_MainButton, CSize(45, 45));

    CMFCRibbonMainPanel* main =
        m_wndRibbonBar.AddMainCategory(LoadText(IDS_FILE, u"File"), IDB_FILE_SMALL, IDB_FILE_LARGE);
    // The last two numbers are positions in the small and large image strips given to
    // AddMainCategory, so reordering those bitmaps means changing the numbers here.
    main->Add(new CMFCRibbonButton(ID_FILE_NEW, LoadText(262, u"&New"), 0, 0));
    main->Add(new CMFCRibbonButton(ID_FILE_OPEN, LoadText(263, u"&Open..."), 1, 1));
    main->Add(new CMFCRibbonButton(ID_FILE_SAVE, LoadText(264, u"&Save"), 2, 2));
    main->Add(new CMFCRibbonButton(ID_FILE_SAVE_AS, LoadText(265, u"Save &As..."), 3, 3));
    auto* print = new CMFCRibbonButton(ID_FILE_PRINT, LoadText(266, u"Print"), 6, 6);
    // A split button has two key tips: "p" runs the print command itself, "w" opens the list of
    // sub items.
    print->SetKeys(u"p", u"w");
    print->AddSubItem(new CMFCRibbonLabel(LoadText(267, u"Preview and print the document")));
    print->AddSubItem(new CMFCRibbonButton(ID_FILE_PRINT_DIRECT, LoadText(268, u"&Quick Print"), 7, 7, TRUE));
    print->AddSubItem(
        new CMFCRibbonButton(ID_FILE_PRINT_PREVIEW, LoadText(269, u"Print Pre&view"), 8, 8, TRUE));
    print->AddSubItem(
        new CMFCRibbonButton(ID_FILE_PRINT_SETUP, LoadText(270, u"Print Set&up"), 11, 11, TRUE));
    main->Add(print);
    main->Add(new CMFCRibbonSeparator(TRUE));
    main->Add(new CMFCRibbonButton(ID_FILE_CLOSE, LoadText(271, u"&Close"), 9, 9));
    main->AddRecentFilesList(LoadText(272, u"Recent Documents"), 300);
    main->AddToBottom(new CMFCRibbonMainPanelButton(ID_APP_EXIT, LoadText(273, u"E&xit"), 15));

    CMFCRibbonCategory* home =
        m_wndRibbonBar.AddCategory(Tr(u"[T_HOME]", u"Home"), IDB_RIBBON_SMALL, IDB_HOME_LARGE);
    // Makes a button without a small image, hence the -1; the image number counts in the large
    // strip of the category the button is added to. For example 0 is a different picture in the
    // home, graph and language categories. The large image stays even when the panel is squeezed.
    const auto large = [](UINT id, const char16_t* key, const char16_t* text, int image)
    {
        auto* button = new CMFCRibbonButton(id, Tr(key, text), -1, image);
        button->SetAlwaysLargeImage();
        return button;
    };
    CMFCRibbonPanel* import = home->AddPanel(Tr(u"[T_IMPORT_DATA]", u"Import data"));
    import->Add(
        large(ID_IMPORT_MEASUREMENT, u"[T_IMPORT_MEASUREMENT]", u"Import measurement from instrument", 0));
    CMFCRibbonPanel* configuration = home->AddPanel(u"Configuration");
    configuration->Add(large(ID_ADD_MEASUREMENT_GROUP, u"[T_ADD_MEASUREMENT_GROUP]",
                             u"Add measurement group or location", 8));
    configuration->Add(large(ID_ADD_MACHINE, u"[T_ADD_MACHINE]", u"Add machine", 3));
    configuration->Add(
        large(ID_ADD_MEASUREMENT_POINT, u"[T_ADD_MEASUREMENT_PINT]", u"Add measurement point", 1));
    configuration->Add(large(ID_ADD_MEASUREMENT, u"[T_ADD_MEASRUEMENT]", u"Add measurement", 12));
    configuration->Add(large(ID_REMOVE, u"[T_REMOVE]", u"Remove", 9));
    configuration->Add(large(ID_PROPERTIES, u"[T_PROPERTIES]", u"Properties", 7));
    CMFCRibbonPanel* data = home->AddPanel(Tr(u"[T_MEASUREMENT_DATA]", u"Measurement data"));
    data->Add(large(ID_EXPORT_DATA, u"[T_EXPORT_DATA]", u"Export data", 6));
    CMFCRibbonPanel* report = home->AddPanel(Tr(u"[T_REPORT]", u"Report"));
    report->Add(large(ID_ROUTE_PLAN, u"[T_ROUTE_PLAN]", u"Route plan", 13));
    // The panel is given a raw icon handle, so the frame stores it in a member and destroys it in
    // its destructor.
    m_windowPanelIcon = m_PanelImages.ExtractIcon(7);
    CMFCRibbonPanel* window = home->AddPanel(LoadText(284, u"Window\nw"), m_windowPanelIcon);
    auto* windows = new CMFCRibbonButton(ID_WINDOW_MANAGER, LoadText(285, u"Windows\ni"), -1, 5);
    windows->SetAlwaysLargeImage();
    windows->AddSubItem(new CMFCRibbonButton(ID_WINDOW_NEW, u"&New Window"));
    // With the default command on, a click on the button itself opens the window manager and only
    // the arrow shows the list with "New Window".
    windows->SetDefaultCommand(TRUE);
    window->Add(windows);

    CMFCRibbonCategory* graph = m_wndRibbonBar.AddCategory(Tr(u"[T_GRAPH_SETTINGS]", u"Graph settings"),
                                                           IDB_RIBBON_SMALL, IDB_GRAPH_LARGE);
    CMFCRibbonPanel* range = graph->AddPanel(Tr(u"[T_RANGE]", u"Range"));
    range->Add(large(ID_RANGE_DAY, u"[T_DAY]", u"Day", 0));
    range->Add(large(ID_RANGE_WEEK, u"[T_WEEK]", u"Week", 2));
    range->Add(large(ID_RANGE_MONTH, u"[T_MONTH]", u"Month", 3));
    range->Add(large(ID_RANGE_YEAR, u"[T_YEAR]", u"Year", 4));
    range->Add(large(ID_RANGE_ALL, u"[T_ALL_DATA]", u"All data", 5));
    CMFCRibbonPanel* scale = graph->AddPanel(Tr(u"[T_VERTICAL_SCALE]", u"Vertical scale"));
    scale->Add(large(ID_VERTICAL_SCALE_AUTO, u"[T_AUTO]", u"Auto", 6));
    scale->Add(large(ID_VERTICAL_SCALE_SET, u"[T_SET]", u"Set", 7));

    CMFCRibbonCategory* language =
        m_wndRibbonBar.AddCategory(Tr(u"[T_LANGUAGE]", u"Language"), IDB_RIBBON_SMALL, IDB_LANGUAGE_LARGE);
    CMFCRibbonPanel* languagePanel = language->AddPanel(Tr(u"[T_LANGUAGE]", u"Language"));
    languagePanel->Add(large(ID_IMPORT_LANGUAGE, u"[T_IMPORT_LANGUAGE]", u"Import language", 0));
    languagePanel->Add(large(ID_EXPORT_LANGUAGE, u"[T_EXPORT_LANGUAGE]", u"Export language", 1));
    auto* gallery = new lib::gui::CLanguageRibbonGallery();
    // These repeat the two panel buttons inside the drop-down of the gallery, under the same
    // command ids, so both places reach the same handlers.
    gallery->AddSubItem(new CMFCRibbonButton(ID_IMPORT_LANGUAGE, TranslateText(u"[T_IMPORT_LANGUAGE]")));
    gallery->AddSubItem(new CMFCRibbonButton(ID_EXPORT_LANGUAGE, TranslateText(u"[T_EXPORT_LANGUAGE]")));
    languagePanel->Add(gallery);
    // A second pointer to the gallery that the panel now owns; it must not be deleted through this
    // member. The gallery has no languages yet, they arrive with the startup timer.
    m_pLanguageGallery = gallery;

    m_wndRibbonBar.SetQuickAccessCommands({ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_PRINT_DIRECT});
    auto* about = new CMFCRibbonButton(ID_APP_ABOUT, u"\na", 0, 0);
    m_wndRibbonBar.AddToTabs(about);
}

// Finishes the start once the message loop is running: it fills the language gallery and writes
// the tab label again. Timers with another id go on to the base class.
void CMainFrame::OnTimer(UINT_PTR id)
{
    if (id != ID_STARTUP_TIMER)
    {
        CMDIFrameWndEx::OnTimer(id);
        return;
    }
    if (m_pLanguageGallery != nullptr)
    {
        // The languages go in before the selection, because the index counts in that list. It is
        // -1 when the controller has no selected language among its entries.
        m_pLanguageGallery->SetLanguages(lib::translate::CTranslateController::Instance());
        m_pLanguageGallery->SelectItem(SelectedLanguageIndex());
    }
    if (CMFCOutlookBarTabCtrl* tabs = m_wndNavigationBar.GetUnderlyingWindow(); tabs->GetTabsNum() > 0)
        tabs->SetTabLabel(0, Tr(u"[T_MEASUREMENT_PROJECT]", u"Measurement project"));
    // A Windows timer repeats until it is killed. Without this line the gallery would be filled
    // again every 10 ms and a choice the user is making would be reset.
    KillTimer(ID_STARTUP_TIMER);
}

// The id passed in is not used: each entry of the look range leads to the same Windows style. What
// is stored is the application's m_nAppLook, not the id of the command.
void CMainFrame::OnApplicationLook(UINT)
{
    CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerWindows));
    m_wndRibbonBar.SetWindows7Look(TRUE);
    if (CLumivaneApp* app = GetLumivaneApp())
        (void)app->WriteInt(u"ApplicationLook", static_cast<int>(app->m_nAppLook));
}

// The caption bar is never created, so showing or hiding it changes nothing on screen.
void CMainFrame::OnViewCaptionBar() {}

void CMainFrame::OnUpdateViewCaptionBar(CCmdUI* cmdUI)
{
    cmdUI->SetCheck(0);
}

void CMainFrame::OnUpdateApplicationLook(CCmdUI* cmdUI)
{
    const CLumivaneApp* app = GetLumivaneApp();
    // The mark follows m_nAppLook, so it sits on the entry whose id was read from the settings at
    // the start.
    cmdUI->SetRadio(app != nullptr && app->m_nAppLook == cmdUI->m_nID);
}

// --- messages ------------------------------------------------------------------------------------------

LRESULT CMainFrame::OnStatusText(WPARAM, LPARAM lParam)
{
    // The message carries a bare pointer to the text in lParam. It has to be sent and not posted,
    // so that the sender's text still exists while it is read here. Null leaves the pane as it is.
    const auto* text = reinterpret_cast<LPCTSTR>(lParam);
    if (text == nullptr)
        return 0;
    if (CMFCRibbonStatusBarPane* pane = m_wndStatusBar.FindElement(ID_STATUSBAR_PANE1))
    {
        pane->SetText(text);
        // The pane was created with an empty text, so it gets a fixed width here that does not
        // depend on the length of the message.
        pane->SetWidth(kStatusTextWidth);
        pane->Redraw();
    }
    return 0;
}

LRESULT CMainFrame::OnOpenTemplateDocument(WPARAM wParam, LPARAM)
{
    // wParam is the resource id of the document template to open. The answer is the new document
    // as a CDocument pointer packed into the LRESULT, or 0 when there is no application or no
    // template with that id; OnRoutePlan unpacks it the same way.
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return 0;
    POSITION position = app->GetFirstDocTemplatePosition();
    while (position != nullptr)
    {
        // GetNextDocTemplate also moves the position on, so the loop ends when it turns null after
        // the last template.
        CDocTemplate* docTemplate = app->GetNextDocTemplate(position);
        // A null file name asks the template for a new, empty document; the caller gives it a node
        // afterwards.
        if (docTemplate != nullptr && docTemplate->GetResourceID() == static_cast<UINT>(wParam))
            return reinterpret_cast<LRESULT>(docTemplate->OpenDocumentFile(nullptr, TRUE));
    }
    return 0;
}

LRESULT CMainFrame::OnRefreshViews(WPARAM, LPARAM)
{
    RefreshAllViews();
    return 0;
}

LRESULT CMainFrame::OnUnusedMessage(WPARAM, LPARAM)
{
    return 0;
}

void CMainFrame::OnUpdateFrameTitle(BOOL)
{
    // With a project open the file name follows in brackets, so a project stored as C:\plant.lmp
    // gives the title, two spaces and [C:\plant.lmp]. This must run after each change of project
    // or file name.
    CString title = kTitle;
    if (const CProject* project = GetProject())
        title += u"  [" + project->GetFileName() + u"]";
    // The ribbon takes part in drawing the caption and so gets the title as well. The check lets
    // this method run before the ribbon has a window.
    if (m_wndRibbonBar.GetSafeHwnd() != nullptr)
        m_wndRibbonBar.SetWindowText(title);
    SetWindowText(title);
    Invalidate();
}

// --- documents -----------------------------------------------------------------------------------------

std::vector<CLumivaneDoc*> CMainFrame::GetAllDocuments() const
{
    // Returns a copy of the list instead of walking the templates in each caller. CloseDocumentsOf
    // and CloseAllDocumentWindows remove documents while they loop, which would upset a walk by
    // POSITION. Documents of another class are left out.
    std::vector<CLumivaneDoc*> documents;
    CWinApp* app = AfxGetApp();
    if (app == nullptr)
        return documents;
    POSITION position = app->GetFirstDocTemplatePosition();
    while (position != nullptr)
    {
        CDocTemplate* docTemplate = app->GetNextDocTemplate(position);
        POSITION docPosition = docTemplate->GetFirstDocPosition();
        while (docPosition != nullptr)
        {
            if (auto* document = dynamic_cast<CLumivaneDoc*>(docTemplate->GetNextDoc(docPosition)))
                documents.push_back(document);
        }
    }
    return documents;
}

// The node goes along for hints about one node, such as its removal; a general reload passes null.
void CMainFrame::SendHintToAll(LPARAM hint, CMeasurementNode* node)
{
    for (CLumivaneDoc* document : GetAllDocuments())
        document->UpdateAllViewsWithNode(hint, node);
}

void CMainFrame::CloseDocumentsOf(const CMeasurementNode* node)
{
    for (CLumivaneDoc* document : GetAllDocuments())
    {
        // The test includes nodes below the given one, so removing a machine also closes the
        // windows of its measurements.
        if (document->ShowsNodeOrBelow(node))
        {
            // The node is taken from the document first, so that views being torn down cannot
            // reach it. OnCloseDocument may delete the document, so nothing may touch it after
            // that call.
            document->SetNode(nullptr);
            document->OnCloseDocument();
        }
    }
}

// The same order as in CloseDocumentsOf, but for every document whatever it shows. ReleaseProject
// relies on it before it lets the project go.
void CMainFrame::CloseAllDocumentWindows()
{
    for (CLumivaneDoc* document : GetAllDocuments())
    {
        document->SetNode(nullptr);
        document->OnCloseDocument();
    }
}

void CMainFrame::RefreshAllViews()
{
    // The documents reload first, then the tree is redrawn; the check allows a call while the tree
    // has no window.
    SendHintToAll(UPDATE_HINT_RELOAD, nullptr);
    if (m_wndTree.GetSafeHwnd() != nullptr)
        m_wndTree.RedrawAll();
}

// --- project commands ----------------------------------------------------------------------------------

void CMainFrame::ReleaseProject()
{
    // Lets the project go without asking anything, so a caller that cares about unsaved changes
    // must have asked before. A second call finds no project and returns at once, which is why the
    // destructor and OnDestroy can both lead here.
    CLumivaneApp* app = GetLumivaneApp();
    CProject* project = GetProject();
    if (app == nullptr || project == nullptr)
        return;
    // No window may reach a node of the project after it goes, and the tree is emptied here, on the
    // user-interface thread.
    CloseAllDocumentWindows();
    // The project is cut off from the tree before the items are deleted, so it does not work on a
    // tree that is being emptied. Clearing the current project comes last, as it may drop the last
    // reference; the local pointer is dead from then on.
    project->DetachTree();
    m_wndTree.DeleteAllItems();
    app->SetCurrentProject(nullptr);
}

BOOL CMainFrame::CloseProject()
{
    // TRUE means that no project is open any more, including the case that none was open before.
    // FALSE means that the user wanted to save and it failed or was cancelled; callers must then
    // stop and leave everything as it is. Answering no drops the changes.
    CProject* project = GetProject();
    if (project == nullptr)
        return TRUE;
    if (project->IsModified())
    {
        // The name serves only the question, so a project without one is called "Untitled" there
        // and is not itself renamed.
        CString name = project->GetName();
        if (name.IsEmpty())
            name = u"Untitled";
        const int answer = Ask(Tr(u"[M_SAVE_CHANGES]", u"Do you want to save changes to ") + name,
                               u"Save changes", MB_YESNO | MB_ICONQUESTION);
        // A save that was asked for and did not happen keeps the project open.
        if (answer == IDYES && !SaveProject())
            return FALSE;
    }
    ReleaseProject();
    OnUpdateFrameTitle(TRUE);
    Invalidate();
    if (m_wndTree.GetSafeHwnd() != nullptr)
        m_wndTree.RedrawAll();
    return TRUE;
}

// Guards the commands that need a project, offering to create one. After TRUE, GetProject is not
// null.
BOOL CMainFrame::RequireProject()
{
    if (GetProject() != nullptr)
        return TRUE;
    const int answer =
        Ask(Tr(u"[M_PROJECT_REQUIRED]", u"You need a project before you can start storing "
                                        u"measurements\r\nDo you want to create a new project now ?"),
            Tr(u"[T_PROJECT]", u"Project.."), MB_YESNO | MB_ICONQUESTION);
    if (answer != IDYES)
        return FALSE;
    OnFileNew();
    // OnFileNew reports nothing back, so success is read from whether a project is there now.
    return GetProject() != nullptr;
}

// Expects the previous project to be closed already, because the tree is not emptied here. The
// application takes the project first: the caller holds it only in a local smart pointer, which
// ends with the caller. The templates are filled in after the project, so they come below it.
void CMainFrame::ShowProject(CProject& project, bool withTemplates)
{
    CLumivaneApp* app = GetLumivaneApp();
    app->SetCurrentProject(&project);
    project.AttachTree(&m_wndTree);
    (void)project.FillTree(m_wndTree, m_nTreeFillFlags);
    if (withTemplates)
        (void)app->GetTemplateProject().FillTree(m_wndTree);
    m_wndTree.RedrawAll();
}

void CMainFrame::OnFileNew()
{
    if (!CloseProject())
        return;
    // The local reference keeps the new project alive until ShowProject passes it to the
    // application. The balancing group is added before that, so it is already there when the tree
    // is filled.
    const CRefPtr<CProject> project(new CProject());
    (void)project->EnsureBalancingReportsGroup();
    ShowProject(*project, true);
    OnUpdateFrameTitle(TRUE);
}

bool CMainFrame::OpenProjectFile(const CString& path, bool withTemplates)
{
    CRefPtr<CProject> project(new CProject());
    // Shows the message and yields false, so that both load attempts can end with the same return
    // statement.
    const auto failed = [this]
    {
        MessageBox(Tr(u"[M_FAILED_TO_LOAD_PROJECT]", u"Failed to load project file"), u"",
                   MB_OK | MB_ICONERROR);
        return false;
    };
    // An unreadable file leaves the open project as it is; a readable one asks the save question first.
    if (!project->Load(path))
        return failed();
    // Copied before CloseProject, because the old project and its file name may be gone
    // afterwards.
    const CString oldPath = GetProject() != nullptr ? GetProject()->GetFileName() : CString();
    if (!CloseProject())
        return false;
    // The save that the question asked for may have written this very file.
    if (!oldPath.IsEmpty() && oldPath == path)
    {
        // Suppose plant.lmp is open with changes and is opened again, and the user agrees to save.
        // The first load read the file as it was before the save, so showing it would lose those
        // changes; a fresh project reads the file again. If this second load fails, the old
        // project is already closed and none is open.
        project = new CProject();
        if (!project->Load(path))
            return failed();
    }
    ShowProject(*project, withTemplates);
    OnUpdateFrameTitle(TRUE);
    Invalidate();
    return true;
}

void CMainFrame::OnFileOpen()
{
    // The project is closed before the file dialog appears, so cancelling the dialog leaves the
    // window without a project. OpenProjectFile then finds nothing to close and asks no second
    // question.
    if (!CloseProject())
        return;
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kProjectFilter, this,
                       0, TRUE);
    if (dialog.DoModal() != IDOK)
        return;
    (void)OpenProjectFile(dialog.GetPathName(), true);
}

bool CMainFrame::SaveProjectTo(const CString& path)
{
    // The common end of Save and Save As. A failed write is reported here, so callers only pass
    // the false on. A missing project or an empty path gives false without a message.
    CProject* project = GetProject();
    if (project == nullptr || path.IsEmpty())
        return false;
    if (!project->Save(path))
    {
        MessageBox(u"Failed to save project file", u"", MB_OK | MB_ICONERROR);
        return false;
    }
    // The title shows the project's file name, which can be a different one after Save As.
    OnUpdateFrameTitle(TRUE);
    return true;
}

bool CMainFrame::SaveProject()
{
    const CProject* project = GetProject();
    if (project == nullptr)
        return false;
    // A project that has a file goes back to it without a dialog; one that was never stored has an
    // empty name and is sent through Save As.
    if (!project->GetFileName().IsEmpty())
        return SaveProjectTo(project->GetFileName());
    return SaveProjectAs();
}

bool CMainFrame::SaveProjectAs()
{
    if (GetProject() == nullptr)
        return false;
    CFileDialog dialog(FALSE, u".lmp", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kProjectFilter, this,
                       0, TRUE);
    // Cancelling counts as not saved. The false travels back through SaveProject, so that
    // CloseProject and OnClose keep the project open.
    if (dialog.DoModal() != IDOK)
        return false;
    return SaveProjectTo(dialog.GetPathName());
}

void CMainFrame::OnFileSave()
{
    (void)SaveProject();
}

void CMainFrame::OnFileSaveAs()
{
    (void)SaveProjectAs();
}

// Runs when the user closes the window or PromptRestart posts WM_CLOSE. This is the last point
// where a failed save can still keep the window.
void CMainFrame::OnClose()
{
    CProject* project = GetProject();
    if (project != nullptr && project->IsModified())
    {
        const int answer = Ask(
            Tr(u"[M_PROMPT_SAVE_CHANGES]", u"Current project is modified. Would you like to save changes?"),
            Tr(u"[M_PROMPT_SAVE_CHANGES_T]", u"Save changes.."), MB_YESNO | MB_ICONQUESTION);
        // The window stays when the save that was asked for did not happen.
        if (answer == IDYES && !SaveProject())
            return;
        // After a no the project is still modified, and closing goes on to OnDestroy, which would
        // ask the same question again. The flag tells it that the user has answered.
        m_closeAsked = true;
    }
    CMDIFrameWndEx::OnClose();
}

void CMainFrame::OnDestroy()
{
    CProject* project = GetProject();
    // Reached without an earlier question when the window is destroyed without passing through
    // OnClose. Destruction cannot be stopped any more, so the result of the save changes nothing
    // here.
    if (project != nullptr && project->IsModified() && !m_closeAsked)
    {
        const int answer = Ask(
            Tr(u"[M_PROMPT_SAVE_CHANGES]", u"Current project is modified. Would you like to save changes?"),
            Tr(u"[M_PROMPT_SAVE_CHANGES_T]", u"Save changes.."), MB_YESNO | MB_ICONQUESTION);
        if (answer == IDYES)
            (void)SaveProject();
    }
    // Done before the base class and while the child windows still exist, since Windows sends
    // WM_DESTROY to the parent before its children. The tree can therefore still be emptied
    // properly.
    ReleaseProject();
    CMDIFrameWndEx::OnDestroy();
}

// --- tree commands -------------------------------------------------------------------------------------

CTreeSelection CMainFrame::GetTreeSelection() const
{
    // Gathers everything the command rules need into one value, so that they depend on neither the
    // frame nor the tree. Without a tree window or a selection the item is null, and the tree's
    // queries are made with that null.
    CTreeSelection selection;
    selection.treeExists = m_wndTree.GetSafeHwnd() != nullptr;
    const HTREEITEM item = selection.treeExists ? m_wndTree.GetSelectedItem() : nullptr;
    selection.hasItem = item != nullptr;
    selection.itemKind = m_wndTree.GetItemKind(item);
    selection.node = m_wndTree.GetNode(item);
    selection.inTemplates = m_wndTree.IsInTemplates(item);
    selection.hasProject = GetProject() != nullptr;
    return selection;
}

void CMainFrame::OnUpdateTreeCommand(CCmdUI* cmdUI)
{
    // One handler serves all the commands mapped to it; the id in cmdUI tells the rules which one
    // is asked about.
    cmdUI->Enable(IsTreeCommandEnabled(cmdUI->m_nID, GetTreeSelection()));
}

// The wizards add their node and its tree item themselves; their result is not needed here.
void CMainFrame::OnAddMeasurementGroup()
{
    if (!RequireProject())
        return;
    CDlgNewMeasurementGroupWizard wizard(this);
    // The selection is read after RequireProject, not before: that call may create a project and
    // refill the tree, and an older pointer would then be stale. The other add commands keep the
    // same order.
    wizard.SetParentNode(m_wndTree.GetSelectedNode());
    (void)wizard.DoModal();
}

void CMainFrame::OnAddMachine()
{
    if (!RequireProject())
        return;
    CDlgNewMeasurementMachineWizard wizard(this);
    wizard.SetSelectedNode(m_wndTree.GetSelectedNode());
    (void)wizard.DoModal();
}

void CMainFrame::OnAddMeasurementPoint()
{
    if (!RequireProject())
        return;
    CDlgNewMeasurementPointWizard wizard(this);
    wizard.SetParentNode(m_wndTree.GetSelectedNode());
    (void)wizard.DoModal();
}

void CMainFrame::OnAddMeasurement()
{
    if (!RequireProject())
        return;
    CDlgNewMeasurementNodeWizard wizard(this);
    wizard.SetParentNode(m_wndTree.GetSelectedNode());
    (void)wizard.DoModal();
}

void CMainFrame::OnImportMeasurement()
{
    if (!RequireProject())
        return;
    // The callback counts through the address of this int, so its type has to stay as the callback
    // expects it.
    int nodes = 0;
    (void)GetProject()->ForEach(&CountNodesCallback, &nodes, true);
    if (nodes == 0)
    {
        // A yes only opens the wizard for a measurement point. The import does not go on by itself
        // afterwards; the user starts it again once there is a node to store data in.
        if (Ask(u"You need to have atleast one measurement point to store data in\r\n Do you want to create "
                u"a new "
                u"measurement point now ?",
                u"Measurement point..", MB_YESNO | MB_ICONQUESTION) == IDYES)
            OnAddMeasurementPoint();
        return;
    }
    CDlgImportWizard wizard(this);
    if (wizard.DoModal() != IDOK)
        return;
    RefreshAllViews();
    // An import can add readings to many nodes, and the tree shows their number in a column, so
    // the texts are renewed from the root down and not just for the selected item.
    m_wndTree.UpdateAllItemTexts(m_wndTree.GetTreeCtrl().GetRootItem());
}

void CMainFrame::OnRemove()
{
    const HTREEITEM item = m_wndTree.GetSelectedItem();
    CMeasurementNode* node = m_wndTree.GetNode(item);
    const int kind = m_wndTree.GetItemKind(item);
    // The root items and anything else outside these kinds cannot be deleted, and the command ends
    // without a message for them.
    if (node == nullptr ||
        !IsOneOf(kind, {ITEM_MACHINE, ITEM_GROUP, ITEM_VIBRATION, ITEM_TEMPERATURE, ITEM_BALANCE}))
        return;
    CString text;
    text.Format(u"Are you sure you want to delete [%s] and all measurement data?", node->GetName());
    if (Ask(text, u"Delete measuremenet...", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // Holds the node until the end of this method. RemoveNode may drop the project's reference
    // while the tree item and the views still have to be dealt with.
    const CRefPtr<CMeasurementNode> keep(node);
    SendHintToAll(UPDATE_HINT_NODE_REMOVED, node);
    // Whatever view did not close on the hint closes here, before its node goes.
    CloseDocumentsOf(node);
    CLumivaneApp* app = GetLumivaneApp();
    // Templates live in their own project, so the removal has to go to the one that really holds
    // the node.
    CProject* owner = m_wndTree.IsInTemplates(item) ? &app->GetTemplateProject() : GetProject();
    // The item goes only when the project has given up the node, so the tree and the project keep
    // showing the same content.
    if (owner != nullptr && owner->RemoveNode(node))
        m_wndTree.DeleteItem(item);
    m_wndTree.RedrawAll();
}

void CMainFrame::OnExportData()
{
    const HTREEITEM item = m_wndTree.GetSelectedItem();
    CMeasurementNode* node = m_wndTree.GetNode(item);
    if (node == nullptr)
        return;
    // The test looks at the type of the node itself and not at the kind of the tree item, unlike
    // OnRemove and OnProperties.
    if (!IsOneOf(node->GetNodeType(), {NODE_GROUP, NODE_TEMPERATURE, NODE_VIBRATION}))
    {
        MessageBox(kExportOnlyMeasurementsText, u"", MB_OK | MB_ICONERROR);
        return;
    }
    CLumivaneApp* app = GetLumivaneApp();
    CProject* owner = m_wndTree.IsInTemplates(item) ? &app->GetTemplateProject() : GetProject();
    CDlgExport dialog(owner);
    dialog.SetNode(node);
    // The dialog object is not shown with DoModal; its save step is called directly, after the
    // project and node have been set.
    dialog.OnSaveAs();
}

void CMainFrame::OnCreateFromTemplate()
{
    if (!m_wndTree.IsInTemplates(m_wndTree.GetSelectedItem()))
        MessageBox(u"Selected node is not a template", u"Create from template", MB_OK | MB_ICONERROR);
}

void CMainFrame::OnMoveUp()
{
    m_wndTree.MoveSelectedUp();
}

void CMainFrame::OnMoveDown()
{
    m_wndTree.MoveSelectedDown();
}

void CMainFrame::OnCreateTemplateFromMachine()
{
    // The copy opens its label for editing as it is made.
    (void)m_wndTree.CreateTemplateFromMachine(m_wndTree.GetSelectedItem());
}

void CMainFrame::OnRoutePlan()
{
    CMeasurementNode* node = m_wndTree.GetSelectedNode();
    if (node == nullptr)
        return;
    // The message is sent, not posted, because its result is needed at once. The number was made
    // from a CDocument pointer, so it is turned back into exactly that type before the dynamic
    // cast checks for the real class.
    auto* document = dynamic_cast<CLumivaneDoc*>(
        reinterpret_cast<CDocument*>(SendMessage(WM_OPEN_TEMPLATE_DOCUMENT, IDR_ROUTE_PLAN_TEMPLATE, 0)));
    if (document == nullptr)
        return;
    // The node is set before the hint goes out, so that views which ask their document for it find
    // the new one.
    document->SetNode(node);
    document->UpdateAllViewsWithNode(UPDATE_HINT_SHOW_NODE, node);
}

void CMainFrame::OnViewTrend()
{
    // As a double-click on the item does: a trend window for a temperature or vibration measurement.
    const int kind = m_wndTree.GetItemKind(m_wndTree.GetSelectedItem());
    if (kind == ITEM_VIBRATION || kind == ITEM_TEMPERATURE)
        m_wndTree.HandleDoubleClick();
}

void CMainFrame::OnProperties()
{
    const HTREEITEM item = m_wndTree.GetSelectedItem();
    CMeasurementNode* node = m_wndTree.GetNode(item);
    if (node == nullptr)
        return;
    // Only a dialog closed with OK changes this value and so triggers the refresh of all windows.
    INT_PTR result = IDCANCEL;
    switch (m_wndTree.GetItemKind(item))
    {
    case ITEM_MACHINE:
    case ITEM_GROUP:
    {
        CDlgPropertiesMachine dialog(this);
        dialog.m_pNode = node;
        result = dialog.DoModal();
        break;
    }
    case ITEM_VIBRATION:
    {
        CDlgPropertiesVibration dialog(this);
        // Gives the dialog a null node should the kind of the item and the class of the node ever
        // disagree. The temperature case works alike.
        dialog.m_pNode = dynamic_cast<CVibrationMeasurementNode*>(node);
        result = dialog.DoModal();
        break;
    }
    case ITEM_TEMPERATURE:
    {
        CDlgPropertiesTemperature dialog(this);
        dialog.m_pNode = dynamic_cast<CTemperatureMeasurementNode*>(node);
        result = dialog.DoModal();
        break;
    }
    // Kinds without a properties dialog leave here, before the refresh below.
    default:
        return;
    }
    if (result == IDOK)
        RefreshAllViews();
    // The selected item gets its text anew after OK and after Cancel alike.
    m_wndTree.UpdateItemText(item);
    m_wndTree.Invalidate();
}

// --- language commands ---------------------------------------------------------------------------------

int CMainFrame::ShowLanguageMessage(const CString& text, UINT flags)
{
    // Gives the language messages one caption. The returned button matters only to PromptRestart,
    // the others merely inform.
    return MessageBox(text, TranslateText(u"[T_LANGUAGE]...", u""), flags);
}

void CMainFrame::OnImportLanguage()
{
    CFileDialog dialog(TRUE, u"", u"", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kLanguageFilter, this, 0,
                       TRUE);
    if (dialog.DoModal() != IDOK)
        return;
    // A failed import ends after its message, without the restart question, since there is nothing
    // new to show.
    if (!lib::translate::CTranslateController::Instance().Import(dialog.GetPathName()))
    {
        ShowLanguageMessage(Tr(u"[F_LANGUAGE_IMPORT]", u"Failed to import language file"),
                            MB_OK | MB_ICONERROR);
        return;
    }
    ShowLanguageMessage(Tr(u"[T_LANGUAGE_IMPORT]", u"New language data imported successfully"),
                        MB_OK | MB_ICONINFORMATION);
    PromptRestart();
}

void CMainFrame::OnExportLanguage()
{
    CFileDialog dialog(FALSE, u"", u"", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kLanguageFilter, this, 0,
                       TRUE);
    if (dialog.DoModal() != IDOK)
        return;
    // Exporting leaves the language in use as it is, so unlike the import it asks for no restart.
    if (lib::translate::CTranslateController::Instance().Export(dialog.GetPathName()))
        ShowLanguageMessage(Tr(u"[T_LANGUAGE_EXPORT]", u"Language exported"), MB_OK | MB_ICONINFORMATION);
    else
        ShowLanguageMessage(Tr(u"[F_LANGUAGE_EXPORT]", u"Failed to export language file"),
                            MB_OK | MB_ICONERROR);
}

void CMainFrame::OnOpenLanguageFile()
{
    // The file is handed to whatever program the desktop has set for its type. fromLocalFile turns
    // the path into a proper file URL, which covers drive letters and spaces. With an empty path
    // nothing happens.
    const CString& path = lib::translate::CTranslateController::Instance().GetFilePath();
    if (!path.IsEmpty())
        (void)QDesktopServices::openUrl(QUrl::fromLocalFile(platform::ui::QStringFromCString(path)));
}

void CMainFrame::OnLanguageSelected()
{
    if (m_pLanguageGallery != nullptr)
    {
        const int picked = m_pLanguageGallery->GetSelectedItem();
        if (picked < 0)
            return;
        auto& controller = lib::translate::CTranslateController::Instance();
        // Picking the language that is already in use is no change. With index 2 selected, picking
        // 2 again ends here, while picking 0 switches and goes on to the restart question.
        if (picked == SelectedLanguageIndex())
            return;
        (void)controller.SelectLanguage(picked);
    }
    PromptRestart();
}

// Finds the selected language by comparing pointers, not names. The index counts in the
// controller's list, the same one the gallery is filled from, so it fits SelectItem and can be
// compared with the gallery's choice.
int CMainFrame::SelectedLanguageIndex()
{
    const auto& controller = lib::translate::CTranslateController::Instance();
    const auto& languages = controller.GetLanguages();
    for (size_t i = 0; i < languages.size(); ++i)
    {
        // Empty entries are skipped first, so that they cannot match when no language is selected.
        // In that case the loop runs through and -1 comes back.
        if (languages[i] && languages[i].Get() == controller.GetSelectedLanguage())
            return static_cast<int>(i);
    }
    return -1;
}

void CMainFrame::PromptRestart()
{
    const int answer =
        ShowLanguageMessage(Tr(u"[T_LANGUAGE_RESTART]", u"Language has changed. Restart is required for "
                                                        u"this to take full effect. Do you want to "
                                                        u"restart now ?"),
                            MB_YESNO | MB_ICONINFORMATION);
    // The window closes as the user would close it, once this command is done; the program does not
    // start itself again.
    CWnd* main = AfxGetMainWnd();
    // WM_CLOSE leads through OnClose, so a modified project still brings up the save question, and
    // a save that does not happen keeps the window open.
    if (answer == IDYES && main != nullptr)
        main->PostMessage(WM_CLOSE);
}

void CMainFrame::OnSortStorageSlots()
{
    // The dialog works on the current project; the tree's menu offers the command without one too.
    if (GetProject() == nullptr)
        return;
    CDlgSortStorageSlots dialog(this);
    (void)dialog.DoModal();
    // The tree draws the storage slots in a column of its own, so it is redrawn and the documents
    // reload. This happens however the dialog was closed, as its result is not looked at.
    if (m_wndTree.GetSafeHwnd() != nullptr)
        m_wndTree.RedrawAll();
    SendHintToAll(UPDATE_HINT_RELOAD, nullptr);
}

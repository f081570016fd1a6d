/*
 * Runs the application from library loading to the final saves. The constructor loads the
 * libraries, InitInstance loads the translations, registers the document templates, creates the
 * main frame and then opens a file named on the command line, and ExitInstance stops the extension
 * before it saves templates and translations. The current project is a counted pointer behind a
 * mutex, because extension callbacks can ask for it while the user interface replaces it.
 */
#include "app/LumivaneApp.h"

#include "app/AboutDlg.h"

#include "app/BalanceReportView.h"
#include "app/ChildFrame.h"
#include "app/LumivaneDoc.h"
#include "app/LumivaneView.h"
#include "app/MachinePrintoutView.h"
#include "app/MainFrame.h"
#include "app/Resource.h"
#include "core/lib/translate/TranslateController.h"
#include "core/lib/utils/Directory.h"
#include "core/lib/utils/FileTools.h"
#include "platform/base/Module.h"
#include "platform/base/Prompt.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Resources.h"

namespace
{

constexpr const char16_t* kLanguageFile = lib::translate::CTranslateController::kFileName;

// The application-data folder, created when missing; empty when it cannot be made.
CString ApplicationDataFolder()
{
    const CString folder = lib::utils::CDirectory().GetApplicationDataFolder();
    // Callers take the empty result as a signal to skip loading or saving without a message.
    if (folder.IsEmpty() || !lib::utils::CFileTools().CreateDirectories(folder))
        return CString();
    return folder;
}

void ShowOwnerlessError(const CString& text)
{
    // Has no owner window because it is used before the main frame is created and again during
    // exit.
    platform::GetPrompt().MessageBox(text, u"", MB_OK | MB_ICONERROR);
}

} // namespace

IMPLEMENT_DYNAMIC(CLumivaneApp, CWinAppEx)

BEGIN_MESSAGE_MAP(CLumivaneApp, CWinAppEx)
ON_COMMAND(ID_APP_ABOUT, &CLumivaneApp::OnAppAbout)
END_MESSAGE_MAP()

CLumivaneApp* GetLumivaneApp()
{
    return dynamic_cast<CLumivaneApp*>(AfxGetApp());
}

CLumivaneApp::CLumivaneApp()
    : CWinAppEx(TRUE)
    , m_r4Data([this] { return TakeCurrentProject(); }, &PostRefreshViews)
{
    m_pszAppName = u"Quorvik Ondalis";
    (void)CVEXLODll::Load();
    // The extension library is taken from the program's own folder only; its absence is not told.
    const CString r4 = platform::ModulePathInProgramFolder(kR4Library);
    if (!r4.IsEmpty())
        (void)m_r4.GetModule().Load(r4);
}

CLumivaneApp::~CLumivaneApp()
{
    // The library's threads end before its code and this callback go.
    CR4Extension::Stop(m_r4.GetModule());
    m_r4.GetModule().Free();
    // Drops the application's own reference last, once no extension callback can ask for the
    // project.
    SetCurrentProject(nullptr);
}

CProject* CLumivaneApp::GetCurrentProject() const
{
    // The lock covers only the read of the pointer. No reference is added, so code that can run
    // beside SetCurrentProject needs TakeCurrentProject.
    const std::lock_guard lock(m_projectMutex);
    return m_pProject;
}

CRefPtr<CProject> CLumivaneApp::TakeCurrentProject() const
{
    const std::lock_guard lock(m_projectMutex);
    // The reference is added while the lock is held; otherwise the project could be released
    // between reading the pointer and counting it.
    return CRefPtr<CProject>(m_pProject);
}

void CLumivaneApp::SetCurrentProject(CProject* project)
{
    CProject* old = nullptr;
    {
        const std::lock_guard lock(m_projectMutex);
        // Setting the same project again changes no reference count.
        if (project == m_pProject)
            return;
        if (project != nullptr)
            project->AddRef();
        old = m_pProject;
        m_pProject = project;
    }
    // Released outside the lock: the last release may destroy the project, and code run by that
    // could ask for the current project, which takes the same mutex.
    if (old != nullptr)
        old->Release();
}

BOOL CLumivaneApp::InitInstance()
{
    if (!CWinAppEx::InitInstance())
        return FALSE;
    // Must precede LoadStdProfileSettings, which reads its settings from under this key.
    SetRegistryKey(kRegistryKey);
    LoadTranslations();
    LoadStdProfileSettings(0);
    InitContextMenuManager();
    InitShellManager();
    InitKeyboardManager();
    InitTooltipManager();
    GetTooltipManager()->SetTooltipParams(0xFFFF);
    PreLoadState();

    // The framework owns the templates once added, so nothing here deletes them. All three share
    // the document and child frame classes and differ in their view.
    AddDocTemplate(new CMultiDocTemplate(IDR_TREND_TEMPLATE, RUNTIME_CLASS(CLumivaneDoc),
                                         RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CLumivaneView)));
    AddDocTemplate(new CMultiDocTemplate(IDR_ROUTE_PLAN_TEMPLATE, RUNTIME_CLASS(CLumivaneDoc),
                                         RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CMachinePrintoutView)));
    AddDocTemplate(new CMultiDocTemplate(IDR_BALANCE_REPORT_TEMPLATE, RUNTIME_CLASS(CLumivaneDoc),
                                         RUNTIME_CLASS(CChildFrame), RUNTIME_CLASS(CBalanceReportView)));

    auto* frame = new CMainFrame();
    if (!frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE))
    {
        // Destroying an existing window also deletes the frame object. Without a window that never
        // happens, so the object is deleted directly.
        if (frame->GetSafeHwnd() != nullptr)
            frame->DestroyWindow();
        else
            delete frame;
        return FALSE;
    }
    // Must be set before a file is opened below, because OpenDocumentFile finds the frame through
    // it.
    m_pMainWnd = frame;
    frame->DragAcceptFiles();

    // Shell registration goes through the document templates, so they have to be added before this
    // point.
    EnableShellOpen();
    (void)RegisterShellFileTypes(TRUE);

    CCommandLineInfo commandLine;
    ParseCommandLine(commandLine);
    m_templatesLoaded = m_templateProject.Load(kTemplateFile);
    // Other shell commands are not acted on; a start without a file opens no document.
    if (commandLine.m_nShellCommand == CCommandLineInfo::FileOpen)
        OpenDocumentFile(commandLine.m_strFileName);

    frame->ShowWindow(m_nCmdShow);
    frame->UpdateWindow();
    return TRUE;
}

void CLumivaneApp::LoadTranslations()
{
    const CString folder = ApplicationDataFolder();
    if (folder.IsEmpty())
        return;
    if (!lib::translate::CTranslateController::Instance().LoadOrRecover(folder + kLanguageFile))
        ShowOwnerlessError(u"Failed to load language file. Application will not work as expected ");
}

void CLumivaneApp::SaveTranslations()
{
    auto& controller = lib::translate::CTranslateController::Instance();
    const CString folder = ApplicationDataFolder();
    // An unmodified set of translations leaves the file on disk untouched.
    if (folder.IsEmpty() || !controller.IsModified())
        return;
    if (!controller.SaveWithBackup(folder + kLanguageFile))
        ShowOwnerlessError(u"Failed to save language file.");
}

bool CLumivaneApp::ConfigureExtension(const CString& device)
{
    return CR4Extension::Configure(m_r4.GetModule(), device, this);
}

int CLumivaneApp::OnData(int channel, int flag, int /*ignored*/, double value)
{
    return m_r4Data.OnData(channel, flag, value);
}

int CLumivaneApp::OnStatus(const char16_t* text)
{
    return m_r4Data.OnStatus(text);
}

int CLumivaneApp::ExitInstance()
{
    // No R4 value or status arrives once the windows are gone.
    CR4Extension::Stop(m_r4.GetModule());
    // A template file that failed to load is kept as it is unless the templates were changed since.
    (void)m_templateProject.Save(kTemplateFile);
    SaveTranslations();
    return CWinAppEx::ExitInstance();
}

void CLumivaneApp::PreLoadState()
{
    // The manager exists only after InitContextMenuManager, so InitInstance calls that first.
    if (CContextMenuManager* menus = GetContextMenuManager())
        menus->AddMenu(LoadStringResource(IDS_EDIT_MENU), IDR_POPUP_EDIT);
}

CMainFrame* CLumivaneApp::GetMainFrame() const
{
    return dynamic_cast<CMainFrame*>(m_pMainWnd);
}

CDocument* CLumivaneApp::OpenDocumentFile(LPCTSTR path)
{
    CMainFrame* frame = GetMainFrame();
    if (frame == nullptr || path == nullptr)
        return nullptr;
    // The same save question as File Open: nothing unsaved is dropped without it.
    (void)frame->OpenProjectFile(path, false);
    // The frame opens the project and no CDocument results, so null comes back on success too and
    // tells a caller nothing about failure.
    return nullptr;
}

void CLumivaneApp::OnAppAbout()
{
    CAboutDlg dialog(m_pMainWnd);
    (void)dialog.DoModal();
}

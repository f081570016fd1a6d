/*
 * Runs the application object: start-up names, the event loop with idle work, the settings file,
 * the document templates and the standard commands. The constructor registers the object for
 * AfxGetApp, and Run ties OnIdle to Qt's event dispatcher, executes the loop and ends with
 * ExitInstance. Settings go through an INI file whose path comes from the registry key or the
 * profile name. The application owns its templates, and document commands are passed on to them.
 * CWinAppEx adds managers created on demand and settings calls with a fixed section.
 */
#include "platform/ui/WinApp.h"

#include "platform/base/Folders.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/PrintPrompt.h"
#include "platform/ui/QtString.h"
#include "platform/ui/ShellRegistration.h"
#include "platform/ui/Wnd.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPrinter>
#include <QSettings>
#include <QThread>

IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)
IMPLEMENT_DYNAMIC(CWinAppEx, CWinApp)

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
ON_COMMAND(ID_FILE_PRINT_SETUP, &CWinApp::OnFilePrintSetup)
ON_COMMAND(ID_APP_EXIT, &CWinApp::OnAppExit)
END_MESSAGE_MAP()

namespace
{

// Borrowed, not owned: the constructor sets it and the destructor clears it.
CWinApp* g_app = nullptr;

QString ProfileKey(LPCTSTR section, LPCTSTR entry)
{
    const QString group = section != nullptr ? platform::ui::QStringFromCString(CString(section)) : QString();
    const QString name = entry != nullptr ? platform::ui::QStringFromCString(CString(entry)) : QString();
    // Section "View" and entry "Zoom" give "View/Zoom"; without a section the entry stands alone.
    return group.isEmpty() ? name : group + u'/' + name;
}

} // namespace

CWinApp* AfxGetApp()
{
    return g_app;
}

CWnd* AfxGetMainWnd()
{
    return g_app != nullptr ? g_app->m_pMainWnd : nullptr;
}

BOOL CContextMenuManager::AddMenu(LPCTSTR name, UINT menuResourceId)
{
    if (name == nullptr || *name == 0)
    {
        return FALSE;
    }
    // Adding a name again replaces its earlier menu id.
    m_menus[CString(name)] = menuResourceId;
    return TRUE;
}

UINT CContextMenuManager::GetMenuByName(LPCTSTR name) const
{
    const auto it = name != nullptr ? m_menus.find(CString(name)) : m_menus.end();
    // A null name takes the same path as an unknown one: 0 means no such menu.
    return it != m_menus.end() ? it->second : 0;
}

void CTooltipManager::SetTooltipParams(UINT types, const CRuntimeClass*, void*)
{
    m_types = types;
}

CWinApp::CWinApp(LPCTSTR appName)
{
    if (appName != nullptr)
    {
        m_pszAppName = appName;
    }
    else
    {
        const CString program = platform::GetProgramPath();
        const int slash = program.ReverseFind(u'/');
        // "/opt/tools/viewer" gives "viewer"; a path without a slash is taken whole.
        m_pszAppName = slash >= 0 ? program.Mid(slash + 1) : program;
    }
    m_pszProfileName = m_pszAppName;
    // The object constructed last becomes the application.
    g_app = this;
}

CWinApp::~CWinApp()
{
    if (m_idleConnection)
    {
        // The idle connection calls back into this object, so it must be cut before anything else
        // is torn down.
        QObject::disconnect(m_idleConnection);
    }
    // Templates close their documents; the main window goes before them.
    if (m_pMainWnd != nullptr && m_pMainWnd->GetSafeHwnd() != nullptr)
    {
        m_pMainWnd->DestroyWindow();
    }
    // Cleared by hand and not left to the member destructors, so that AfxGetApp still answers
    // while templates close their documents.
    m_templates.clear();
    // Another application object may have registered since; its pointer must stay.
    if (g_app == this)
    {
        g_app = nullptr;
    }
}

BOOL CWinApp::InitInstance()
{
    return TRUE;
}

int CWinApp::ExitInstance()
{
    return 0;
}

void CWinApp::ConnectIdle()
{
    // A second connection would run the idle work twice each time the loop goes to sleep.
    if (m_idleConnection)
    {
        return;
    }
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(QThread::currentThread());
    // A thread has no dispatcher before its Qt application or event loop exists.
    if (dispatcher == nullptr)
    {
        return;
    }
    // The dispatcher emits this signal just before it waits for events, which is the moment the
    // queue has run dry.
    m_idleConnection = QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
                                        [this] { RunIdle(); });
}

void CWinApp::RunIdle()
{
    // Idle work may run an event loop of its own, for example in a dialog, and that loop signals
    // idle again.
    if (m_inIdle)
    {
        return;
    }
    m_inIdle = true;
    // Goes on while OnIdle returns TRUE. The limit is tested after the call, so the counts reach 0
    // to 16, which is at most 17 calls per idle period.
    for (LONG count = 0; OnIdle(count) && count < 16; ++count)
    {
    }
    m_inIdle = false;
}

int CWinApp::Run()
{
    ConnectIdle();
    // Without a main window the event loop is not entered, and Run goes straight to ExitInstance.
    if (m_pMainWnd != nullptr)
    {
        m_running = true;
        QCoreApplication::exec();
        m_running = false;
    }
    if (m_idleConnection)
    {
        QObject::disconnect(m_idleConnection);
    }
    return ExitInstance();
}

BOOL CWinApp::OnIdle(LONG count)
{
    // The standard work is done in the first call. The FALSE below ends the round, so only an
    // override that returns TRUE sees higher counts.
    if (count > 0)
    {
        return FALSE;
    }
    if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd);
        frame != nullptr && frame->GetSafeHwnd() != nullptr)
    {
        frame->UpdateCommandUI(TRUE);
    }
    return FALSE;
}

void CWinApp::SetRegistryKey(LPCTSTR key)
{
    m_strRegistryKey = key != nullptr ? CString(key) : CString();
}

CString CWinApp::GetProfileFilePath() const
{
    // "Company\Product" names the file; without a key the program's own name does.
    CString name = m_strRegistryKey.IsEmpty() ? m_pszProfileName : m_strRegistryKey;
    // Turns the key into a relative path: "Company\Product" ends up as Company/Product.ini in the
    // application data folder. Slashes at either end are dropped first.
    name.Replace(u'\\', u'/');
    name.Trim(u'/');
    // Parent steps would lead out of the data folder, so "..\x" becomes "__/x".
    name.Replace(u"..", u"__");
    // Reached when the name was empty or held nothing but slashes.
    if (name.IsEmpty())
    {
        name = u"profile";
    }
    return platform::GetKnownFolder(platform::KnownFolder::AppData) + u"/" + name + u".ini";
}

UINT CWinApp::GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue)
{
    QSettings settings(platform::ui::QStringFromCString(GetProfileFilePath()), QSettings::IniFormat);
    bool ok = false;
    const int value = settings.value(ProfileKey(section, entry)).toInt(&ok);
    // A missing entry and one that is not a number both give the default. Negative values wrap: -1
    // comes back as 4294967295, and CWinAppEx::GetInt casts it to -1 again.
    return static_cast<UINT>(ok ? value : defaultValue);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value)
{
    QSettings settings(platform::ui::QStringFromCString(GetProfileFilePath()), QSettings::IniFormat);
    settings.setValue(ProfileKey(section, entry), value);
    // Writes to disk now; without it the status below could not report a failed write.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

CString CWinApp::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue)
{
    QSettings settings(platform::ui::QStringFromCString(GetProfileFilePath()), QSettings::IniFormat);
    const QVariant value = settings.value(ProfileKey(section, entry));
    // Tests for presence, not content: an entry stored as an empty string is returned empty and
    // does not fall back to the default.
    if (!value.isValid())
    {
        return defaultValue != nullptr ? CString(defaultValue) : CString();
    }
    return platform::ui::CStringFromQString(value.toString());
}

BOOL CWinApp::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value)
{
    QSettings settings(platform::ui::QStringFromCString(GetProfileFilePath()), QSettings::IniFormat);
    const QString key = ProfileKey(section, entry);
    if (value == nullptr)
    {
        // Writing null deletes the entry, so the next read gives its default again.
        settings.remove(key);
    }
    else
    {
        settings.setValue(key, platform::ui::QStringFromCString(CString(value)));
    }
    settings.sync();
    return settings.status() == QSettings::NoError;
}

void CWinApp::LoadStdProfileSettings(UINT maxMRU)
{
    m_maxMRU = maxMRU;
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) const
{
    // Arguments already held by the object take precedence; Qt's command line is used only when
    // there are none.
    std::vector<CString> arguments = m_arguments;
    if (arguments.empty() && QCoreApplication::instance() != nullptr)
    {
        const QStringList all = QCoreApplication::arguments();
        // Starts at 1 because the first argument is the program itself.
        for (qsizetype i = 1; i < all.size(); ++i)
        {
            arguments.push_back(platform::ui::CStringFromQString(all[i]));
        }
    }
    ParseCommandLineArguments(arguments, info);
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    switch (info.m_nShellCommand)
    {
    case CCommandLineInfo::FileNew:
        OnFileNew();
        return TRUE;
    case CCommandLineInfo::FileOpen:
        // The one case that can give FALSE: no document came back for the file.
        return OpenDocumentFile(info.m_strFileName.GetString()) != nullptr;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
    case CCommandLineInfo::FileDDE:
    case CCommandLineInfo::AppRegister:
    case CCommandLineInfo::AppUnregister:
    case CCommandLineInfo::FileNothing:
        return TRUE;
    }
    return TRUE;
}

// Takes ownership: the template must come from new, be added once and not be deleted by the
// caller. A null template is ignored.
void CWinApp::AddDocTemplate(CDocTemplate* docTemplate)
{
    if (docTemplate != nullptr)
    {
        m_templates.emplace_back(docTemplate);
    }
}

// A position is the address of an element in the template vector. Adding a template can move the
// elements, so don't keep a position across AddDocTemplate.
POSITION CWinApp::GetFirstDocTemplatePosition() const
{
    return m_templates.empty()
               ? nullptr
               : reinterpret_cast<POSITION>(const_cast<std::unique_ptr<CDocTemplate>*>(&m_templates.front()));
}

// Finds the position by comparing addresses and moves it on to the next template, or to null after
// the last. A position that matches nothing gives null and is reset, so a loop on it ends.
CDocTemplate* CWinApp::GetNextDocTemplate(POSITION& position) const
{
    for (auto it = m_templates.begin(); it != m_templates.end(); ++it)
    {
        if (reinterpret_cast<POSITION>(const_cast<std::unique_ptr<CDocTemplate>*>(&*it)) == position)
        {
            const auto next = std::next(it);
            position = next == m_templates.end()
                           ? nullptr
                           : reinterpret_cast<POSITION>(const_cast<std::unique_ptr<CDocTemplate>*>(&*next));
            return it->get();
        }
    }
    position = nullptr;
    return nullptr;
}

int CWinApp::GetOpenDocumentCount() const
{
    int count = 0;
    for (const auto& docTemplate : m_templates)
    {
        POSITION position = docTemplate->GetFirstDocPosition();
        while (position != nullptr)
        {
            // GetNextDoc also advances the position, which is what ends this loop.
            if (docTemplate->GetNextDoc(position) != nullptr)
            {
                ++count;
            }
        }
    }
    return count;
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR path)
{
    // The first template added opens every file, so the order of the AddDocTemplate calls matters.
    return m_templates.empty() ? nullptr : m_templates.front()->OpenDocumentFile(path);
}

BOOL CWinApp::SaveAllModified()
{
    for (const auto& docTemplate : m_templates)
    {
        if (!docTemplate->SaveAllModified())
        {
            // The first refusal stops the round, and later templates are not asked.
            return FALSE;
        }
    }
    return TRUE;
}

void CWinApp::CloseAllDocuments(BOOL endSession)
{
    for (const auto& docTemplate : m_templates)
    {
        docTemplate->CloseAllDocuments(endSession);
    }
}

BOOL CWinApp::RegisterShellFileTypes(BOOL)
{
    for (const auto& docTemplate : m_templates)
    {
        platform::ui::CDocumentType type;
        // A template without an extension or a type id has nothing to register and is skipped;
        // this is not an error.
        if (!docTemplate->GetDocString(type.extension, CDocTemplate::filterExt) ||
            !docTemplate->GetDocString(type.fileTypeId, CDocTemplate::regFileTypeId))
        {
            continue;
        }
        if (!docTemplate->GetDocString(type.fileTypeName, CDocTemplate::regFileTypeName))
        {
            // The readable name is optional, so the type id stands in for it.
            type.fileTypeName = type.fileTypeId;
        }
        type.programPath = platform::GetProgramPath();
        if (!platform::ui::RegisterDocumentType(
                type, platform::GetKnownFolder(platform::KnownFolder::LocalAppData)))
        {
            // Types registered before the failure stay registered.
            return FALSE;
        }
    }
    return TRUE;
}

// Created on first use and then shared by printing, preview and printer setup, so a choice made in
// one carries over to the others.
QPrinter& CWinApp::GetPrinter()
{
    if (m_printer == nullptr)
    {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    return *m_printer;
}

void CWinApp::OnFileNew()
{
    if (!m_templates.empty())
    {
        // A null path asks the template for a new, empty document.
        m_templates.front()->OpenDocumentFile(nullptr);
    }
}

void CWinApp::OnFileOpen()
{
    const CString path = platform::GetPrompt().GetOpenFileName(CString(), CString());
    // An empty path means that no file was chosen.
    if (!path.IsEmpty())
    {
        OpenDocumentFile(path.GetString());
    }
}

void CWinApp::OnFilePrintSetup()
{
    QWidget* owner = m_pMainWnd != nullptr ? m_pMainWnd->GetSafeHwnd() : nullptr;
    static_cast<void>(platform::ui::GetPrintPrompt().PrintSetupDialog(GetPrinter(), owner));
}

void CWinApp::OnAppExit()
{
    if (m_pMainWnd != nullptr)
    {
        // Sends the close message instead of destroying the window, so the window's own close
        // handling runs and may keep it open.
        m_pMainWnd->SendMessage(WM_CLOSE);
    }
}

CWinAppEx::CWinAppEx(BOOL resourceSmartUpdate)
    : m_bResourceSmartUpdate(resourceSmartUpdate)
{
}

CWinAppEx::~CWinAppEx() = default;

// May be called repeatedly: an existing manager and its menus are kept. The other Init methods
// work the same way.
BOOL CWinAppEx::InitContextMenuManager()
{
    if (m_contextMenuManager == nullptr)
    {
        m_contextMenuManager = std::make_unique<CContextMenuManager>();
    }
    return TRUE;
}

BOOL CWinAppEx::InitShellManager()
{
    if (m_shellManager == nullptr)
    {
        m_shellManager = std::make_unique<CShellManager>();
    }
    return TRUE;
}

BOOL CWinAppEx::InitKeyboardManager()
{
    if (m_keyboardManager == nullptr)
    {
        m_keyboardManager = std::make_unique<CKeyboardManager>();
    }
    return TRUE;
}

BOOL CWinAppEx::InitTooltipManager()
{
    if (m_tooltipManager == nullptr)
    {
        m_tooltipManager = std::make_unique<CTooltipManager>();
    }
    return TRUE;
}

// This and the three methods below use the profile calls of CWinApp with m_strRegSection as the
// section.
int CWinAppEx::GetInt(LPCTSTR entry, int defaultValue)
{
    return static_cast<int>(GetProfileInt(m_strRegSection.GetString(), entry, defaultValue));
}

BOOL CWinAppEx::WriteInt(LPCTSTR entry, int value)
{
    return WriteProfileInt(m_strRegSection.GetString(), entry, value);
}

CString CWinAppEx::GetString(LPCTSTR entry, LPCTSTR defaultValue)
{
    return GetProfileString(m_strRegSection.GetString(), entry, defaultValue);
}

BOOL CWinAppEx::WriteString(LPCTSTR entry, LPCTSTR value)
{
    return WriteProfileString(m_strRegSection.GetString(), entry, value);
}

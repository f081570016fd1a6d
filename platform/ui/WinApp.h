#pragma once

#include "platform/base/String.h"
#include "platform/ui/CommandLineInfo.h"
#include "platform/ui/MessageMap.h"
#include "platform/ui/Position.h"

#include <QMetaObject>

#include <list>
#include <map>
#include <memory>
#include <vector>

class CDocTemplate;
class CDocument;
class CWnd;
class QPrinter;
class QSettings;

// The standard commands of the framework that its own classes carry out.
constexpr UINT ID_FILE_NEW = 57600;
constexpr UINT ID_FILE_OPEN = 57601;
constexpr UINT ID_FILE_CLOSE = 57602;
constexpr UINT ID_FILE_SAVE = 57603;
constexpr UINT ID_FILE_SAVE_AS = 57604;
constexpr UINT ID_FILE_PRINT_SETUP = 57606;
constexpr UINT ID_FILE_PRINT = 57607;
constexpr UINT ID_FILE_PRINT_DIRECT = 57608;
constexpr UINT ID_FILE_PRINT_PREVIEW = 57609;
constexpr UINT ID_WINDOW_NEW = 57648;
constexpr UINT ID_APP_ABOUT = 57664;
constexpr UINT ID_APP_EXIT = 57665;
constexpr UINT AFX_ID_PREVIEW_CLOSE = 58112;
constexpr UINT AFX_ID_PREVIEW_PRINT = 58116;

// The context menus the program registers by name.
class CContextMenuManager
{
public:
    BOOL AddMenu(LPCTSTR name, UINT menuResourceId);
    // The menu resource of that name; 0 when none.
    UINT GetMenuByName(LPCTSTR name) const;

private:
    std::map<CString, UINT> m_menus;
};

// The managers that the extended application starts; the Parts only start them.
class CKeyboardManager
{
};
class CShellManager
{
};
class CTooltipManager
{
public:
    // The tooltip kinds (all: 0xFFFF) and the control class that draws them.
    void SetTooltipParams(UINT types, const CRuntimeClass* tooltipClass = nullptr, void* params = nullptr);
    UINT GetTooltipTypes() const { return m_types; }

private:
    UINT m_types = 0;
};

// The one application object. It holds the document templates, the main window and the profile
// (the registry key's values, in an INI file of the XDG config folder). Run() is the message loop;
// when the loop has nothing to do, OnIdle updates the command states of the main window's bars.
class CWinApp : public CCmdTarget
{
    DECLARE_DYNAMIC(CWinApp)
    DECLARE_MESSAGE_MAP()

public:
    explicit CWinApp(LPCTSTR appName = nullptr);
    ~CWinApp() override;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // Runs the event loop until the main window goes or quit is asked; then ExitInstance.
    virtual int Run();
    // One idle pass: the command states of the main window's bars; TRUE asks for another pass.
    virtual BOOL OnIdle(LONG count);
    // Whether Run's loop is running.
    bool IsRunning() const { return m_running; }

    // Profile: "Company\Product" becomes <config>/Company/Product.ini, sections are its groups.
    void SetRegistryKey(LPCTSTR key);
    const CString& GetRegistryKey() const { return m_strRegistryKey; }
    // The INI file of the profile.
    CString GetProfileFilePath() const;
    UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue);
    [[nodiscard]] BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value);
    CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr);
    [[nodiscard]] BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);
    // The recent-file list has as many entries as asked; the program asks for none.
    void LoadStdProfileSettings(UINT maxMRU = 4);

    // The command line of the process (set by the program's main; tests set their own).
    void SetCommandLine(const std::vector<CString>& arguments) { m_arguments = arguments; }
    void ParseCommandLine(CCommandLineInfo& info) const;
    // Carries out what the command line asked (FileNew: a new document; FileOpen: OpenDocumentFile);
    // the program does not call it.
    BOOL ProcessShellCommand(CCommandLineInfo& info);

    void AddDocTemplate(CDocTemplate* docTemplate);
    POSITION GetFirstDocTemplatePosition() const;
    CDocTemplate* GetNextDocTemplate(POSITION& position) const;
    int GetOpenDocumentCount() const;
    // Opens a document of the first template; shell "open", the command line and dropped files call it.
    virtual CDocument* OpenDocumentFile(LPCTSTR path);
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL endSession);

    // Shell integration: "open" requests into the running program, and the document type of the first
    // template that names a file extension (a MIME type and a desktop entry in the XDG data folder).
    void EnableShellOpen() { m_shellOpen = true; }
    [[nodiscard]] BOOL RegisterShellFileTypes(BOOL compatibility = FALSE);

    // The printer of every job; the print set-up edits it.
    QPrinter& GetPrinter();

    CWnd* m_pMainWnd = nullptr;
    int m_nCmdShow = 1;
    CString m_pszAppName;
    CString m_pszProfileName;

protected:
    void OnFileNew();
    void OnFileOpen();
    void OnFilePrintSetup();
    void OnAppExit();

private:
    void ConnectIdle();
    void RunIdle();

    CString m_strRegistryKey;
    std::vector<CString> m_arguments;
    std::list<std::unique_ptr<CDocTemplate>> m_templates;
    std::unique_ptr<QPrinter> m_printer;
    QMetaObject::Connection m_idleConnection;
    UINT m_maxMRU = 0;
    bool m_shellOpen = false;
    bool m_inIdle = false;
    bool m_running = false;
};

// The application object with the extended framework's managers and the workspace profile section.
class CWinAppEx : public CWinApp
{
    DECLARE_DYNAMIC(CWinAppEx)

public:
    explicit CWinAppEx(BOOL resourceSmartUpdate = FALSE);
    ~CWinAppEx() override;

    BOOL InitContextMenuManager();
    BOOL InitShellManager();
    BOOL InitKeyboardManager();
    BOOL InitTooltipManager();
    CContextMenuManager* GetContextMenuManager() { return m_contextMenuManager.get(); }
    CKeyboardManager* GetKeyboardManager() { return m_keyboardManager.get(); }
    CShellManager* GetShellManager() { return m_shellManager.get(); }
    CTooltipManager* GetTooltipManager() { return m_tooltipManager.get(); }

    // The values of the workspace section ("Workspace" unless SetRegistryBase names another).
    void SetRegistryBase(LPCTSTR section) { m_strRegSection = section; }
    int GetInt(LPCTSTR entry, int defaultValue = 0);
    [[nodiscard]] BOOL WriteInt(LPCTSTR entry, int value);
    CString GetString(LPCTSTR entry, LPCTSTR defaultValue = u"");
    [[nodiscard]] BOOL WriteString(LPCTSTR entry, LPCTSTR value);

    // Called before the main frame's saved state would be restored.
    virtual void PreLoadState() {}

    BOOL m_bResourceSmartUpdate;

private:
    CString m_strRegSection = u"Workspace";
    std::unique_ptr<CContextMenuManager> m_contextMenuManager;
    std::unique_ptr<CShellManager> m_shellManager;
    std::unique_ptr<CKeyboardManager> m_keyboardManager;
    std::unique_ptr<CTooltipManager> m_tooltipManager;
};

// The application object (null when none exists) and its main window.
CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();

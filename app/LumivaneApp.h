#pragma once

#include "app/instrument/InstrumentDataCallback.h"
#include "app/instrument/R4Extension.h"
#include "core/lib/utils/DLLExtension.h"
#include "gfx/VEXLODll.h"
#include "model/Project.h"
#include "platform/ui/WinApp.h"

#include <mutex>

class CMainFrame;

// The one application object: the current project (one counted reference), the machine templates, the
// PDF library loader and the R4 extension library, whose data callback it is. It runs start-up and shutdown
// and opens project files named on the command line, by the shell or dropped on the main window.
class CLumivaneApp : public CWinAppEx, public CVEXLODll, public IInstrumentDataCallback
{
    DECLARE_DYNAMIC(CLumivaneApp)
    DECLARE_MESSAGE_MAP()

public:
    static constexpr const char16_t* kRegistryKey = u"Quorvik\\Ondalis";
    static constexpr const char16_t* kTemplateFile = u"templates.dat";
    static constexpr const char16_t* kR4Library = u"InstrumentR4.dll";

    CLumivaneApp();
    ~CLumivaneApp() override;

    BOOL InitInstance() override;
    // Command 57664: the About dialog.
    void OnAppAbout();
    int ExitInstance() override;
    void PreLoadState() override;
    // Always returns no document: projects are not documents.
    CDocument* OpenDocumentFile(LPCTSTR path) override;

    // The current project, null when none. Replacing it releases the old reference and adds one to the new
    // project; the same project again changes nothing.
    [[nodiscard]] CProject* GetCurrentProject() const;
    void SetCurrentProject(CProject* project);
    // The current project with a reference of the caller's own, taken in one locked step (other threads).
    [[nodiscard]] CRefPtr<CProject> TakeCurrentProject() const;

    [[nodiscard]] CTemplateProject& GetTemplateProject() { return m_templateProject; }
    [[nodiscard]] bool IsR4Loaded() const { return m_r4.IsLoaded(); }
    // Gives the R4 library the device and this application as its data callback; false when the library
    // lacks its configuration entry.
    [[nodiscard]] bool ConfigureExtension(const CString& device);
    // The R4 library's calls, on any of its threads.
    int OnData(int channel, int flag, int ignored, double value) override;
    int OnStatus(const char16_t* text) override;
    [[nodiscard]] bool TemplatesLoaded() const { return m_templatesLoaded; }

    // The stored visual-look command id.
    UINT m_nAppLook = 0;

private:
    void LoadTranslations();
    void SaveTranslations();
    [[nodiscard]] CMainFrame* GetMainFrame() const;

    mutable std::mutex m_projectMutex;
    CProject* m_pProject = nullptr;
    CTemplateProject m_templateProject;
    lib::utils::CDLLExtension m_r4;
    CR4Extension m_r4Data;
    bool m_templatesLoaded = false;
};

// The application object as the program's own class; null when none exists.
CLumivaneApp* GetLumivaneApp();

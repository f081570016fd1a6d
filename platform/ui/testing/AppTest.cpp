/*
 * Takes an application object through its life for a test, one step per function. StartApp comes
 * first, since commands go to the main window that InitInstance makes, and StopApp ends the run.
 * The steps that open or close windows pump events before they return, so the test sees the
 * settled state.
 */
#include "platform/ui/testing/AppTest.h"

#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/testing/GuiTest.h"

namespace platform::ui::testing
{

bool StartApp(CWinApp& app)
{
    if (!app.InitInstance() || app.m_pMainWnd == nullptr)
    {
        return false;
    }
    PumpEvents();
    return true;
}

int StopApp(CWinApp& app)
{
    // The window may be gone already, closed by a command; ExitInstance runs all the same.
    if (app.m_pMainWnd != nullptr && app.m_pMainWnd->GetSafeHwnd() != nullptr)
    {
        app.m_pMainWnd->SendMessage(WM_CLOSE);
    }
    PumpEvents();
    return app.ExitInstance();
}

CDocument* OpenNewDocument(CDocTemplate* docTemplate)
{
    if (docTemplate == nullptr)
    {
        return nullptr;
    }
    CDocument* document = docTemplate->OpenDocumentFile(nullptr);
    PumpEvents();
    return document;
}

CDocTemplate* FindTemplate(CWinApp& app, UINT resourceId)
{
    POSITION position = app.GetFirstDocTemplatePosition();
    while (position != nullptr)
    {
        // GetNextDocTemplate moves the position on, which ends the loop.
        CDocTemplate* docTemplate = app.GetNextDocTemplate(position);
        if (docTemplate != nullptr && docTemplate->GetResourceID() == resourceId)
        {
            return docTemplate;
        }
    }
    return nullptr;
}

bool SendCommand(CWinApp& app, UINT id)
{
    if (app.m_pMainWnd == nullptr)
    {
        return false;
    }
    return app.m_pMainWnd->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0) != 0;
}

void UpdateCommandUI(CWinApp& app)
{
    app.OnIdle(0);
}

} // namespace platform::ui::testing

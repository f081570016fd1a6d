#pragma once

#include "platform/base/Types.h"

class CDocTemplate;
class CDocument;
class CWinApp;

// Helpers for tests that run an application object: start it, open documents and send commands as the
// ribbon or the keyboard would.
namespace platform::ui::testing
{

// Runs InitInstance; false when it failed or made no main window.
[[nodiscard]] bool StartApp(CWinApp& app);
// Closes the main window (as the user would), handles what is pending, then runs ExitInstance.
int StopApp(CWinApp& app);

// A new empty document of the template, with its frame and view; null on failure.
CDocument* OpenNewDocument(CDocTemplate* docTemplate);
// The template with that resource id among the application's, or null.
CDocTemplate* FindTemplate(CWinApp& app, UINT resourceId);

// WM_COMMAND with the id to the main window; true when some object on the route handled it.
bool SendCommand(CWinApp& app, UINT id);
// One idle pass: the command states of the main window's bars.
void UpdateCommandUI(CWinApp& app);

} // namespace platform::ui::testing

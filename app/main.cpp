#include "app/LumivaneApp.h"

#include "platform/base/Prompt.h"
#include "platform/ui/QtPrompt.h"

#include <QApplication>

#include <clocale>

CLumivaneApp theApp;

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // Numbers are written and read as the C locale does, whatever the user's locale.
    std::setlocale(LC_NUMERIC, "C");
    platform::ui::CQtPrompt prompt;
    const platform::CPromptScope promptScope(&prompt);
    std::vector<CString> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(CString::FromUtf8(argv[i]));
    theApp.SetCommandLine(arguments);
    if (!theApp.InitInstance())
        return theApp.ExitInstance();
    return theApp.Run();
}

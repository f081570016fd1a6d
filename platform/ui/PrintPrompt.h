#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <mutex>
#include <vector>

class QPrinter;
class QWidget;

// The print dialog's option flags the program passes.
constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
constexpr DWORD PD_HIDEPRINTTOFILE = 0x00100000;
constexpr DWORD PD_USEDEVMODECOPIESANDCOLLATE = 0x00040000;

namespace platform::ui
{

// The seam through which the print and print set-up dialogs are asked, so that tests answer them and
// print to a PDF file. The program's prompt shows Qt's dialogs.
class IPrintPrompt
{
public:
    virtual ~IPrintPrompt() = default;
    // Sets up the printer of a print job; showDialog false takes the default printer without asking.
    // False when the user cancelled or no printer is there.
    virtual bool PrintDialog(QPrinter& printer, bool showDialog, DWORD flags, QWidget* owner) = 0;
    // The page set-up of the given printer; false when cancelled.
    virtual bool PrintSetupDialog(QPrinter& printer, QWidget* owner) = 0;
};

// nullptr restores the program's prompt.
void SetPrintPrompt(IPrintPrompt* prompt);
IPrintPrompt& GetPrintPrompt();

class CPrintPromptScope
{
public:
    explicit CPrintPromptScope(IPrintPrompt* prompt);
    ~CPrintPromptScope();
    CPrintPromptScope(const CPrintPromptScope&) = delete;
    CPrintPromptScope& operator=(const CPrintPromptScope&) = delete;

private:
    IPrintPrompt* m_previous;
};

// For tests: every print job goes to the PDF file given (none: the job is cancelled), and every request
// is recorded.
class CScriptedPrintPrompt : public IPrintPrompt
{
public:
    struct Asked
    {
        bool setup = false;
        bool showDialog = false;
        DWORD flags = 0;
    };

    void SetOutputFile(const CString& pdfPath);
    void SetSetupAnswer(bool accept);

    bool PrintDialog(QPrinter& printer, bool showDialog, DWORD flags, QWidget* owner) override;
    bool PrintSetupDialog(QPrinter& printer, QWidget* owner) override;

    std::vector<Asked> GetAsked() const;

private:
    mutable std::mutex m_mutex;
    CString m_output;
    bool m_setupAnswer = true;
    std::vector<Asked> m_asked;
};

} // namespace platform::ui

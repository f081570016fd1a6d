/*
 * Routes the print and page set-up questions to one replaceable prompt. GetPrintPrompt returns the
 * one in g_prompt, or the Qt dialogs when that is null; g_prompt is a plain pointer, so an
 * installed prompt must live until it is replaced. The scripted prompt answers without a window
 * and keeps its answers and its record of requests under one mutex.
 */
#include "platform/ui/PrintPrompt.h"

#include "platform/ui/QtString.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace platform::ui
{

namespace
{

class CQtPrintPrompt : public IPrintPrompt
{
public:
    bool PrintDialog(QPrinter& printer, bool showDialog, DWORD flags, QWidget* owner) override
    {
        if (!showDialog)
        {
            // Without the dialog nobody can cancel, so the answer is whether the job has somewhere
            // to go: a default printer or a PDF file.
            return !QPrinterInfo::defaultPrinterName().isEmpty() ||
                   printer.outputFormat() == QPrinter::PdfFormat;
        }
        QPrintDialog dialog(&printer, owner);
        // The flags forbid where Qt's options allow, so each test is inverted: PD_NOSELECTION set
        // turns PrintSelection off.
        dialog.setOption(QAbstractPrintDialog::PrintSelection, (flags & PD_NOSELECTION) == 0);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, (flags & PD_NOPAGENUMS) == 0);
        dialog.setOption(QAbstractPrintDialog::PrintToFile, (flags & PD_HIDEPRINTTOFILE) == 0);
        return dialog.exec() == QDialog::Accepted;
    }

    bool PrintSetupDialog(QPrinter& printer, QWidget* owner) override
    {
        QPageSetupDialog dialog(&printer, owner);
        return dialog.exec() == QDialog::Accepted;
    }
};

IPrintPrompt* g_prompt = nullptr;

IPrintPrompt& QtPrompt()
{
    static CQtPrintPrompt prompt;
    return prompt;
}

} // namespace

void SetPrintPrompt(IPrintPrompt* prompt)
{
    g_prompt = prompt;
}

IPrintPrompt& GetPrintPrompt()
{
    return g_prompt != nullptr ? *g_prompt : QtPrompt();
}

CPrintPromptScope::CPrintPromptScope(IPrintPrompt* prompt)
    : m_previous(g_prompt)
{
    // The initializer has saved the old prompt by now. Nested scopes must end in reverse order to
    // put back the right one.
    g_prompt = prompt;
}

CPrintPromptScope::~CPrintPromptScope()
{
    g_prompt = m_previous;
}

void CScriptedPrintPrompt::SetOutputFile(const CString& pdfPath)
{
    const std::lock_guard lock(m_mutex);
    m_output = pdfPath;
}

void CScriptedPrintPrompt::SetSetupAnswer(bool accept)
{
    const std::lock_guard lock(m_mutex);
    m_setupAnswer = accept;
}

bool CScriptedPrintPrompt::PrintDialog(QPrinter& printer, bool showDialog, DWORD flags, QWidget*)
{
    const std::lock_guard lock(m_mutex);
    // Recorded before the answer is chosen, so a cancelled job shows up in GetAsked too.
    m_asked.push_back({false, showDialog, flags});
    if (m_output.IsEmpty())
    {
        return false;
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QStringFromCString(m_output));
    return true;
}

bool CScriptedPrintPrompt::PrintSetupDialog(QPrinter&, QWidget*)
{
    const std::lock_guard lock(m_mutex);
    m_asked.push_back({true, true, 0});
    return m_setupAnswer;
}

std::vector<CScriptedPrintPrompt::Asked> CScriptedPrintPrompt::GetAsked() const
{
    const std::lock_guard lock(m_mutex);
    return m_asked;
}

} // namespace platform::ui

#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <vector>

// What the command line asks of the program. A switch is an argument that starts with "-" (absolute
// paths start with "/", so "/" never marks one); "--" ends the switches.
class CCommandLineInfo
{
public:
    enum ShellCommand
    {
        FileNew,
        FileOpen,
        FilePrint,
        FilePrintTo,
        FileDDE,
        AppRegister,
        AppUnregister,
        FileNothing = -1
    };

    virtual ~CCommandLineInfo() = default;
    // One argument: param without its "-" when flag; last on the final argument.
    virtual void ParseParam(const char16_t* param, BOOL flag, BOOL last);

    ShellCommand m_nShellCommand = FileNew;
    CString m_strFileName;
    CString m_strPrinterName;
    BOOL m_bShowSplash = TRUE;
    BOOL m_bRunEmbedded = FALSE;
    BOOL m_bRunAutomated = FALSE;

private:
    void ParseParamFlag(const CString& flag);
    void ParseParamNotFlag(const CString& param);
    void ParseLast(BOOL last);
    int m_printToArguments = 0;
};

// Feeds the arguments (without the program's name) to info.
void ParseCommandLineArguments(const std::vector<CString>& arguments, CCommandLineInfo& info);

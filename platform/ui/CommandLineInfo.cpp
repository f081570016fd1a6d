/*
 * Turns a list of arguments into settings on a CCommandLineInfo. ParseCommandLineArguments walks
 * the list in order and hands each argument except "--" to ParseParam, which sorts it into switch
 * or plain text. State builds up from one argument to the next, so order matters, and the argument
 * marked last settles the command.
 */
#include "platform/ui/CommandLineInfo.h"

void CCommandLineInfo::ParseParam(const char16_t* param, BOOL flag, BOOL last)
{
    if (flag)
    {
        ParseParamFlag(CString(param));
    }
    else
    {
        ParseParamNotFlag(CString(param));
    }
    ParseLast(last);
}

void CCommandLineInfo::ParseParamFlag(const CString& flag)
{
    CString lower(flag);
    lower.MakeLower();
    if (lower == u"p")
    {
        m_nShellCommand = FilePrint;
    }
    else if (lower == u"pt")
    {
        m_nShellCommand = FilePrintTo;
        m_printToArguments = 1;
    }
    else if (lower == u"dde")
    {
        m_nShellCommand = FileDDE;
    }
    else if (lower == u"register" || lower == u"regserver")
    {
        m_nShellCommand = AppRegister;
    }
    else if (lower == u"unregister" || lower == u"unregserver")
    {
        m_nShellCommand = AppUnregister;
    }
    else if (lower == u"embedding")
    {
        m_bRunEmbedded = TRUE;
        m_bShowSplash = FALSE;
    }
    else if (lower == u"automation")
    {
        m_bRunAutomated = TRUE;
        m_bShowSplash = FALSE;
    }
}

void CCommandLineInfo::ParseParamNotFlag(const CString& param)
{
    // The first plain argument becomes the file name; a second counts only after "-pt", as the
    // printer: "-pt a.txt lp" gives file a.txt and printer lp.
    if (m_strFileName.IsEmpty())
    {
        m_strFileName = param;
        return;
    }
    if (m_nShellCommand == FilePrintTo && m_printToArguments == 1)
    {
        m_strPrinterName = param;
        ++m_printToArguments;
    }
}

void CCommandLineInfo::ParseLast(BOOL last)
{
    if (last && m_nShellCommand == FileNew && !m_strFileName.IsEmpty())
    {
        m_nShellCommand = FileOpen;
    }
}

void ParseCommandLineArguments(const std::vector<CString>& arguments, CCommandLineInfo& info)
{
    bool switches = true;
    for (std::size_t i = 0; i < arguments.size(); ++i)
    {
        const CString& argument = arguments[i];
        const BOOL last = i + 1 == arguments.size();
        if (switches && argument == u"--")
        {
            switches = false;
            // A closing "--" still has to reach ParseLast, so an empty switch, which matches no
            // name, carries the mark: "a.txt --" ends as FileOpen.
            if (last)
            {
                info.ParseParam(u"", TRUE, TRUE);
            }
            continue;
        }
        const bool flag = switches && argument.GetLength() > 1 && argument[0] == u'-';
        info.ParseParam(flag ? argument.Mid(1).GetString() : argument.GetString(), flag, last);
    }
}

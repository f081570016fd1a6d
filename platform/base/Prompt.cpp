/*
 * Answers message boxes and file dialogs through one process-wide prompt pointer. AfxMessageBox
 * asks GetPrompt, which gives the installed prompt or, while the pointer is null, a fallback that
 * shows nothing. CScriptedPrompt replays queued answers and paths instead and logs each question,
 * with one mutex guarding both queues and the log.
 */
#include "platform/base/Prompt.h"

#include <atomic>
#include <iterator>

namespace platform
{

namespace
{

class CDefaultPrompt : public IPrompt
{
public:
    int MessageBox(const CString&, const CString&, UINT flags) override { return DefaultAnswer(flags); }
};

std::atomic<IPrompt*>& CurrentPrompt()
{
    // Built on first use, so a call made during another file's static initialisation still finds
    // it ready.
    static std::atomic<IPrompt*> prompt{nullptr};
    return prompt;
}

} // namespace

CString IPrompt::GetOpenFileName(const CString&, const CString&)
{
    // An empty path reads as a cancelled dialog, so a prompt that overrides only MessageBox
    // cancels file questions.
    return CString();
}

CString IPrompt::GetSaveFileName(const CString&, const CString&)
{
    return CString();
}

int DefaultAnswer(UINT flags)
{
    // The buttons of each box type, in the order of the MB_DEFBUTTONn flags.
    static const int kButtons[][3] = {
        {IDOK, 0, 0},     {IDOK, IDCANCEL, 0},    {IDABORT, IDRETRY, IDIGNORE}, {IDYES, IDNO, IDCANCEL},
        {IDYES, IDNO, 0}, {IDRETRY, IDCANCEL, 0},
    };
    const UINT type = flags & MB_TYPEMASK;
    const int* buttons = kButtons[type < std::size(kButtons) ? type : 0];
    // The shift turns MB_DEFBUTTON2 (0x100) into index 1, so MB_YESNO with it answers IDNO.
    // MB_DEFBUTTON3 on the same box meets a 0 and falls back to IDYES.
    const std::size_t index = (flags & MB_DEFMASK) >> 8;
    return (index < 3 && buttons[index] != 0) ? buttons[index] : buttons[0];
}

void SetPrompt(IPrompt* prompt)
{
    CurrentPrompt().store(prompt);
}

IPrompt& GetPrompt()
{
    static CDefaultPrompt fallback;
    IPrompt* prompt = CurrentPrompt().load();
    return prompt ? *prompt : fallback;
}

// The prompt is not owned and must outlive the scope. Nested scopes must end in reverse order,
// since each puts back the pointer it found.
CPromptScope::CPromptScope(IPrompt* prompt)
    : m_previous(CurrentPrompt().exchange(prompt))
{
}

CPromptScope::~CPromptScope()
{
    CurrentPrompt().store(m_previous);
}

void CScriptedPrompt::PushAnswer(int answer)
{
    const std::lock_guard lock(m_mutex);
    m_answers.push_back(answer);
}

void CScriptedPrompt::PushPath(const CString& path)
{
    const std::lock_guard lock(m_mutex);
    m_paths.push_back(path);
}

int CScriptedPrompt::MessageBox(const CString& text, const CString& caption, UINT flags)
{
    const std::lock_guard lock(m_mutex);
    // Logged before the queue is checked, so a question that gets the default answer is recorded
    // too.
    m_asked.push_back({Kind::Message, text, caption, flags});
    if (m_answers.empty())
        return DefaultAnswer(flags);
    const int answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

CString CScriptedPrompt::NextPath(Kind kind, const CString& filter, const CString& defaultName)
{
    const std::lock_guard lock(m_mutex);
    m_asked.push_back({kind, filter, defaultName, 0});
    if (m_paths.empty())
        return CString();
    CString path = m_paths.front();
    m_paths.pop_front();
    return path;
}

CString CScriptedPrompt::GetOpenFileName(const CString& filter, const CString& defaultName)
{
    return NextPath(Kind::OpenFile, filter, defaultName);
}

CString CScriptedPrompt::GetSaveFileName(const CString& filter, const CString& defaultName)
{
    return NextPath(Kind::SaveFile, filter, defaultName);
}

std::vector<CScriptedPrompt::Asked> CScriptedPrompt::GetAsked() const
{
    const std::lock_guard lock(m_mutex);
    return m_asked;
}

void CScriptedPrompt::Clear()
{
    const std::lock_guard lock(m_mutex);
    m_answers.clear();
    m_paths.clear();
    m_asked.clear();
}

} // namespace platform

int AfxMessageBox(const CString& text, UINT flags)
{
    return platform::GetPrompt().MessageBox(text, CString(), flags);
}

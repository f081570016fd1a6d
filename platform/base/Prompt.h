#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <deque>
#include <mutex>
#include <vector>

// Message box buttons, icons and answers, with their Windows values.
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_TYPEMASK = 0xF;
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x40;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0xF0;
constexpr UINT MB_DEFBUTTON1 = 0x0;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFBUTTON3 = 0x200;
constexpr UINT MB_DEFMASK = 0xF00;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

namespace platform
{

// The one seam through which message boxes and file dialogs are asked.
class IPrompt
{
public:
    virtual ~IPrompt() = default;
    // An empty caption stands for the program's name.
    virtual int MessageBox(const CString& text, const CString& caption, UINT flags) = 0;
    // The chosen path, or empty when cancelled. The filter is in the "Name|*.ext||" form.
    virtual CString GetOpenFileName(const CString& filter, const CString& defaultName);
    virtual CString GetSaveFileName(const CString& filter, const CString& defaultName);
};

// The answer of the box's default button.
int DefaultAnswer(UINT flags);

// nullptr restores the default prompt, which shows nothing and gives the default button.
void SetPrompt(IPrompt* prompt);
IPrompt& GetPrompt();

// Installs a prompt for its lifetime and restores the previous one.
class CPromptScope
{
public:
    explicit CPromptScope(IPrompt* prompt);
    ~CPromptScope();
    CPromptScope(const CPromptScope&) = delete;
    CPromptScope& operator=(const CPromptScope&) = delete;

private:
    IPrompt* m_previous;
};

// For tests: gives queued answers in order (the default answer once the queue is empty) and
// records everything that was asked.
class CScriptedPrompt : public IPrompt
{
public:
    enum class Kind
    {
        Message,
        OpenFile,
        SaveFile
    };
    struct Asked
    {
        Kind kind = Kind::Message;
        CString text;    // message text, or the filter of a file dialog
        CString caption; // caption, or the default name of a file dialog
        UINT flags = 0;
    };

    void PushAnswer(int answer);
    void PushPath(const CString& path);

    int MessageBox(const CString& text, const CString& caption, UINT flags) override;
    CString GetOpenFileName(const CString& filter, const CString& defaultName) override;
    CString GetSaveFileName(const CString& filter, const CString& defaultName) override;

    std::vector<Asked> GetAsked() const;
    void Clear();

private:
    // Records the file question and hands out the next scripted path, or none.
    CString NextPath(Kind kind, const CString& filter, const CString& defaultName);

    mutable std::mutex m_mutex;
    std::deque<int> m_answers;
    std::deque<CString> m_paths;
    std::vector<Asked> m_asked;
};

} // namespace platform

int AfxMessageBox(const CString& text, UINT flags = MB_OK);

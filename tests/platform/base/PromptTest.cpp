/*
 * Checks the prompt layer that stands between message boxes or file dialogs and their answers.
 * Without a script, a prompt returns its default button; a scripted prompt, installed for a scope,
 * returns queued answers and records what was asked.
 */
#include "platform/base/Prompt.h"
#include "Printers.h"

#include <gtest/gtest.h>

namespace
{

using platform::CScriptedPrompt;

TEST(Prompt, DefaultAnswerIsTheDefaultButton)
{
    // A default-button flag that points past the buttons shown falls back to the first: MB_OK with
    // MB_DEFBUTTON3 still gives IDOK.
    const struct
    {
        UINT flags;
        int answer;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OK | MB_DEFBUTTON3, IDOK},
        {MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO | MB_ICONWARNING, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(platform::DefaultAnswer(c.flags), c.answer) << c.flags;
        EXPECT_EQ(platform::GetPrompt().MessageBox(u"t", u"c", c.flags), c.answer);
    }
    // An empty path means that no file was chosen.
    EXPECT_EQ(platform::GetPrompt().GetOpenFileName(u"Projects|*.lmp||", u""), u"");
}

TEST(Prompt, ScriptedPromptAnswersInOrderAndRecords)
{
    // Declared outside the block so that it outlives the scope pointing to it and can be inspected
    // later.
    CScriptedPrompt prompt;
    prompt.PushAnswer(IDNO);
    prompt.PushPath(u"/tmp/a.lmp");
    {
        const platform::CPromptScope scope(&prompt);
        EXPECT_EQ(AfxMessageBox(u"Save changes?", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
        // The one queued answer is used up, so this gets the default button. Paths have their own
        // queue, which runs dry in the same way two calls later.
        EXPECT_EQ(AfxMessageBox(u"Failed to create application data path", MB_ICONERROR), IDOK);
        EXPECT_EQ(platform::GetPrompt().GetSaveFileName(u"Projects|*.lmp||", u"new.lmp"), u"/tmp/a.lmp");
        EXPECT_EQ(platform::GetPrompt().GetOpenFileName(u"", u""), u"");
    }
    EXPECT_EQ(AfxMessageBox(u"after", MB_YESNO), IDYES); // the scope restored the default

    const auto asked = prompt.GetAsked();
    // Four entries, since the question asked after the scope ended went to another prompt. The
    // assertion also guards the indexing below.
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0].kind, CScriptedPrompt::Kind::Message);
    EXPECT_EQ(asked[0].text, u"Save changes?");
    EXPECT_EQ(asked[0].flags, MB_YESNOCANCEL | MB_ICONQUESTION);
    EXPECT_EQ(asked[1].flags & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(asked[2].kind, CScriptedPrompt::Kind::SaveFile);
    EXPECT_EQ(asked[2].caption, u"new.lmp");
    EXPECT_EQ(asked[3].kind, CScriptedPrompt::Kind::OpenFile);
}

} // namespace

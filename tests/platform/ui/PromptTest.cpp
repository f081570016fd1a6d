/*
 * Tests message boxes and file dialogs in two ways. The PromptTest fixture installs a scripted
 * prompt that answers from queued values and records what was asked, so no real dialog appears.
 * The QtPromptTest cases check how filter strings are translated and drive a real modal
 * QMessageBox by pressing its buttons or sending a key. Answers and button presses have to be
 * arranged before the call that waits for them.
 */
#include "platform/base/Prompt.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/QtPrompt.h"
#include "platform/ui/Wnd.h"
#include "platform/ui/testing/GuiTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

#include <gtest/gtest.h>

namespace
{

class PromptTest : public ::testing::Test
{
protected:
    platform::CScriptedPrompt prompt;
    // Declared after prompt because it takes its address; members go in reverse order, so the
    // scope ends while the prompt still exists.
    platform::CPromptScope scope{&prompt};
};

TEST_F(PromptTest, AScriptedAnswerComesBackAndTheQuestionIsRecorded)
{
    CWnd owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, u"Owner", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    // Queued for the next question only; the second box below finds no answer left, and
    // MB_DEFBUTTON2 makes No its default.
    prompt.PushAnswer(IDNO);
    EXPECT_EQ(owner.MessageBox(u"Save the project?", u"Ondalis", MB_YESNO | MB_ICONQUESTION), IDNO);
    // Without a scripted answer the default button answers.
    EXPECT_EQ(AfxMessageBox(u"Replace?", MB_YESNO | MB_DEFBUTTON2), IDNO);
    const auto asked = prompt.GetAsked();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].text, u"Save the project?");
    EXPECT_EQ(asked[0].caption, u"Ondalis");
    EXPECT_EQ(asked[0].flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(asked[1].text, u"Replace?");
    owner.DestroyWindow();
}

TEST_F(PromptTest, FileDialogsAddTheDefaultExtensionToABareName)
{
    // The extension is added only if the file name has none: "data" becomes "data.csv" and
    // "data.xlsx" stays. In the third case the dot belongs to a folder and must not count. An
    // empty choice stands for cancelling.
    const struct
    {
        const char16_t* chosen;
        INT_PTR result;
        const char16_t* path;
    } cases[] = {
        {u"/home/u/data", IDOK, u"/home/u/data.csv"},
        {u"/home/u/data.xlsx", IDOK, u"/home/u/data.xlsx"},
        {u"/home/u.d/data", IDOK, u"/home/u.d/data.csv"},
        {u"", IDCANCEL, u""},
    };
    for (const auto& c : cases)
    {
        prompt.PushPath(c.chosen);
        // The default extension is given with its dot, and the result must still have a single
        // one.
        CFileDialog dialog(FALSE, u".csv", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                           u"Comma Separeted File (*.csv)|*.csv|Excel document (*.xlsx)|*.xlsx||");
        EXPECT_EQ(dialog.DoModal(), c.result) << CString(c.chosen).ToUtf8();
        EXPECT_EQ(dialog.GetPathName(), c.path);
    }
    const auto asked = prompt.GetAsked();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked[0].kind, platform::CScriptedPrompt::Kind::SaveFile);
    // The prompt receives the filter in its original form with bars, before any translation for
    // Qt.
    EXPECT_EQ(asked[0].text, u"Comma Separeted File (*.csv)|*.csv|Excel document (*.xlsx)|*.xlsx||");

    prompt.PushPath(u"/data/plant.lmp");
    CFileDialog open(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, u"Project (*.lmp)|*.lmp||");
    ASSERT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(open.GetFileName(), u"plant.lmp");
    EXPECT_EQ(open.GetFileTitle(), u"plant");
    EXPECT_EQ(open.GetFileExt(), u"lmp");
    EXPECT_EQ(open.GetFolderPath(), u"/data");
}

TEST(QtPromptTest, FiltersBecomeQtFilters)
{
    // A description that already shows its pattern in brackets is kept as it is, and Qt separates
    // the entries with two semicolons.
    EXPECT_EQ(
        platform::ui::QtFileFilter(u"Comma Separeted File (*.csv)|*.csv|Excel document (*.xlsx)|*.xlsx||"),
        QStringLiteral("Comma Separeted File (*.csv);;Excel document (*.xlsx)"));
    // Here the description names no pattern, so it is appended, with spaces in place of
    // semicolons.
    EXPECT_EQ(platform::ui::QtFileFilter(u"Images|*.png;*.bmp||"), QStringLiteral("Images (*.png *.bmp)"));
    EXPECT_EQ(platform::ui::QtFileFilter(u""), QString());
    EXPECT_EQ(platform::ui::FilterExtension(QStringLiteral("Excel document (*.xlsx)")),
              QStringLiteral("xlsx"));
    // A bare star names no extension, so the result is empty.
    EXPECT_EQ(platform::ui::FilterExtension(QStringLiteral("All files (*)")), QString());
}

TEST(QtPromptTest, TheQtMessageBoxAnswersWithTheButtonPressed)
{
    platform::ui::CQtPrompt qtPrompt;
    const auto pressInModalBox = [](QMessageBox::StandardButton button)
    {
        // Scheduled ahead of the MessageBox call, since that call blocks in its own event loop
        // until a button is pressed.
        platform::ui::testing::RunWhenModal(
            [button]
            {
                // Gives null if the active modal widget is some other kind of dialog.
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                ASSERT_NE(box, nullptr);
                box->button(button)->click();
            });
    };
    pressInModalBox(QMessageBox::No);
    EXPECT_EQ(qtPrompt.MessageBox(u"Delete the node?", u"", MB_YESNO | MB_ICONQUESTION), IDNO);
    platform::ui::testing::RunWhenModal(
        []
        {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), QStringLiteral("Could not save."));
            EXPECT_EQ(box->icon(), QMessageBox::Critical);
            // Escape picks the Cancel button, hence IDCANCEL from a box with OK and Cancel.
            platform::ui::testing::SendKey(box, Qt::Key_Escape);
        });
    EXPECT_EQ(qtPrompt.MessageBox(u"Could not save.", u"Save", MB_OKCANCEL | MB_ICONERROR), IDCANCEL);
}

} // namespace

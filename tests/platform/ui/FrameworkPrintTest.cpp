/*
 * Drives printing from end to end: commands go to a running test application, a scripted prompt
 * answers in place of the print dialog, and the output is a PDF in a temporary folder. The tests
 * then compare what the prompt was asked, which pages the view recorded and how many pages the PDF
 * holds. Preview runs a modal loop, so those tests queue a callback before they send the command.
 * The PDF page count depends on the external pdfinfo tool.
 */
#include "FrameworkTestApp.h"

#include "platform/ui/PrintPrompt.h"
#include "platform/ui/QtString.h"
#include "platform/ui/testing/AppTest.h"
#include "platform/ui/testing/GuiTest.h"

#include <QApplication>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using namespace framework_test;
namespace testing_ui = platform::ui::testing;
using platform::ui::CStringFromQString;

namespace
{

// The page count that pdfinfo reads from the file; -1 when it cannot tell.
int PdfPages(const QString& path)
{
    QProcess tool;
    tool.start(QStringLiteral("pdfinfo"), {path});
    // The wait is limited to 30 seconds, and it also fails when the tool could not be started, so
    // both cases end in -1.
    if (!tool.waitForFinished(30000) || tool.exitCode() != 0)
    {
        return -1;
    }
    // The multiline option lets ^ match at the start of each output line, since the page count is
    // not on the first one. A line "Pages: 2" gives 2.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(tool.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// Starts the application with one printout document for each test and keeps a borrowed pointer to
// its view. The view belongs to the application and must not be used after TearDown.
class FrameworkPrint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        // Set before the application is created, so that settings looked up through this variable
        // land in the temporary folder.
        qputenv("XDG_CONFIG_HOME", (m_home.path() + "/config").toUtf8());
        m_app = std::make_unique<CTestApp>();
        ASSERT_TRUE(testing_ui::StartApp(*m_app));
        CDocument* document =
            testing_ui::OpenNewDocument(testing_ui::FindTemplate(*m_app, kPrintoutTemplate));
        ASSERT_NE(document, nullptr);
        POSITION position = document->GetFirstViewPosition();
        m_view = dynamic_cast<CPageView*>(document->GetNextView(position));
        ASSERT_NE(m_view, nullptr);
        m_pdf = m_home.path() + QStringLiteral("/out.pdf");
    }

    void TearDown() override
    {
        // TearDown also runs after a failed assertion in SetUp, when the application may not exist
        // yet. It is stopped before it is destroyed, and the events still pending are handled
        // last.
        if (m_app != nullptr)
        {
            testing_ui::StopApp(*m_app);
            m_app.reset();
        }
        testing_ui::PumpEvents();
    }

    static void ExpectPdfPages(const QString& path, int pages)
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        {
            // The skip returns from this helper alone, not from the calling test, which goes on
            // and is reported as skipped. The other expectations therefore still count.
            GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
        }
        EXPECT_EQ(PdfPages(path), pages);
    }

    QTemporaryDir m_home;
    std::unique_ptr<CTestApp> m_app;
    CPageView* m_view = nullptr;
    QString m_pdf;
    platform::ui::CScriptedPrintPrompt m_prompt;
    // Declared after m_prompt because it takes its address; members are destroyed in reverse
    // order, so the scope ends while the prompt still exists.
    platform::ui::CPrintPromptScope m_scope{&m_prompt};
};

TEST_F(FrameworkPrint, PrintCommandPrintsTheViewsTwoPagesToPdf)
{
    // Giving the prompt an output file is what makes it accept; without one it acts as a cancelled
    // dialog.
    m_prompt.SetOutputFile(CStringFromQString(m_pdf));
    ASSERT_TRUE(testing_ui::SendCommand(*m_app, ID_FILE_PRINT));
    EXPECT_EQ(m_view->m_printedPages, (std::vector<UINT>{1, 2}));
    const auto asked = m_prompt.GetAsked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].showDialog);
    EXPECT_NE(asked[0].flags & PD_NOSELECTION, 0u);
    ASSERT_TRUE(QFile::exists(m_pdf));
    ExpectPdfPages(m_pdf, 2);
}

TEST_F(FrameworkPrint, QuickPrintTakesTheDefaultPrinterWithoutTheDialog)
{
    m_prompt.SetOutputFile(CStringFromQString(m_pdf));
    ASSERT_TRUE(testing_ui::SendCommand(*m_app, ID_FILE_PRINT_DIRECT));
    const auto asked = m_prompt.GetAsked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].showDialog);
    ExpectPdfPages(m_pdf, 2);
}

TEST_F(FrameworkPrint, QuickPrintSentToTheViewItselfSkipsTheDialogToo)
{
    m_prompt.SetOutputFile(CStringFromQString(m_pdf));
    // Bypasses the application's command route: the low word of wParam holds the command id and
    // the high word 0 marks a menu command.
    m_view->SendMessage(WM_COMMAND, MAKEWPARAM(ID_FILE_PRINT_DIRECT, 0), 0);
    const auto asked = m_prompt.GetAsked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].showDialog);
    EXPECT_EQ(m_view->m_printedPages, (std::vector<UINT>{1, 2}));
}

TEST_F(FrameworkPrint, ACancelledDialogPrintsNothing)
{
    // No output file was set, so the prompt is asked once and declines.
    ASSERT_TRUE(testing_ui::SendCommand(*m_app, ID_FILE_PRINT));
    EXPECT_EQ(m_prompt.GetAsked().size(), 1u);
    EXPECT_TRUE(m_view->m_printedPages.empty());
    EXPECT_FALSE(QFile::exists(m_pdf));
}

TEST_F(FrameworkPrint, WithoutALastPageOnePageIsPrinted)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_pdf);
    // A fresh CPrintInfo names no last page, so printing stops after page 1 although the document
    // has two. The direct call involves no command and no prompt.
    CPrintInfo info;
    EXPECT_EQ(m_view->PrintPages(printer, info), 1);
    EXPECT_EQ(m_view->m_printedPages, (std::vector<UINT>{1}));
    ExpectPdfPages(m_pdf, 1);
}

TEST_F(FrameworkPrint, PreviewRendersBothPages)
{
    int previewPages = -1;
    bool sawPreview = false;
    // Queued first because the preview command does not return until its dialog closes. The
    // captured locals are still alive when the callback runs.
    testing_ui::RunWhenModal(
        [&]
        {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
            {
                return;
            }
            sawPreview = true;
            if (auto* widget = dialog->findChild<QPrintPreviewWidget*>())
            {
                // The pages are laid out before they are counted; otherwise the count might not
                // reflect the document.
                widget->updatePreview();
                previewPages = widget->pageCount();
            }
            // Closing the dialog ends the modal loop and lets the command below return.
            dialog->reject();
        });
    ASSERT_TRUE(testing_ui::SendCommand(*m_app, ID_FILE_PRINT_PREVIEW));
    EXPECT_TRUE(sawPreview);
    EXPECT_EQ(previewPages, 2);
    EXPECT_TRUE(m_view->m_wasPreview);
    // A preview asks for no printer.
    EXPECT_TRUE(m_prompt.GetAsked().empty());
}

TEST_F(FrameworkPrint, PreviewCommandsOfTheFrameCloseOrPrint)
{
    m_prompt.SetOutputFile(CStringFromQString(m_pdf));
    CFrameWnd* frame = m_view->GetParentFrame();
    ASSERT_NE(frame, nullptr);
    struct Row
    {
        UINT command;
        bool prints;
    };
    // The order matters: the closing row expects no PDF, which would no longer hold once the
    // printing row has written one.
    for (const Row row : {Row{AFX_ID_PREVIEW_CLOSE, false}, Row{AFX_ID_PREVIEW_PRINT, true}})
    {
        m_view->m_printedPages.clear();
        bool inPreview = false;
        testing_ui::RunWhenModal(
            [&]
            {
                inPreview = frame->IsInPrintPreview() != FALSE;
                // Posted, not sent, so the command is handled by the preview's own loop after this
                // callback has returned.
                frame->PostMessage(WM_COMMAND, MAKEWPARAM(row.command, 0), 0);
            });
        ASSERT_TRUE(testing_ui::SendCommand(*m_app, ID_FILE_PRINT_PREVIEW));
        EXPECT_TRUE(inPreview);
        EXPECT_FALSE(frame->IsInPrintPreview());
        EXPECT_EQ(QFile::exists(m_pdf), row.prints) << row.command;
        if (row.prints)
        {
            // The preview drew its pages too; the print job is the PDF's.
            ExpectPdfPages(m_pdf, 2);
        }
    }
}

TEST_F(FrameworkPrint, PrintSetupGoesThroughThePrompt)
{
    ASSERT_TRUE(testing_ui::SendCommand(*m_app, ID_FILE_PRINT_SETUP));
    const auto asked = m_prompt.GetAsked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].setup);
}

} // namespace

/*
 * Runs an application framework in the MFC style on top of Qt and checks the framework's objects
 * together with the Qt widgets behind them. A fixture starts a fresh application and main frame
 * for each case in a temporary home folder; the cases then open documents through templates, send
 * commands and compare what views, document, frame and application counted. Enabled and checked
 * states are refreshed by a command update pass, so cases run one before reading them. Work that
 * is posted or deferred needs the events pumped before its result is read. Views record the
 * updates they are told of in a shared list, which is cleared before it is counted.
 */
#include "FrameworkTestApp.h"

#include "platform/ui/QtString.h"
#include "platform/ui/testing/AppTest.h"
#include "platform/ui/testing/GuiTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QDockWidget>
#include <QDropEvent>
#include <QFile>
#include <QKeySequence>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

using namespace framework_test;
namespace testing_ui = platform::ui::testing;
using platform::ui::QStringFromCString;

namespace
{

// googletest builds a new fixture object for each case, so no open document or written profile
// carries over from one case to the next. The environment variables and the Updates() list belong
// to the process and are set anew in SetUp.
class FrameworkApp : public ::testing::Test
{
protected:
    // A fatal failure here makes googletest skip the test body but still run TearDown, so test
    // bodies can rely on m_app and m_frame being set.
    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        // The three variables are set before the application object exists, so that paths it
        // derives from them fall inside the temporary folder and not in the user's own settings.
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_home.path() + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (m_home.path() + "/data").toUtf8());
        Updates().clear();
        m_app = std::make_unique<CTestApp>();
        ASSERT_TRUE(testing_ui::StartApp(*m_app));
        // The cast gives null both when there is no main window and when it has another type; the
        // assertion below stops the case for either.
        m_frame = dynamic_cast<CTestMainFrame*>(m_app->m_pMainWnd);
        ASSERT_NE(m_frame, nullptr);
    }

    // Also runs when SetUp stopped early, in which case m_app may still be null.
    void TearDown() override
    {
        if (m_app != nullptr)
        {
            // The application is stopped while the object still exists, and destroyed after that.
            testing_ui::StopApp(*m_app);
            m_app.reset();
        }
        // Handles events still queued after the application is gone, so that they do not run into
        // the next case.
        testing_ui::PumpEvents();
    }

    // Yields null if the template produces a document of another class, so callers assert the
    // result before they use it.
    CTestDoc* Open(UINT templateId)
    {
        return dynamic_cast<CTestDoc*>(
            testing_ui::OpenNewDocument(testing_ui::FindTemplate(*m_app, templateId)));
    }

    // GetNextView moves the position on as it returns a view; the moved position is dropped here
    // because the first view is all that is wanted. The document must have a view.
    static CTestView* FirstView(CDocument* document)
    {
        POSITION position = document->GetFirstViewPosition();
        return dynamic_cast<CTestView*>(document->GetNextView(position));
    }

    // Callers use the result without a null check, so the id must belong to an element that the
    // ribbon holds.
    CMFCRibbonBaseElement* Element(UINT id) const { return m_frame->m_wndRibbonBar.FindByID(id); }

    // Declared before m_app and therefore destroyed after it: the folder outlives the application
    // that writes into it.
    QTemporaryDir m_home;
    std::unique_ptr<CTestApp> m_app;
    // Not owned. It must not be used once the main window has been closed.
    CTestMainFrame* m_frame = nullptr;
};

TEST_F(FrameworkApp, OpensADocumentWindowAsATabWithItsTitle)
{
    CTestDoc* document = Open(kChartTemplate);
    ASSERT_NE(document, nullptr);
    QMdiArea* area = m_frame->GetMdiArea();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->viewMode(), QMdiArea::TabbedView);
    ASSERT_EQ(area->subWindowList().size(), 1);

    // The new-file name of the document strings, numbered.
    EXPECT_EQ(QStringFromCString(document->GetTitle()), QStringLiteral("Quorvik_Ondalis1"));
    EXPECT_EQ(area->subWindowList().front()->windowTitle(), QStringLiteral("Quorvik_Ondalis1"));
    CMDIChildWnd* child = m_frame->MDIGetActive();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetActiveDocument(), document);
    EXPECT_EQ(m_frame->GetActiveView(), FirstView(document));
    CString title;
    m_frame->GetWindowText(title);
    EXPECT_EQ(QStringFromCString(title), QStringLiteral("Quorvik Ondalis - Quorvik_Ondalis1"));

    // The tab is read straight after this call with no events pumped in between, so the new title
    // has to arrive synchronously.
    document->SetTitle(u"Print out");
    EXPECT_EQ(area->subWindowList().front()->windowTitle(), QStringLiteral("Print out"));
}

TEST_F(FrameworkApp, RibbonButtonReachesTheActiveViewsHandler)
{
    CTestDoc* document = Open(kChartTemplate);
    ASSERT_NE(document, nullptr);
    CTestView* view = FirstView(document);
    ASSERT_NE(view, nullptr);
    testing_ui::UpdateCommandUI(*m_app);

    auto* button = qobject_cast<QAbstractButton*>(Element(ID_VIEW_ZOOM)->GetWidget());
    ASSERT_NE(button, nullptr);
    // The pass takes the button's state from the active view's command. Qt ignores click() on a
    // disabled button, so without an enabled state the count below would stay 0.
    testing_ui::UpdateCommandUI(*m_app);
    ASSERT_TRUE(button->isEnabled());
    button->click();
    EXPECT_EQ(view->m_zoomCommands, 1);
}

// The same button widget is checked before and after a document opens, so the update pass has to
// change the existing widget and not replace it.
TEST_F(FrameworkApp, QuickAccessButtonsFollowTheirCommands)
{
    testing_ui::UpdateCommandUI(*m_app);
    QWidget* ribbon = m_frame->m_wndRibbonBar.GetSafeHwnd();
    // The object name is the fixed prefix followed by the command id in decimal.
    auto* zoom = ribbon->findChild<QToolButton*>(QStringLiteral("ribbonQuickAccess%1").arg(ID_VIEW_ZOOM));
    ASSERT_NE(zoom, nullptr);
    // With no document open there is no view to handle the zoom command.
    EXPECT_FALSE(zoom->isEnabled());
    CTestDoc* document = Open(kChartTemplate);
    ASSERT_NE(document, nullptr);
    testing_ui::UpdateCommandUI(*m_app);
    ASSERT_TRUE(zoom->isEnabled());
    zoom->click();
    EXPECT_EQ(FirstView(document)->m_zoomCommands, 1);
}

TEST_F(FrameworkApp, SplitButtonTakesTheCommandsOfAMenu)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, ID_WINDOW_NEW, u"&New Window");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, ID_BOTH, u"Both");
    // The test does not delete the button; the panel holds the pointer after Add.
    auto* windows = new CMFCRibbonButton(131, u"Windows\ni", -1, 5);
    windows->SetMenu(menu, TRUE);
    m_frame->m_wndRibbonBar.GetCategory(0)->GetPanel(0)->Add(windows);
    // The separator counts as a sub-item too: two commands and one separator make 3.
    ASSERT_EQ(windows->GetSubItems().size(), 3u);
    EXPECT_TRUE(windows->IsDefaultCommand());
    // The id is looked up from the ribbon as a whole, which shows that the search goes down into a
    // button's sub-items.
    CMFCRibbonBaseElement* item = m_frame->m_wndRibbonBar.FindByID(ID_WINDOW_NEW);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetText(), CString(u"&New Window"));
    // The menu's command reaches the frame's handler.
    ASSERT_NE(Open(kChartTemplate), nullptr);
    item->OnClick();
    testing_ui::PumpEvents();
    // One window from opening the document and one from the New Window command give 2.
    EXPECT_EQ(m_frame->GetMdiArea()->subWindowList().size(), 2);
}

TEST_F(FrameworkApp, CommandsFollowTheRouteFromViewToApplication)
{
    CTestDoc* document = Open(kChartTemplate);
    ASSERT_NE(document, nullptr);
    CTestView* view = FirstView(document);

    // View and frame both have a handler for this command. The view comes first on the route and
    // ends it, so the frame's count stays 0.
    EXPECT_TRUE(testing_ui::SendCommand(*m_app, ID_BOTH));
    EXPECT_EQ(view->m_bothCommands, 1);
    EXPECT_EQ(m_frame->m_bothCommands, 0);

    EXPECT_TRUE(testing_ui::SendCommand(*m_app, ID_DOC_COMMAND));
    EXPECT_EQ(document->m_docCommands, 1);
    EXPECT_TRUE(testing_ui::SendCommand(*m_app, ID_ADD_GROUP));
    EXPECT_EQ(m_frame->m_frameCommands, 1);
    EXPECT_TRUE(testing_ui::SendCommand(*m_app, ID_APP_COMMAND));
    EXPECT_EQ(m_app->m_appCommands, 1);
    // No object on the route handles this id, which SendCommand reports as false.
    EXPECT_FALSE(testing_ui::SendCommand(*m_app, ID_NOBODY));

    // Without a document window the frame takes what the view took.
    document->OnCloseDocument();
    // The document and its view are not touched from here on, since both went with the close.
    testing_ui::PumpEvents();
    EXPECT_EQ(m_frame->MDIGetActive(), nullptr);
    EXPECT_TRUE(testing_ui::SendCommand(*m_app, ID_BOTH));
    EXPECT_EQ(m_frame->m_bothCommands, 1);
}

TEST_F(FrameworkApp, UpdateHandlersDisableAndCheckRibbonElements)
{
    testing_ui::UpdateCommandUI(*m_app);
    // No view: its commands have no handler and are disabled.
    EXPECT_TRUE(Element(ID_VIEW_ZOOM)->IsDisabled());
    EXPECT_TRUE(Element(ID_AUTO_SCALE)->IsDisabled());
    EXPECT_TRUE(Element(ID_NOBODY)->IsDisabled());
    // The frame's update handler disables its own command.
    EXPECT_TRUE(Element(ID_ADD_GROUP)->IsDisabled());
    EXPECT_FALSE(Element(ID_APP_COMMAND)->IsDisabled());

    CTestDoc* document = Open(kChartTemplate);
    ASSERT_NE(document, nullptr);
    testing_ui::UpdateCommandUI(*m_app);
    EXPECT_FALSE(Element(ID_VIEW_ZOOM)->IsDisabled());
    CMFCRibbonBaseElement* autoScale = Element(ID_AUTO_SCALE);
    EXPECT_FALSE(autoScale->IsDisabled());
    EXPECT_TRUE(autoScale->IsChecked());
    auto* box = qobject_cast<QCheckBox*>(autoScale->GetWidget());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked());
    // Opening a document does not help this command: the frame's own update handler still disables
    // it.
    EXPECT_FALSE(qobject_cast<QAbstractButton*>(Element(ID_ADD_GROUP)->GetWidget())->isEnabled());

    // A click runs the command; the check mark follows the handler at the next pass.
    box->click();
    // The click flips the view's flag from true to false, and this pass carries the new value to
    // the ribbon element and its check box.
    testing_ui::UpdateCommandUI(*m_app);
    EXPECT_FALSE(FirstView(document)->m_autoScale);
    EXPECT_FALSE(autoScale->IsChecked());
    EXPECT_FALSE(box->isChecked());
}

TEST_F(FrameworkApp, IdlePassRunsWhenTheEventLoopWaits)
{
    ASSERT_NE(Open(kChartTemplate), nullptr);
    CMFCRibbonBaseElement* zoom = Element(ID_VIEW_ZOOM);
    // Sets a state that contradicts the open view, which does handle the command. Nothing in the
    // test runs an update pass by hand, so only the idle pass inside Run() can enable the element
    // again.
    zoom->SetEnabledState(false);
    // Run() is the program's loop; here one turn of it, left without closing the windows.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    m_app->Run();
    // Leaving the loop through exit() must keep the main window alive, because TearDown still has
    // to stop a running application.
    ASSERT_EQ(m_app->m_pMainWnd, m_frame);
    EXPECT_FALSE(zoom->IsDisabled());
}

TEST_F(FrameworkApp, UpdateAllViewsReachesEveryViewOfEveryTemplate)
{
    CTestDoc* first = Open(kChartTemplate);
    CTestDoc* second = Open(kChartTemplate);
    CTestDoc* printout = Open(kPrintoutTemplate);
    ASSERT_TRUE(first != nullptr && second != nullptr && printout != nullptr);
    // A second window of the same document.
    m_frame->MDIActivate(m_frame->GetChildFrames().front());
    // The new window belongs to the document whose frame was just activated. Three opened windows
    // and this one make 4.
    ASSERT_TRUE(testing_ui::SendCommand(*m_app, ID_WINDOW_NEW));
    testing_ui::PumpEvents();
    EXPECT_EQ(m_frame->GetMdiArea()->subWindowList().size(), 4);

    // Serves only as an address to recognise: each view must receive exactly this pointer as the
    // update's object.
    CTestDoc marker;
    // Drops what the views may have recorded while their windows were opened, so that the count
    // below covers this round alone.
    Updates().clear();
    int documents = 0;
    // Two nested walks, first over the templates and then over each template's documents. Each
    // GetNext call moves its position on, and null ends the walk.
    POSITION templates = m_app->GetFirstDocTemplatePosition();
    while (templates != nullptr)
    {
        CDocTemplate* docTemplate = m_app->GetNextDocTemplate(templates);
        POSITION position = docTemplate->GetFirstDocPosition();
        while (position != nullptr)
        {
            docTemplate->GetNextDoc(position)->UpdateAllViews(nullptr, 10, &marker);
            ++documents;
        }
    }
    EXPECT_EQ(documents, 3);
    // The first document has two views and the other two have one each, 2 + 1 + 1 = 4, although
    // just 3 documents were walked.
    ASSERT_EQ(Updates().size(), 4u);
    for (const CUpdate& update : Updates())
    {
        EXPECT_EQ(update.hint, 10);
        EXPECT_EQ(update.object, &marker);
    }

    // The sender is not told.
    Updates().clear();
    // Passing a view as the sender leaves it out, so of this document's two views one is told.
    first->UpdateAllViews(FirstView(first), 3, nullptr);
    ASSERT_EQ(Updates().size(), 1u);
    EXPECT_NE(Updates().front().view, FirstView(first));
}

// Covers closing a document from inside its own update round, while both the view list and the
// template's document list are being walked.
TEST_F(FrameworkApp, AViewMayCloseItsDocumentWhileTheViewsAreTold)
{
    CTestDoc* document = Open(kChartTemplate);
    CTestDoc* other = Open(kPrintoutTemplate);
    ASSERT_TRUE(document != nullptr && other != nullptr);
    // Makes the chart document's window active, so that the New Window command below gives that
    // document its second view.
    m_frame->MDIActivate(m_frame->GetChildFrames().front());
    ASSERT_TRUE(testing_ui::SendCommand(*m_app, ID_WINDOW_NEW));
    testing_ui::PumpEvents();
    CTestDoc node;
    // This view closes its document as soon as it is told of an update with this object.
    FirstView(document)->m_closeOn = &node;

    Updates().clear();
    for (const UINT id : {kChartTemplate, kPrintoutTemplate})
    {
        CDocTemplate* docTemplate = testing_ui::FindTemplate(*m_app, id);
        POSITION position = docTemplate->GetFirstDocPosition();
        while (position != nullptr)
        {
            // GetNextDoc moves the position on before UpdateAllViews starts, so the walk does not
            // stand on a document that disappears during the call.
            docTemplate->GetNextDoc(position)->UpdateAllViews(nullptr, 1, &node);
        }
    }
    testing_ui::PumpEvents();
    // Told: the closing view, and the other document's view; the closed document's second view went
    // with its frame before its turn.
    EXPECT_EQ(Updates().size(), 2u);
    // Of the two documents only the printout is left, with its single window.
    EXPECT_EQ(m_app->GetOpenDocumentCount(), 1);
    EXPECT_EQ(m_frame->GetMdiArea()->subWindowList().size(), 1);
    EXPECT_EQ(m_frame->GetActiveDocument(), other);
}

TEST_F(FrameworkApp, ClosingTheLastTabOfADocumentClosesTheDocument)
{
    CTestDoc* document = Open(kChartTemplate);
    ASSERT_NE(document, nullptr);
    ASSERT_EQ(m_app->GetOpenDocumentCount(), 1);
    QMdiSubWindow* tab = m_frame->GetMdiArea()->subWindowList().front();
    tab->close();
    // The window may leave the area some time after close() returns, so events are pumped until
    // the list is empty.
    ASSERT_TRUE(testing_ui::PumpUntil([&] { return m_frame->GetMdiArea()->subWindowList().isEmpty(); }));
    EXPECT_EQ(m_app->GetOpenDocumentCount(), 0);
    EXPECT_EQ(m_frame->MDIGetActive(), nullptr);

    // The framework's close command does the same for the active document.
    ASSERT_NE(Open(kPrintoutTemplate), nullptr);
    EXPECT_TRUE(testing_ui::SendCommand(*m_app, ID_FILE_CLOSE));
    ASSERT_TRUE(testing_ui::PumpUntil([&] { return m_frame->GetMdiArea()->subWindowList().isEmpty(); }));
    EXPECT_EQ(m_app->GetOpenDocumentCount(), 0);
}

TEST_F(FrameworkApp, ClosingTheMainWindowClosesEveryDocument)
{
    ASSERT_NE(Open(kChartTemplate), nullptr);
    ASSERT_NE(Open(kPrintoutTemplate), nullptr);
    m_frame->SendMessage(WM_CLOSE);
    testing_ui::PumpEvents();
    // The frame is gone at this point, so the remaining checks go through m_app and leave m_frame
    // alone.
    EXPECT_EQ(m_app->m_pMainWnd, nullptr);
    EXPECT_EQ(m_app->GetOpenDocumentCount(), 0);
}

TEST_F(FrameworkApp, GalleryPickCarriesOutItsCommandWithTheItem)
{
    CMFCRibbonGallery* gallery = m_frame->m_pGallery;
    gallery->AddItem(u"English");
    gallery->AddItem(u"Deutsch");
    // SelectItem changes the selection without sending the command: the pick list further down
    // holds 1 alone, not 0 and 1.
    gallery->SelectItem(0);
    gallery->AddSubItem(new CMFCRibbonButton(ID_DOC_COMMAND, u"Import language"));
    EXPECT_EQ(gallery->GetSelectedItem(), 0);
    gallery->OnSelectItem(1);
    EXPECT_EQ(m_frame->m_languagePicks, (std::vector<int>{1}));
    EXPECT_EQ(gallery->GetSelectedItem(), 1);
    // Past the end nothing happens.
    gallery->OnSelectItem(2);
    // The gallery holds two items, so the valid indexes are 0 and 1. Index 2 must add no pick.
    EXPECT_EQ(m_frame->m_languagePicks.size(), 1u);
    gallery->Clear();
    EXPECT_EQ(gallery->GetCount(), 0);
    // -1 stands for no selection, as no item is left to point at. Clear() removes the items but
    // keeps the sub-items, which are read below.
    EXPECT_EQ(gallery->GetSelectedItem(), -1);
    // Its sub-item is found by id, and disabled without a document.
    testing_ui::PumpEvents();
    testing_ui::UpdateCommandUI(*m_app);
    // One element is the ribbon's own, the other is the sub-item added to the gallery above.
    EXPECT_EQ(m_frame->m_wndRibbonBar.FindAllByID(ID_DOC_COMMAND).size(), 2u);
    EXPECT_TRUE(gallery->GetSubItems().front()->IsDisabled());
}

TEST_F(FrameworkApp, NavigationPaneDocksAndHoldsItsPage)
{
    QWidget* pane = m_frame->m_wndNavigation.GetSafeHwnd();
    // The pane's widget sits directly inside the dock widget, so its parent is what the frame
    // docks.
    auto* dock = qobject_cast<QDockWidget*>(pane->parentWidget());
    ASSERT_NE(dock, nullptr);
    EXPECT_EQ(m_frame->GetDockHost()->dockWidgetArea(dock), Qt::LeftDockWidgetArea);
    // The pane's own name is empty, as its class reports.
    EXPECT_TRUE(dock->windowTitle().isEmpty());
    CMFCOutlookBarTabCtrl* tabs = m_frame->m_wndNavigation.GetUnderlyingWindow();
    ASSERT_EQ(tabs->GetTabsNum(), 1);
    EXPECT_EQ(tabs->GetTabWnd(0), &m_frame->m_wndTree);
    // The page's parent is a window object, so its notifications reach one.
    EXPECT_EQ(m_frame->m_wndTree.GetParent(), tabs);
    ASSERT_TRUE(tabs->SetTabLabel(0, u"Measurement project"));
    CString label;
    ASSERT_TRUE(tabs->GetTabLabel(0, label));
    EXPECT_EQ(QStringFromCString(label), QStringLiteral("Measurement project"));
    // The page's button is named by its index, and its text has to follow the label just set.
    auto* button = tabs->GetSafeHwnd()->findChild<QPushButton*>(QStringLiteral("outlookPage0"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Measurement project"));
    // With one page, index 1 is past the end and is refused.
    EXPECT_FALSE(tabs->SetTabLabel(1, u"none"));
}

TEST_F(FrameworkApp, BodyFillsTheFrameBetweenRibbonAndStatusBar)
{
    m_frame->MoveWindow(0, 0, 1000, 700);
    testing_ui::PumpEvents();
    QMainWindow* body = m_frame->GetDockHost();
    ASSERT_NE(body, nullptr);
    // A QMainWindow is normally a top-level window; here it has to be embedded in the frame as a
    // child.
    EXPECT_FALSE(body->isWindow());
    EXPECT_TRUE(body->isVisible());
    const QRect ribbon = m_frame->m_wndRibbonBar.GetSafeHwnd()->geometry();
    const QRect status = m_frame->m_wndStatusBar.GetSafeHwnd()->geometry();
    // The bars keep their own heights; the body takes the rest.
    EXPECT_LE(ribbon.height(), m_frame->m_wndRibbonBar.GetSafeHwnd()->sizeHint().height());
    // QRect::bottom() is the last row inside the rectangle, so the next one starts at bottom() +
    // 1. A ribbon at the top with a height of 100 ends at row 99, and the body starts at row 100.
    EXPECT_EQ(body->geometry().top(), ribbon.bottom() + 1);
    EXPECT_EQ(body->geometry().bottom() + 1, status.top());
    EXPECT_EQ(status.bottom() + 1, m_frame->GetSafeHwnd()->height());
    // The navigation pane keeps the width it was created with; the tab area fills the rest.
    EXPECT_TRUE(m_frame->m_wndTree.GetSafeHwnd()->isVisible());
    EXPECT_EQ(m_frame->m_wndNavigation.GetSafeHwnd()->width(), 250);
    QMdiArea* area = m_frame->GetMdiArea();
    EXPECT_TRUE(area->isVisible());
    EXPECT_GT(area->width(), 500);
}

TEST_F(FrameworkApp, StatusPaneTakesTextAndWidth)
{
    CMFCRibbonStatusBarPane* pane = m_frame->m_wndStatusBar.FindElement(120);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(m_frame->m_wndStatusBar.FindElement(121), nullptr);
    pane->SetText(u"Column tip");
    pane->SetWidth(500);
    pane->Redraw();
    auto* label = m_frame->m_wndStatusBar.GetSafeHwnd()->findChild<QLabel*>(QStringLiteral("statusPane120"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Column tip"));
    EXPECT_EQ(label->width(), 500);
}

TEST_F(FrameworkApp, AcceleratorsSendEnabledCommandsOnly)
{
    // Two entries, Ctrl+B and F6. The Qt shortcuts checked below are expected in the same order.
    m_frame->SetAccelerators({{FVIRTKEY | FCONTROL, static_cast<WORD>('B'), static_cast<WORD>(ID_BOTH)},
                              {FVIRTKEY, VK_F6, static_cast<WORD>(ID_ADD_GROUP)}});
    EXPECT_TRUE(m_frame->TranslateAcceleratorCommand(ID_BOTH));
    // No document is open, so the command that a view would take goes to the frame.
    EXPECT_EQ(m_frame->m_bothCommands, 1);
    // The frame's update handler disables it.
    EXPECT_FALSE(m_frame->TranslateAcceleratorCommand(ID_ADD_GROUP));
    EXPECT_EQ(m_frame->m_frameCommands, 0);
    EXPECT_FALSE(m_frame->TranslateAcceleratorCommand(ID_NOBODY));

    const QList<QShortcut*> shortcuts = m_frame->GetSafeHwnd()->findChildren<QShortcut*>();
    ASSERT_EQ(shortcuts.size(), 2);
    EXPECT_EQ(shortcuts[0]->key(), QKeySequence(Qt::CTRL | Qt::Key_B));
    EXPECT_EQ(shortcuts[1]->key(), QKeySequence(Qt::Key_F6));
    // The signal is emitted directly, so the check does not depend on keyboard focus or an active
    // window. It adds the second run of the command.
    emit shortcuts[0]->activated();
    EXPECT_EQ(m_frame->m_bothCommands, 2);
}

TEST_F(FrameworkApp, WindowsDialogListsAndClosesDocumentWindows)
{
    constexpr UINT kWindows = 131;
    m_frame->EnableWindowsDialog(kWindows, 140, TRUE, FALSE);
    ASSERT_NE(Open(kChartTemplate), nullptr);
    ASSERT_NE(Open(kPrintoutTemplate), nullptr);
    // -1 marks a callback that never got as far as the list, which differs from an empty list with
    // a count of 0.
    int listed = -1;
    int afterClose = -1;
    // Has to be arranged before the command is sent, because the modal dialog keeps SendCommand
    // from returning until it is closed. The locals captured by reference are still alive for that
    // reason.
    testing_ui::RunWhenModal(
        [&]
        {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
            {
                return;
            }
            auto* list = dialog->findChild<QListWidget*>(QStringLiteral("windowsList"));
            listed = list->count();
            // Removes any selection the dialog starts with, so that the close button acts on
            // exactly one window.
            list->clearSelection();
            list->item(0)->setSelected(true);
            dialog->findChild<QPushButton*>(QStringLiteral("windowsClose"))->click();
            afterClose = list->count();
            dialog->accept();
        });
    EXPECT_TRUE(testing_ui::SendCommand(*m_app, kWindows));
    testing_ui::PumpEvents();
    EXPECT_EQ(listed, 2);
    EXPECT_EQ(afterClose, 1);
    EXPECT_EQ(m_app->GetOpenDocumentCount(), 1);
    // The command has the frame's handler, so it stays enabled.
    CCmdUI state;
    state.m_nID = kWindows;
    // TRUE asks for the command to be disabled when the target has no handler, so staying enabled
    // proves that the frame has one.
    state.DoUpdate(m_frame, TRUE);
    EXPECT_TRUE(state.m_bEnabled);
}

TEST_F(FrameworkApp, DocumentMenuAtTheTabRowListsTheWindowsAndOpensTheWindowsDialog)
{
    constexpr UINT kWindows = 131;
    CMDITabInfo info;
    info.m_bDocumentMenu = true;
    m_frame->EnableMDITabbedGroups(TRUE, info);
    m_frame->EnableWindowsDialog(kWindows, 140, TRUE, FALSE);
    m_frame->MoveWindow(0, 0, 900, 600);
    testing_ui::PumpEvents();
    QToolButton* button = m_frame->GetDocumentMenuButton();
    ASSERT_NE(button, nullptr);
    // With no document window there is nothing to list, and the button stays hidden.
    EXPECT_FALSE(button->isVisible());

    CTestDoc* first = Open(kChartTemplate);
    ASSERT_NE(Open(kPrintoutTemplate), nullptr);
    testing_ui::PumpEvents();
    EXPECT_TRUE(button->isVisible());
    // QRect::right() is the last column inside, so width - 1 means flush with the area's right
    // edge: column 899 in an area 900 wide.
    EXPECT_EQ(button->geometry().right(), m_frame->GetMdiArea()->width() - 1);
    QMenu* menu = button->menu();
    // The entries are filled in when the menu is about to show. Emitting the signal fills them
    // without opening a popup that would wait for input.
    emit menu->aboutToShow();
    QStringList texts;
    for (const QAction* action : menu->actions())
        texts << action->text();
    // The empty text is the separator, so index 0 is the first document and index 3 the dialog
    // command triggered below.
    EXPECT_EQ(texts, (QStringList{"Quorvik_Ondalis1", "Printout1", "", "&Windows..."}));

    // The printout was opened last and is in front, so this entry really has to switch windows.
    menu->actions()[0]->trigger();
    EXPECT_EQ(m_frame->GetActiveDocument(), first);
    // The command is posted, so the dialog comes once the menu is gone.
    bool dialogShown = false;
    menu->actions()[3]->trigger();
    testing_ui::RunWhenModal(
        [&]
        {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            {
                dialogShown = dialog->objectName() == QStringLiteral("windowsDialog");
                dialog->accept();
            }
        });
    // The posted command is delivered here, after the callback for the dialog has been arranged.
    testing_ui::PumpEvents();
    EXPECT_TRUE(dialogShown);
}

TEST_F(FrameworkApp, DroppedFilesOpenOneByOne)
{
    // The events below keep a pointer to this object and do not own it, so it has to outlive both
    // of them.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a b.lmp")),
                  QUrl::fromLocalFile(QStringLiteral("/tmp/c.lmp"))});
    QWidget* target = m_frame->GetSafeHwnd();
    // Qt delivers a drop to the widget that took the drag's entry.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    ASSERT_EQ(m_app->m_opened.size(), 2u);
    // The blank in the name has to arrive as a blank, not in the percent-encoded form that URLs
    // use.
    EXPECT_EQ(QStringFromCString(m_app->m_opened[0]), QStringLiteral("/tmp/a b.lmp"));
    EXPECT_EQ(QStringFromCString(m_app->m_opened[1]), QStringLiteral("/tmp/c.lmp"));
}

TEST_F(FrameworkApp, ProfileValuesLandInTheXdgConfigFolder)
{
    // The last part of the profile key names the file and the part before it the folder, so
    // Quorvik\Ondalis becomes Quorvik/Ondalis.ini.
    const QString file = m_home.path() + QStringLiteral("/config/Quorvik/Ondalis.ini");
    EXPECT_EQ(QStringFromCString(m_app->GetProfileFilePath()), file);
    // Nothing has been written yet, so the default passed in comes back.
    EXPECT_EQ(m_app->GetInt(u"ApplicationLook", 217), 217);
    ASSERT_TRUE(m_app->WriteInt(u"ApplicationLook", 212));
    // The letter outside ASCII checks that text survives the trip through the file.
    ASSERT_TRUE(m_app->WriteProfileString(u"Settings", u"Name", u"Zoë"));
    ASSERT_TRUE(QFile::exists(file));

    // A second application object reads what the first one wrote.
    m_app->SetRegistryKey(u"Quorvik\\Ondalis");
    EXPECT_EQ(m_app->GetInt(u"ApplicationLook", 217), 212);
    // GetInt and WriteInt work in the section Workspace, so reading that section by name finds the
    // same 212.
    EXPECT_EQ(m_app->GetProfileInt(u"Workspace", u"ApplicationLook", 0), 212u);
    EXPECT_EQ(QStringFromCString(m_app->GetProfileString(u"Settings", u"Name")), QStringLiteral("Zoë"));
    EXPECT_EQ(m_app->GetProfileInt(u"Settings", u"Missing", 7), 7u);
    // Reads the file through Qt alone, which proves that the value is on disk and not just held by
    // the application object.
    QSettings settings(file, QSettings::IniFormat);
    EXPECT_EQ(settings.value(QStringLiteral("Workspace/ApplicationLook")).toInt(), 212);
}

TEST_F(FrameworkApp, ProfileOutsideTheConfigFolderIsRefused)
{
    m_app->SetRegistryKey(u"..\\..\\escape");
    const QString path = QStringFromCString(m_app->GetProfileFilePath());
    // Taken literally, the two parent steps would lead out of the config folder. The path has to
    // stay below it and hold no dots of that kind.
    EXPECT_TRUE(path.startsWith(m_home.path() + QStringLiteral("/config/")));
    EXPECT_FALSE(path.contains(QStringLiteral("..")));
}

TEST_F(FrameworkApp, RegistersTheDocumentTypeOfTheFirstTemplateWithExtension)
{
    ASSERT_TRUE(m_app->RegisterShellFileTypes(TRUE));
    // The description of the file type goes into one file and the program's launcher entry into
    // another; the same type name in both ties them together.
    QFile mime(m_home.path() + QStringLiteral("/data/mime/packages/Ondalis_Monitor.xml"));
    ASSERT_TRUE(mime.open(QIODevice::ReadOnly));
    const QString package = QString::fromUtf8(mime.readAll());
    EXPECT_TRUE(package.contains(QStringLiteral("type=\"application/x-ondalis-monitor\"")))
        << package.toStdString();
    EXPECT_TRUE(package.contains(QStringLiteral("<glob pattern=\"*.odl\"/>")));
    EXPECT_TRUE(package.contains(QStringLiteral("<comment>Quorvik_Visual_Ondalis.Document</comment>")));
    QFile entry(m_home.path() + QStringLiteral("/data/applications/Ondalis_Monitor.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString desktop = QString::fromUtf8(entry.readAll());
    EXPECT_TRUE(desktop.contains(QStringLiteral("\nExec=\"")));
    // The program's path is quoted so that blanks in it do no harm, and %f is the placeholder the
    // desktop replaces with the one file to open.
    EXPECT_TRUE(desktop.contains(QStringLiteral("\" %f\n")));
    EXPECT_TRUE(desktop.contains(QStringLiteral("MimeType=application/x-ondalis-monitor;\n")));
}

} // namespace

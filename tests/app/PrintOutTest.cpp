/*
 * Checks the printed route plan and the balancing report from the project file to the finished
 * page. The fixture tests write a binary project, start the application on it and open a view
 * through the tree and the frame's commands. Layout is then checked by rendering the view onto a
 * recording surface, which notes each text, circle and bitmap in millimetres of the page. Exported
 * and printed files are read back with the poppler command line tools, and those checks are
 * skipped where the tools are not installed. Scaling, scrolling and angle reduction are also
 * tested through static functions of the views.
 */
#include "AppFixture.h"

#include "app/BalanceReportView.h"
#include "app/LumivaneDoc.h"
#include "app/MachinePrintoutView.h"
#include "app/Resource.h"
#include "gfx/lib/gfx/GDIGFX.h"
#include "platform/ui/DC.h"
#include "platform/ui/Document.h"
#include "platform/ui/PrintPrompt.h"
#include "platform/ui/ScrollBar.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WindowStyles.h"

#include <QApplication>
#include <QDateTime>
#include <QImage>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QToolButton>

#include <cmath>
#include <limits>

namespace
{

using platform::ui::testing::PumpEvents;

// About 3.78 pixels per millimetre at 96 dpi. It sets the scale of the recording surface and turns
// page positions into pixels in the screenshot test.
constexpr float kPixelsPerMm = static_cast<float>(96.0 / 25.4);

// A project composed from the format's tables. Machine A holds one measurement of each listing rule, and
// the "Balancing reports" group a run with one point and a run without any.
CByteWriter RouteProjectFile()
{
    CByteWriter w;
    // The 2 counts the top level nodes, Plant and Balancing reports. The last argument of Node
    // likewise counts the children that follow, and a group's kind is written after its last
    // child. Adding or removing a node therefore means changing the count of its parent as well.
    w.Str(u"Route project").I32(2);
    w.I32(NODE_GROUP).Node(u"Plant", -1, 1);
    {
        w.I32(NODE_GROUP).Node(u"Machine A", -1, 1);
        {
            w.I32(NODE_GROUP).Node(u"Points", -1, 5);
            {
                // Velocity in mm/s[peak]: the printed value carries the unit's factor once.
                w.I32(NODE_VIBRATION).Node(u"Pump", 5, 0);
                w.I32(0x2202).F64(3.5).F64(5.5).F64(7.5).I32(kVibrationMarker | 1).I32(2);
                // The number of points comes before the points. The later one, 42001.25, is
                // 2014-12-28 06:00, and its 2.0 prints as 2.0 * 1.4142 = 2.83 mm/s[peak].
                w.I32(2).I64(0).VibPoint(42000.5, 0.1, 1.0, 30.0).VibPoint(42001.25, 0.2, 2.0, 31.0);
                // Slot 1003 of a temperature node is listed as "3.". With a slot but no readings
                // the node takes a single line in the plan.
                w.I32(NODE_TEMPERATURE).Node(u"Bearing", 1003, 0);
                w.I32(1).F64(LEVEL_NOT_SET).F64(95.0).F64(60.0).F64(80.0);
                w.I32(0).I64(0);
                // Neither slot nor readings: the plan prints the name without a number and a blank
                // to fill in by hand.
                w.I32(NODE_VIBRATION).Node(u"Fan", -1, 0);
                w.I32(0x2102).F64(3.5).F64(5.5).F64(7.5).I32(kVibrationMarker | 1).I32(1);
                w.I32(0).I64(0);
                // The slot number 5 gives a numbered line for the vibration node Pump, but this
                // temperature node is listed as having no slot. It gets both a last reading and a
                // blank.
                w.I32(NODE_TEMPERATURE).Node(u"Gear", 5, 0);
                w.I32(1).F64(LEVEL_NOT_SET).F64(95.0).F64(60.0).F64(80.0);
                w.I32(1).I64(0).TempPoint(42000.75, 55.5);
                // This one has a slot, yet the plan has to leave it out entirely.
                w.I32(NODE_VIBRATION).Node(u"Pump envelope", 6, 0);
                w.I32(0x1104).F64(3.5).F64(5.5).F64(7.5).I32(kVibrationMarker | 0).I32(2);
                w.I32(0).I64(0);
            }
            w.I32(GROUP_MEASUREMENT_GROUP);
        }
        w.I32(GROUP_MACHINE);
    }
    w.I32(GROUP_PLANT);
    w.I32(NODE_GROUP).Node(u"Balancing reports", -1, 2);
    {
        w.I32(NODE_BALANCE).Node(u"Rotor run", -1, 0);
        // One point, stamped 42010.25, which the report shows as 2015-01-06 06:00:00.
        w.I32(1).I64(0).Stamp(42010.25);
        // The report shows rows 1 to 3 as the trials and row 4 as the result. The nines of row 0
        // appear nowhere in the expected texts, so an index that is off by one shows up at once.
        const double runs[5][3] = {
            {9.0, 9.0, 9.0}, {0.11, 1.1, 11.0}, {0.12, 1.2, 12.0}, {0.13, 1.3, 13.0}, {0.05, 0.5, 5.0}};
        for (const auto& run : runs)
            w.F64(run[0]).F64(run[1]).F64(run[2]);
        // Frequency, trial weight, shaft diameter, weight, angle, improvement; position, bin; range.
        w.F64(25.0).F64(10.0).F64(30.0).F64(12.34).F64(725.0).F64(87.5).I32(1).I32(0).F64(0.0);
        // With a count of zero the record ends here; no stamp, runs or results follow.
        w.I32(NODE_BALANCE).Node(u"Empty run", -1, 0);
        w.I32(0).I64(0);
    }
    w.I32(GROUP_BALANCING_REPORTS);
    return w;
}

// A machine with as many measurements as the route needs to fill more than one page.
CByteWriter LongRouteFile(int measurements)
{
    CByteWriter w;
    w.Str(u"Long route").I32(1);
    w.I32(NODE_GROUP).Node(u"Long machine", -1, measurements);
    // Each measurement has a slot of its own and no readings, so it prints exactly one line. That
    // keeps the height of the plan easy to work out: one line for the machine and one for each
    // measurement.
    for (int i = 0; i < measurements; ++i)
    {
        const std::u16string name = u"Point " + QString::number(i + 1).toStdU16String();
        w.I32(NODE_VIBRATION).Node(name, i + 1, 0);
        w.I32(0x2102).F64(3.5).F64(5.5).F64(7.5).I32(kVibrationMarker | 1).I32(1);
        w.I32(0).I64(0);
    }
    w.I32(GROUP_MACHINE);
    return w;
}

// A surface on a bitmap that records where texts, bitmaps and circles land, in millimetres of the page.
class CRecordingGFX : public lib::gfx::CGDIGFX
{
public:
    using lib::gfx::CGDIGFX::Circle;
    using lib::gfx::CGDIGFX::SelectResource;
    using lib::gfx::CGDIGFX::StretchBitmap;
    using lib::gfx::CGDIGFX::TextOut;

    // The position includes the origin at the time of the call. Height and boldness belong to the
    // font that was selected then.
    struct Text
    {
        std::string text;
        float x;
        float y;
        double height;
        int bold;
    };
    struct Shape
    {
        float x;
        float y;
        float size;
        COLORREF brush;
    };
    // The width is the one the caller passes for the source bitmap, while the four edges are
    // millimetres on the page.
    struct Bitmap
    {
        int width;
        float left;
        float top;
        float right;
        float bottom;
    };

    // At this scale 1000 by 1400 pixels cover about 264 by 370 mm, more than an A4 page.
    CRecordingGFX()
        : m_image(1000, 1400, QImage::Format_ARGB32)
    {
        m_image.fill(Qt::white);
        (void)m_dc.AttachDevice(&m_image, false);
        AttachDC(&m_dc, RECT{0, 0, 198, 289});
        SetScale(kPixelsPerMm);
    }

    // A text or circle call does not name its font or brush, so the last one selected is
    // remembered here for the records. Other resources fail both casts and are only passed on.
    api::IGFXResource* SelectResource(api::IGFXResource* resource, int force) override
    {
        if (const auto* font = dynamic_cast<const api::IGFXFont*>(resource))
        {
            m_height = font->GetHeight();
            m_bold = font->IsBold();
        }
        if (const auto* brush = dynamic_cast<const api::IGFXBrush*>(resource))
            m_brush = brush->GetColor();
        return CGDIGFX::SelectResource(resource, force);
    }
    // The call is recorded and then carried out by the base class, so the view gets the real
    // return value and its layout runs as it does on any other surface.
    float TextOut(const char16_t* text, float x, float y, unsigned flags) override
    {
        const Point at = Origin();
        texts.push_back({CString(text).ToUtf8(), at.x + x, at.y + y, m_height, m_bold});
        return CGDIGFX::TextOut(text, x, y, flags);
    }
    int Circle(float x, float y, float diameter) override
    {
        const Point at = Origin();
        circles.push_back({at.x + x, at.y + y, diameter, m_brush});
        return CGDIGFX::Circle(x, y, diameter);
    }
    int StretchBitmap(HBITMAP bitmap, int width, int height, float left, float top, float right,
                      float bottom) override
    {
        const Point at = Origin();
        bitmaps.push_back({width, at.x + left, at.y + top, at.x + right, at.y + bottom});
        return CGDIGFX::StretchBitmap(bitmap, width, height, left, top, right, bottom);
    }

    [[nodiscard]] std::vector<std::string> TextList() const
    {
        std::vector<std::string> list;
        for (const Text& t : texts)
            list.push_back(t.text);
        return list;
    }

    // The lists grow in drawing order, and the tests compare them by index. Rendering twice onto
    // one surface would append a second report, so each rendering gets a new surface.
    std::vector<Text> texts;
    std::vector<Shape> circles;
    std::vector<Bitmap> bitmaps;

private:
    // Views move the origin while they write and draw relative to it. Adding it makes the recorded
    // positions comparable across the whole page.
    Point Origin()
    {
        Point at;
        GetOrigin(at);
        return at;
    }

    // Declared before the device context that draws on it, so that it is destroyed after that
    // context.
    QImage m_image;
    CDC m_dc;
    double m_height = 0.0;
    int m_bold = 0;
    COLORREF m_brush = 0;
};

// Gives the standard output of the tool, or an empty array if the tool is not installed, runs
// longer than 30 seconds or ends with an error code.
QByteArray RunTool(const QString& program, const QStringList& arguments)
{
    if (QStandardPaths::findExecutable(program).isEmpty())
        return {};
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

// Texts of a PDF, with runs of blanks made one, so that layout spacing does not matter.
QByteArray PdfText(const std::filesystem::path& file)
{
    const QByteArray text =
        RunTool(QStringLiteral("pdftotext"), {QString::fromStdString(file.string()), "-"});
    // Line breaks count as blanks too, so texts from successive lines can be looked up as one run
    // of words.
    return QString::fromUtf8(text).simplified().toUtf8();
}

int PdfPages(const std::filesystem::path& file)
{
    const QByteArray info = RunTool(QStringLiteral("pdfinfo"), {QString::fromStdString(file.string())});
    const int at = info.indexOf("Pages:");
    // The label "Pages:" is six characters long, and the number follows after padding. Anything
    // from the next line that falls into the window is cut off at the line break. The result is -1
    // if the label is absent, which includes the case of a tool that gave no output.
    return at < 0 ? -1 : info.mid(at + 6, 12).trimmed().split('\n').front().toInt();
}

bool PopplerMissing()
{
    return QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
           QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

class PrintOutTest : public AppTest
{
protected:
    // Gives the first view of the wanted class among all open documents, or null. With two views
    // of one class open it could return the older one, so the tests open at most one of each.
    template <class View>
    View* OpenedView()
    {
        const std::vector<CLumivaneDoc*> documents = Frame().GetAllDocuments();
        for (CLumivaneDoc* document : documents)
        {
            POSITION position = document->GetFirstViewPosition();
            while (position != nullptr)
            {
                if (auto* view = dynamic_cast<View*>(document->GetNextView(position)))
                    return view;
            }
        }
        return nullptr;
    }

    // Goes the user's way: select the node, then send the menu command. Events are pumped before
    // the search so that pending work of the new window is done.
    CMachinePrintoutView* OpenRoutePlan(const CString& item)
    {
        Tree().SelectItem(FindItem(item));
        Frame().SendMessage(WM_COMMAND, ID_ROUTE_PLAN);
        PumpEvents();
        return OpenedView<CMachinePrintoutView>();
    }

    // A balancing node opens its report by a double click, not by the route plan command.
    CBalanceReportView* OpenBalanceReport(const CString& item)
    {
        Tree().SelectItem(FindItem(item));
        Tree().HandleDoubleClick();
        PumpEvents();
        return OpenedView<CBalanceReportView>();
    }

    // Has to come before the tree or the frame is used, since it starts the application with the
    // written project.
    void StartWith(const CByteWriter& file) { Start({WriteFixture("route.lmp", file)}); }

    std::vector<platform::CScriptedPrompt::Asked> MessagesWithText(const char16_t* text) const
    {
        std::vector<platform::CScriptedPrompt::Asked> found;
        for (const auto& asked : Messages())
        {
            if (asked.text == text)
                found.push_back(asked);
        }
        return found;
    }
};

TEST_F(PrintOutTest, RoutePlanListsTheTreeBelowTheNodeWithSlotsLastReadingsAndBlanks)
{
    StartWith(RouteProjectFile());
    CMachinePrintoutView* view = OpenRoutePlan(u"Machine A");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument()->GetTitle(), u"Print out");

    CRecordingGFX surface;
    view->RenderReport(&surface);
    const std::string noSlot = "No storage slot specified: Storage slot used ____________________";
    struct Line
    {
        std::string text;
        float x;
        double height;
        int bold;
    };
    // The title, then every node; values and blanks stand at 50 mm; the bearing-condition one is left out.
    const std::vector<Line> expected = {
        {"Machine A", 15.0f, 7.0, 1},
        {"Machine A", 15.0f, 4.0, 1},
        {"Points", 15.0f, 4.0, 1},
        {"5. Pump (Vibration)", 15.0f, 4.0, 0},
        {"", 15.0f, 4.0, 1},
        {"Last measurement:      2014-12-28 06:00:00         2.83 mm/s[peak]", 65.0f, 4.0, 0},
        {"3. Bearing (Temperature)", 15.0f, 4.0, 0},
        {"Fan (Vibration)", 15.0f, 4.0, 0},
        {"", 15.0f, 4.0, 1},
        {noSlot, 65.0f, 4.0, 0},
        {"Gear (Temperature)", 15.0f, 4.0, 0},
        {"", 15.0f, 4.0, 1},
        {"Last measurement:      2014-12-27 18:00:00         55.50 \u00B0C", 65.0f, 4.0, 0},
        {"", 15.0f, 4.0, 1},
        {noSlot, 65.0f, 4.0, 0},
    };
    // A fatal check, because the loop below indexes both lists with the same counter.
    ASSERT_EQ(surface.texts.size(), expected.size()) << testing::PrintToString(surface.TextList());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(surface.texts[i].text, expected[i].text);
        EXPECT_FLOAT_EQ(surface.texts[i].x, expected[i].x);
        EXPECT_DOUBLE_EQ(surface.texts[i].height, expected[i].height);
        EXPECT_EQ(surface.texts[i].bold, expected[i].bold);
    }
    // 10 mm below the title, then 6 mm a line; a label and its value share one line.
    EXPECT_NEAR(surface.texts[0].y, 15.0f, 0.01f);
    EXPECT_NEAR(surface.texts[1].y, 25.0f, 0.01f);
    EXPECT_NEAR(surface.texts[5].y, surface.texts[3].y + 6.0f, 0.01f);
    // Nine lines below the first one. The ten lines are Machine A, Points, Pump, its reading,
    // Bearing, Fan, its blank, Gear, its reading and its blank. The empty labels share the line of
    // the value beside them.
    EXPECT_NEAR(surface.texts[14].y, 25.0f + 6.0f * 9, 0.01f);
    EXPECT_TRUE(surface.circles.empty());
}

TEST_F(PrintOutTest, RoutePlanOfOneMeasurementPrintsItsNameAsTitleThenItsLine)
{
    StartWith(RouteProjectFile());
    CMachinePrintoutView* view = OpenRoutePlan(u"Bearing");
    ASSERT_NE(view, nullptr);
    CRecordingGFX surface;
    view->RenderReport(&surface);
    // A single measurement has no heading line for a machine or group; the second text is already
    // its own entry.
    EXPECT_EQ(surface.TextList(), (std::vector<std::string>{"Bearing", "3. Bearing (Temperature)"}));
}

TEST_F(PrintOutTest, RoutePlanExportsAndPrintsPagesWithLogoAndFooterButRefusesThePreview)
{
    StartWith(RouteProjectFile());
    CMachinePrintoutView* view = OpenRoutePlan(u"Machine A");
    ASSERT_NE(view, nullptr);

    // The answer for the save dialog is queued before the command that asks for it.
    m_prompt.PushPath(m_folder.CPath("route.pdf"));
    view->SendMessage(WM_COMMAND, ID_EXPORT_PDF);
    ASSERT_TRUE(std::filesystem::exists(m_folder.Path("route.pdf")));
    EXPECT_TRUE(MessagesWithText(CPdfExport::kFailure).empty());

    platform::ui::CScriptedPrintPrompt printer;
    printer.SetOutputFile(m_folder.CPath("printed.pdf"));
    {
        // The scripted printer replaces the print dialog only inside this block.
        const platform::ui::CPrintPromptScope scope(&printer);
        view->SendMessage(WM_COMMAND, ID_FILE_PRINT);
    }
    ASSERT_TRUE(std::filesystem::exists(m_folder.Path("printed.pdf")));

    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    const auto refusals = MessagesWithText(u"Print preview not supported");
    ASSERT_EQ(refusals.size(), 1u);
    EXPECT_EQ(refusals[0].caption, u"Print preview");
    EXPECT_TRUE(refusals[0].flags & MB_ICONHAND);

    // The checks that need no tool stand above this point, so they run on each machine.
    if (PopplerMissing())
        GTEST_SKIP() << "poppler-utils are not installed";
    const QByteArray today = QDate::currentDate().toString(Qt::ISODate).toUtf8();
    for (const char* file : {"route.pdf", "printed.pdf"})
    {
        SCOPED_TRACE(file);
        EXPECT_EQ(PdfPages(m_folder.Path(file)), 1);
        const QByteArray text = PdfText(m_folder.Path(file));
        // The title and the first three lines, in the order of printing. The machine appears
        // twice, once as the title and once as the first node.
        EXPECT_TRUE(text.contains("Machine A Machine A Points 5. Pump (Vibration)")) << text.constData();
        EXPECT_TRUE(text.contains("3. Bearing (Temperature)"));
        EXPECT_FALSE(text.contains("Pump envelope"));
        EXPECT_TRUE(text.contains("Printed from Quorvik Ondalis (" + today)) << text.constData();
    }
    // On the A4 page of the export the body starts 15 mm from the left edge.
    const QByteArray boxes =
        RunTool(QStringLiteral("pdftotext"),
                {"-bbox", QString::fromStdString(m_folder.Path("route.pdf").string()), "-"});
    const int word = boxes.indexOf(">Machine<");
    ASSERT_GT(word, 0) << boxes.constData();
    // The nearest xMin before the word belongs to the tag of that word. Its value is in points, 72
    // to the inch, so 15 mm should read about 42.5.
    const int attribute = boxes.lastIndexOf("xMin=\"", word);
    ASSERT_GT(attribute, 0);
    EXPECT_NEAR(boxes.mid(attribute + 6, 12).split('"').front().toDouble(), 15.0 * 72.0 / 25.4, 1.5);
}

TEST_F(PrintOutTest, LongRoutePlanBreaksOverPagesWithAFooterOnEach)
{
    StartWith(LongRouteFile(45));
    CMachinePrintoutView* view = OpenRoutePlan(u"Long machine");
    ASSERT_NE(view, nullptr);
    m_prompt.PushPath(m_folder.CPath("long.pdf"));
    view->SendMessage(WM_COMMAND, ID_EXPORT_PDF);
    if (PopplerMissing())
        GTEST_SKIP() << "poppler-utils are not installed";
    // 15 mm offset, a 10 mm title and 46 lines of 6 mm pass the 247 mm of body on one A4 page.
    EXPECT_EQ(PdfPages(m_folder.Path("long.pdf")), 2);
    const QByteArray text = PdfText(m_folder.Path("long.pdf"));
    // The footer appears once on each of the two pages.
    EXPECT_EQ(text.count("Printed from Quorvik Ondalis ("), 2);
    EXPECT_TRUE(text.contains("45. Point 45 (Vibration)"));
}

TEST_F(PrintOutTest, PdfExportThatCannotWriteTellsTheUserAndTheCommandNeedsTheLibrary)
{
    StartWith(RouteProjectFile());
    CMachinePrintoutView* view = OpenRoutePlan(u"Machine A");
    ASSERT_NE(view, nullptr);
    // Asks the view for the state of the command in the way a menu or toolbar does before it is
    // shown.
    const auto enabled = [view]
    {
        CCmdUI state;
        state.m_nID = ID_EXPORT_PDF;
        state.DoUpdate(view, FALSE);
        return state.m_bEnabled != FALSE;
    };
    EXPECT_TRUE(enabled());

    // The view's toolbar: Print, a gap, Export PDF; a click on the last exports through the save dialog.
    CMFCToolBar& toolBar = view->GetToolBar();
    ASSERT_EQ(toolBar.GetCount(), 3);
    EXPECT_EQ(toolBar.GetItemID(0), ID_PRINTOUT_PRINT);
    EXPECT_EQ(toolBar.GetItemID(1), ID_SEPARATOR);
    EXPECT_EQ(toolBar.GetItemID(2), ID_EXPORT_PDF);
    // The button is looked up by its object name, which is built from the command id.
    auto* pdfButton =
        toolBar.GetSafeHwnd()->findChild<QToolButton*>(QStringLiteral("toolBarButton%1").arg(ID_EXPORT_PDF));
    ASSERT_NE(pdfButton, nullptr);
    m_prompt.PushPath(m_folder.CPath("toolbar.pdf"));
    pdfButton->click();
    EXPECT_TRUE(std::filesystem::exists(m_folder.Path("toolbar.pdf")));

    // The parent folder does not exist, so the file cannot be created.
    m_prompt.PushPath(m_folder.CPath("missing-folder/route.pdf"));
    view->SendMessage(WM_COMMAND, ID_EXPORT_PDF);
    const auto failures = MessagesWithText(CPdfExport::kFailure);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].caption, u"Pdf export..");
    EXPECT_TRUE(failures[0].flags & MB_ICONHAND);

    // A cancelled dialog does nothing at all.
    m_prompt.Clear();
    // An empty path plays the part of a cancelled save dialog. The Clear before it is needed
    // because the failure message from above would otherwise still be in the list.
    m_prompt.PushPath(CString());
    view->SendMessage(WM_COMMAND, ID_EXPORT_PDF);
    EXPECT_TRUE(Messages().empty());

    (void)m_app->Unload();
    // The unloading comes last, since no export can succeed after it. The command goes grey, and a
    // direct call is refused without leaving a file behind.
    EXPECT_FALSE(enabled());
    EXPECT_FALSE(view->ExportPdfTo(m_folder.CPath("unloaded.pdf")));
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path("unloaded.pdf")));
}

TEST_F(PrintOutTest, BalancingReportShowsResultsSetupTrialsAndMarksTheReducedAngle)
{
    StartWith(RouteProjectFile());
    CBalanceReportView* view = OpenBalanceReport(u"Rotor run");
    ASSERT_NE(view, nullptr);
    CRecordingGFX surface;
    view->RenderReport(&surface);

    const std::vector<std::string> expected = {
        "Balancing report [Rotor run]",
        "Balancing results",
        "Report created",
        "2015-01-06 06:00:00",
        "Weight",
        "12.3 g",
        "Angle",
        "5.0 \u00B0",
        "Improvment",
        "87.5 %",
        "Acceleration",
        "0.05 g[rms]",
        "Speed",
        "0.50 mm/s[rms]",
        "Displacement",
        "5.00 um[rms]",
        "Balancing setup",
        "Test frequency",
        "25.0 Hz",
        "Trial weight",
        "10.0 g",
        "Shaft diameter",
        "30.0 mm (not valid)",
        "Trial 1",
        "Acceleration",
        "0.11 g[rms]",
        "Speed",
        "1.10 mm/s[rms]",
        "Displacement",
        "11.00 um[rms]",
        "Trial 2",
        "Acceleration",
        "0.12 g[rms]",
        "Speed",
        "1.20 mm/s[rms]",
        "Displacement",
        "12.00 um[rms]",
        "Trial 3",
        "Acceleration",
        "0.13 g[rms]",
        "Speed",
        "1.30 mm/s[rms]",
        "Displacement",
        "13.00 um[rms]",
    };
    // The stored weight 12.34 prints with one decimal as 12.3, and the stored angle 725 as 5.0
    // after two whole turns have come off.
    EXPECT_EQ(surface.TextList(), expected);
    ASSERT_EQ(surface.texts.size(), expected.size());
    EXPECT_FLOAT_EQ(surface.texts[2].x, 15.0f);
    EXPECT_FLOAT_EQ(surface.texts[3].x, 65.0f);

    // The diagram stands 90 mm right of the body and 20 mm below the title, the marker of 725 where 5 is.
    ASSERT_EQ(surface.bitmaps.size(), 1u);
    EXPECT_EQ(surface.bitmaps[0].width, 595);
    // The body starts at 15 mm, so the left edge is 15 + 90 = 105. The title takes 10 mm from 15,
    // so the top is 25 + 20 = 45. The picture measures 80 by 56 mm.
    EXPECT_NEAR(surface.bitmaps[0].left, 105.0f, 0.01f);
    EXPECT_NEAR(surface.bitmaps[0].top, 45.0f, 0.01f);
    EXPECT_NEAR(surface.bitmaps[0].right, 185.0f, 0.01f);
    EXPECT_NEAR(surface.bitmaps[0].bottom, 101.0f, 0.01f);
    ASSERT_EQ(surface.circles.size(), 1u);
    const lib::gfx::CGFXPoint five = CBalanceReportView::MarkerCentre(5.0);
    EXPECT_NEAR(surface.circles[0].x, 105.0f + five.x, 0.01f);
    EXPECT_NEAR(surface.circles[0].y, 45.0f + five.y, 0.01f);
    EXPECT_FLOAT_EQ(surface.circles[0].size, 4.0f);
    // A COLORREF keeps green in its second byte. The mask drops the top byte, which is no part of
    // the colour.
    EXPECT_EQ(surface.circles[0].brush & 0xFFFFFF, 0x00FF00u);

    // The write position ends below the last line of results, which reach further down than the diagram.
    lib::gfx::CGFXPoint end;
    surface.GetOrigin(end);
    EXPECT_NEAR(end.y, surface.texts.back().y + 6.0f, 0.01f);
}

TEST_F(PrintOutTest, BalancingReportWithoutPointsSaysSoAndDrawsNoDiagram)
{
    StartWith(RouteProjectFile());
    CBalanceReportView* view = OpenBalanceReport(u"Empty run");
    ASSERT_NE(view, nullptr);
    CRecordingGFX surface;
    view->RenderReport(&surface);
    // The empty second text is the label of the line that says there is no data.
    EXPECT_EQ(surface.TextList(),
              (std::vector<std::string>{"Balancing report [Empty run]", "", "No data available"}));
    EXPECT_TRUE(surface.bitmaps.empty());
    EXPECT_TRUE(surface.circles.empty());
}

TEST_F(PrintOutTest, BalancingReportHasAPrintPreviewOfOnePage)
{
    StartWith(RouteProjectFile());
    CBalanceReportView* view = OpenBalanceReport(u"Rotor run");
    ASSERT_NE(view, nullptr);
    // Stays -1 if no preview window is found, so the test fails in that case too.
    int pages = -1;
    // Registered before the command, because the command does not return while the preview is
    // open. The callback has to close the window even when it finds no preview widget in it.
    platform::ui::testing::RunWhenModal(
        [&pages]
        {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* preview = modal != nullptr ? modal->findChild<QPrintPreviewWidget*>() : nullptr)
            {
                // The pages are laid out anew first, so that the count belongs to the finished
                // preview.
                preview->updatePreview();
                pages = preview->pageCount();
            }
            if (modal != nullptr)
                modal->close();
        });
    view->SendMessage(WM_COMMAND, ID_FILE_PRINT_PREVIEW);
    EXPECT_EQ(pages, 1);
}

TEST_F(PrintOutTest, RemovingANodeClosesThePrintOutsOfItAndBelowItOnly)
{
    StartWith(RouteProjectFile());
    ASSERT_NE(OpenRoutePlan(u"Machine A"), nullptr);
    ASSERT_NE(OpenBalanceReport(u"Rotor run"), nullptr);
    // Removing a node asks for confirmation, so the yes is queued before the command is sent.
    const auto remove = [this](const CString& item)
    {
        Tree().SelectItem(FindItem(item));
        m_prompt.PushAnswer(IDYES);
        Frame().SendMessage(WM_COMMAND, ID_REMOVE);
        PumpEvents();
    };
    // A node below the route plan's node leaves the plan open; it lists what is left at its next drawing.
    remove(u"Pump");
    ASSERT_EQ(Frame().GetAllDocuments().size(), 2u);
    CRecordingGFX surface;
    OpenedView<CMachinePrintoutView>()->RenderReport(&surface);
    // Index 3 held Pump before; with Pump gone, Bearing moves up to follow the title, Machine A
    // and Points.
    EXPECT_EQ(surface.texts.at(3).text, "3. Bearing (Temperature)");

    // Plant is above Machine A, so the route plan loses its node and closes. The balancing run
    // hangs under the other top level group and its report stays open.
    remove(u"Plant");
    EXPECT_EQ(OpenedView<CMachinePrintoutView>(), nullptr);
    EXPECT_NE(OpenedView<CBalanceReportView>(), nullptr);
}

TEST(BalanceReportAngle, WholeTurnsComeOffAndTheMarkerRunsCounterClockwiseFromTheTop)
{
    struct Case
    {
        double angle;
        double reduced;
    };
    // Turns come off only while the size of the angle is above 360, so exactly one turn stays as
    // it is: 725 goes to 5, but 720 stops at 360. Negative angles keep their sign.
    const Case cases[] = {{0.0, 0.0},     {5.0, 5.0},       {725.0, 5.0},   {-725.0, -5.0},
                          {720.0, 360.0}, {-360.0, -360.0}, {360.0, 360.0}, {-720.0, -360.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.angle);
        EXPECT_NEAR(CBalanceReportView::ReduceAngle(c.angle), c.reduced, 1e-9);
    }
    // Angles no loop of single turns would ever finish.
    EXPECT_NEAR(std::fabs(CBalanceReportView::ReduceAngle(1e300)), 180.0, 180.0);
    // An infinite angle comes back unchanged, and the call still has to return.
    EXPECT_TRUE(std::isinf(CBalanceReportView::ReduceAngle(std::numeric_limits<double>::infinity())));

    struct Marker
    {
        double angle;
        float x;
        float y;
    };
    // The markers lie on a circle of radius 22 mm around (38.6, 31.5). At 90 degrees x is 38.6 -
    // 22 = 16.6, left of the centre. For 725, reduced to 5, x is 38.6 - 22 * sin 5 = 36.68 and y
    // is 31.5 - 22 * cos 5 = 9.58.
    for (const Marker& m : {Marker{0.0, 38.6f, 9.5f}, Marker{90.0, 16.6f, 31.5f}, Marker{180.0, 38.6f, 53.5f},
                            Marker{725.0, 36.68f, 9.58f}})
    {
        SCOPED_TRACE(m.angle);
        const lib::gfx::CGFXPoint centre = CBalanceReportView::MarkerCentre(m.angle);
        EXPECT_NEAR(centre.x, m.x, 0.01f);
        EXPECT_NEAR(centre.y, m.y, 0.01f);
    }
}

TEST_F(PrintOutTest, ScreenScaleAndScrollRangeFollowTheReportHeight)
{
    EXPECT_NEAR(CPrintOutView::ScaleForDpi(96), 3.7795f, 1e-4f);
    // A resolution of zero falls back to 96 dpi instead of giving a scale of zero.
    EXPECT_NEAR(CPrintOutView::ScaleForDpi(0), 3.7795f, 1e-4f);
    // 3.7795 * 125 is 472.44 pixels, and the range goes up to 473 so that the last part of a pixel
    // can be reached.
    EXPECT_EQ(CPrintOutView::ScrollRangeFor(CPrintOutView::ScaleForDpi(96) * 125.0), 473);
    EXPECT_EQ(CPrintOutView::ScrollRangeFor(std::numeric_limits<double>::quiet_NaN()), 0);

    StartWith(LongRouteFile(45));
    CMachinePrintoutView* view = OpenRoutePlan(u"Long machine");
    ASSERT_NE(view, nullptr);
    // The report height is known only after a drawing, so this has to run before the scroll state
    // is checked and again after each change of size.
    const auto draw = [view]
    {
        QImage image(800, 1200, QImage::Format_ARGB32);
        // 3780 dots per metre are 96 dpi, the same scale as in the checks above.
        image.setDotsPerMeterX(3780);
        image.setDotsPerMeterY(3780);
        CDC dc;
        // A fatal check returns from the lambda only, not from the test.
        ASSERT_TRUE(dc.AttachDevice(&image, false));
        view->OnDraw(&dc);
    };
    // 15 + 10 + 46 lines of 6 mm, plus 5: taller than a short window, which then scrolls from the top.
    view->MoveWindow(0, 0, 700, 400);
    draw();
    EXPECT_NEAR(view->GetReportHeightMm(), 15.0 + 10.0 + 46 * 6.0 + 5.0, 0.01);
    EXPECT_TRUE(view->GetStyle() & WS_VSCROLL);
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    view->GetScrollInfo(SB_VERT, &info);
    // The height of 306 mm is about 1157 pixels at this scale, far more than the 400 of the
    // window.
    EXPECT_EQ(info.nMax, CPrintOutView::ScrollRangeFor(view->GetReportHeightPixels()));
    EXPECT_EQ(info.nPos, 0);
    view->SendMessage(WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_GT(view->GetScrollPos(SB_VERT), 0);
    view->SendMessage(WM_VSCROLL, SB_TOP);
    EXPECT_EQ(view->GetScrollPos(SB_VERT), 0);
    // The bar the user sees scrolls the view too.
    auto* bar = view->m_hWnd->findChild<QScrollBar*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(bar->isHidden());
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // The view was sent back to the top before, so one page step from 0 lands exactly on the page
    // size. View and bar must agree on the position.
    EXPECT_EQ(view->GetScrollPos(SB_VERT), static_cast<int>(info.nPage));
    EXPECT_EQ(bar->value(), static_cast<int>(info.nPage));

    // A window taller than the report has no scroll bar.
    view->MoveWindow(0, 0, 700, 1600);
    draw();
    EXPECT_FALSE(view->GetStyle() & WS_VSCROLL);
    EXPECT_TRUE(bar->isHidden());
}

TEST_F(PrintOutTest, ScreenshotsOfBothViewsWithTheMarkerDrawnInGreen)
{
    StartWith(RouteProjectFile());
    Frame().MoveWindow(0, 0, 1100, 900);
    // An existing folder is no error here, so the test can run again over its old pictures.
    std::filesystem::create_directories(ONDALIS_ARTEFACT_DIR);

    CMachinePrintoutView* route = OpenRoutePlan(u"Machine A");
    ASSERT_NE(route, nullptr);
    PumpEvents();
    EXPECT_TRUE(platform::ui::testing::GrabToPng(route->GetParentFrame()->GetSafeHwnd(),
                                                 ONDALIS_ARTEFACT_DIR "/route-plan.png"));

    CBalanceReportView* report = OpenBalanceReport(u"Rotor run");
    ASSERT_NE(report, nullptr);
    PumpEvents();
    EXPECT_TRUE(platform::ui::testing::GrabToPng(report->GetParentFrame()->GetSafeHwnd(),
                                                 ONDALIS_ARTEFACT_DIR "/balancing-report.png"));

    QImage image(1000, 1200, QImage::Format_ARGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    {
        // The block ends the drawing before pixels are read from the image.
        CDC dc;
        ASSERT_TRUE(dc.AttachDevice(&image, false));
        report->OnDraw(&dc);
    }
    const lib::gfx::CGFXPoint five = CBalanceReportView::MarkerCentre(5.0);
    // The same place as in the recorded report: the corner of the diagram at 105 by 45 mm plus the
    // marker's centre, turned into pixels. The centre of the circle is sampled because its edge
    // may be blended with the picture below.
    const QColor marker = image.pixelColor(static_cast<int>((105.0f + five.x) * kPixelsPerMm),
                                           static_cast<int>((45.0f + five.y) * kPixelsPerMm));
    EXPECT_EQ(marker, QColor(0, 255, 0)) << marker.name().toStdString();
}

} // namespace

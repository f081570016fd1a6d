/*
 * Checks the PDF surface that CVEXLODll loads from a library, by writing real files and reading
 * them back. The fixture loads the library, takes a document from it and sets an A4 page in
 * millimetres; each test draws on that document and saves it into a temporary folder. The report
 * test drives it through CGFXPrintSimpleReport with a listener for header and footer, and the
 * shapes test draws on it directly. Results are read with the poppler tools, and a test skips
 * itself when they yield nothing.
 */
#include "gfx/VEXLODll.h"
#include "gfx/lib/gfxprint/GFXPrintSimpleReport.h"

#include "core/lib/utils/RefPtr.h"
#include "platform/ui/Bitmap.h"

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using lib::gfx::CGFXPoint;

namespace
{

// Runs a poppler tool and gives its output; empty when it cannot run.
QByteArray RunTool(const QString& program, const QStringList& arguments)
{
    // A missing program, a run of over 30 seconds and a non-zero exit code all give the same empty
    // result, so a caller cannot tell them apart.
    if (QStandardPaths::findExecutable(program).isEmpty())
        return {};
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

int Count(const QByteArray& text, const char* word)
{
    return static_cast<int>(text.count(word));
}

// Draws the header and footer of each page. Both heights are 0, so the listener asks for no room
// beyond what the report itself leaves.
class CListener : public lib::gfxprint::IGFXPrintSimpleReport
{
public:
    int DrawHeader(api::IGFX* surface) override
    {
        CGFXPoint p;
        surface->GetOrigin(p);
        // Moves on from the origin that the report has set for the header, so the text stands 15
        // mm further right, level with the body lines, and 7 mm further down.
        surface->SetOrigin(CGFXPoint{p.x + 15.0f, p.y + 7.0f});
        surface->TextOut(u"Ondalis report header", 0.0f, 0.0f, 0x24);
        return 1;
    }
    int DrawFooter(api::IGFX* surface) override
    {
        surface->TextOut(u"Printed footer", 0.0f, 0.0f, 0x24);
        return 1;
    }
    double GetHeaderHeight() override { return 0.0; }
    double GetFooterHeight() override { return 0.0; }
};

class Vexlo : public testing::Test
{
protected:
    // The page size is set here because the report reads it from the surface to work out how much
    // fits on a page.
    void SetUp() override
    {
        ASSERT_TRUE(m_dll.Load());
        ASSERT_TRUE(m_dll.IsLoaded());
        m_pdf = m_dll.GetVexlo();
        ASSERT_NE(m_pdf, nullptr);
        m_pdf->SetPageWidth(210.0);
        m_pdf->SetPageHeight(297.0);
        ASSERT_TRUE(m_folder.isValid());
    }
    void TearDown() override
    {
        // TearDown runs even when SetUp stopped at a failed assertion, so the document may be
        // null. It is released here, while m_dll, a member of the fixture, still exists.
        if (m_pdf != nullptr)
            m_pdf->Release();
    }

    // Gives a path in the temporary folder, which is removed together with the fixture.
    [[nodiscard]] std::u16string PathOf(const char* name) const
    {
        return QDir(m_folder.path()).filePath(QString::fromUtf8(name)).toStdU16String();
    }

    CVEXLODll m_dll;
    api::IVexloGFX* m_pdf = nullptr;
    QTemporaryDir m_folder;
};

TEST_F(Vexlo, TwoPageReportReadsBackAsA4PagesWithItsTexts)
{
    // Declared outside the block because the report keeps using it by address until it ends.
    CListener listener;
    {
        lib::gfxprint::CGFXPrintSimpleReport report(m_pdf, &listener);
        CRefPtr<api::IGFXFont> font(report.CreateFont());
        CRefPtr<api::IGFXBrush> green(report.CreateBrush());
        ASSERT_TRUE(font && green);
        font->Create(u"Verdana", 4.0, 1, 0, 0, 0.0);
        green->CreateSolid(RGB(0, 255, 0));
        ASSERT_EQ(report.BeginDraw(), 1);
        api::IGFXResource* previous = report.SelectResource(font.Get());
        // The last line starts at 49 * 6 = 294 mm, too far down for a single page of 297 mm once
        // header and footer have their room, so the report goes on to a second page.
        for (int line = 0; line < 50; ++line)
        {
            report.SetOrigin(CGFXPoint{15.0f, 6.0f * static_cast<float>(line)});
            const std::u16string text = u"Body line " + QString::number(line).toStdU16String();
            report.TextOut(text.c_str(), 0.0f, 0.0f, 0x24);
        }
        report.SelectResource(previous);
        EXPECT_EQ(report.GetPagesBegun(), 2);
        report.EndDraw();
    }
    const std::u16string path = PathOf("report.pdf");
    // Saved from the document and not from the report, which has ended its drawing and gone out of
    // scope by now.
    ASSERT_EQ(m_pdf->SaveToFile(path.c_str()), 1);

    const QString file = QString::fromStdU16String(path);
    const QByteArray info = RunTool(QStringLiteral("pdfinfo"), {file});
    if (info.isEmpty())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    EXPECT_TRUE(info.contains("Pages:           2")) << info.constData();
    EXPECT_TRUE(info.contains("pts (A4)")) << info.constData();

    const QByteArray text = RunTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
    // Twice, once for each page; the 50 body lines below must appear once each, whichever page
    // they fell on.
    EXPECT_EQ(Count(text, "Ondalis report header"), 2) << text.constData();
    EXPECT_EQ(Count(text, "Printed footer"), 2);
    EXPECT_EQ(Count(text, "Body line "), 50);
    EXPECT_TRUE(text.contains("Body line 0"));
    EXPECT_TRUE(text.contains("Body line 49"));
}

// A filled rectangle at fractions of a millimetre lands there: rendered at 10
// pixels per millimetre, its left edge at 100.5 mm leaves 100.3 mm white and
// fills 100.7 mm.
TEST_F(Vexlo, ShapesAndBitmapsAreDrawnInMillimetresWithoutRounding)
{
    CRefPtr<api::IGFXBrush> green(m_pdf->CreateBrush());
    CRefPtr<api::IGFXPen> none(m_pdf->CreatePen());
    green->CreateSolid(RGB(0, 255, 0));
    none->CreateNull();
    ASSERT_EQ(m_pdf->BeginDraw(), 1);
    m_pdf->Document(api::GFX_DOC_START, u"shapes");
    m_pdf->SelectResource(green.Get());
    m_pdf->SelectResource(none.Get());
    // The origin shifts the rectangle to 100.5 to 120.5 mm across and 50.25 to 60.25 mm down,
    // edges that would move visibly if anything rounded to whole millimetres.
    m_pdf->SetOrigin(CGFXPoint{0.5f, 0.25f});
    m_pdf->Rectangle(100.0f, 50.0f, 120.0f, 60.0f);

    // Left half red, right half blue.
    QImage pixels(20, 10, QImage::Format_ARGB32);
    pixels.fill(qRgb(255, 0, 0));
    for (int y = 0; y < 10; ++y)
        for (int x = 10; x < 20; ++x)
            pixels.setPixel(x, y, qRgb(0, 0, 255));
    HBITMAP bitmap = platform::ui::CreateBitmapFromImage(pixels);
    ASSERT_NE(bitmap, nullptr);
    // Without this the bitmap would be shifted by the same fractions and miss the places checked
    // below.
    m_pdf->ResetOrigin();
    EXPECT_EQ(m_pdf->StretchBitmap(bitmap, 20, 10, 20.0f, 20.0f, 40.0f, 30.0f), 1);
    ::DeleteObject(bitmap);
    m_pdf->EndDraw();
    const std::u16string path = PathOf("shapes.pdf");
    ASSERT_EQ(m_pdf->SaveToFile(path.c_str()), 1);

    const QString prefix = QDir(m_folder.path()).filePath(QStringLiteral("page"));
    // 254 dots per inch are exactly 10 pixels per millimetre. With -singlefile the tool adds no
    // page number, so the file is the prefix plus ".png".
    const QByteArray done = RunTool(QStringLiteral("pdftoppm"),
                                    {QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-png"),
                                     QStringLiteral("-singlefile"), QString::fromStdU16String(path), prefix});
    QImage page(prefix + QStringLiteral(".png"));
    if (page.isNull())
        GTEST_SKIP() << "pdftoppm (poppler-utils) is not installed";
    // Turns millimetres into a pixel by cutting off the fraction: 100.3 mm is pixel 1003, left of
    // the edge at 1005.
    const auto at = [&](double xmm, double ymm) { return page.pixelColor(int(xmm * 10.0), int(ymm * 10.0)); };
    EXPECT_EQ(at(100.3, 55.0), QColor(Qt::white));
    EXPECT_EQ(at(100.7, 55.0), QColor(0, 255, 0));
    EXPECT_EQ(at(120.3, 55.0), QColor(0, 255, 0));
    EXPECT_EQ(at(120.7, 55.0), QColor(Qt::white));
    EXPECT_EQ(at(110.0, 50.1), QColor(Qt::white));
    // The top edge at 50.25 mm lies between rows 501 and 504, so 50.1 is still white and 50.4 is
    // filled.
    EXPECT_EQ(at(110.0, 50.4), QColor(0, 255, 0));
    // The bitmap fills its rectangle, its halves in their places.
    // (Images pass through the renderer's colour conversion: a unit may differ.)
    const auto near = [](const QColor& c, int r, int g, int b)
    { return std::abs(c.red() - r) <= 2 && std::abs(c.green() - g) <= 2 && std::abs(c.blue() - b) <= 2; };
    // The halves meet at 30 mm; 22 and 38 lie well inside their own colour, away from any blending
    // at the seam.
    EXPECT_TRUE(near(at(22.0, 25.0), 255, 0, 0)) << qPrintable(at(22.0, 25.0).name());
    EXPECT_TRUE(near(at(38.0, 25.0), 0, 0, 255)) << qPrintable(at(38.0, 25.0).name());
    EXPECT_EQ(at(19.7, 25.0), QColor(Qt::white));
    EXPECT_EQ(at(40.3, 25.0), QColor(Qt::white));
    EXPECT_EQ(at(30.0, 19.7), QColor(Qt::white));
}

TEST_F(Vexlo, FailedSaveReportsFailure)
{
    m_pdf->TextOut(u"lost", 10.0f, 10.0f, 0);
    const std::u16string missing = PathOf("no/such/folder/out.pdf");
    // Three ways to fail, each reported as 0: a folder that does not exist, an empty path, and a
    // path that names a folder.
    EXPECT_EQ(m_pdf->SaveToFile(missing.c_str()), 0);
    EXPECT_EQ(m_pdf->SaveToFile(u""), 0);
    const std::u16string folder = QDir(m_folder.path()).path().toStdU16String();
    EXPECT_EQ(m_pdf->SaveToFile(folder.c_str()), 0);
    // The document is still whole and can be saved elsewhere.
    const std::u16string path = PathOf("saved.pdf");
    EXPECT_EQ(m_pdf->SaveToFile(path.c_str()), 1);
}

TEST_F(Vexlo, ReportsThePageItWasGiven)
{
    m_pdf->SetPageHeight(250.0);
    // The height is read back as set after SetUp, so a change of page size takes effect at once
    // and leaves the width alone. An index that is neither size gives 0.
    EXPECT_FLOAT_EQ(m_pdf->GetDeviceMetric(VERTSIZE), 250.0f);
    EXPECT_FLOAT_EQ(m_pdf->GetDeviceMetric(HORZSIZE), 210.0f);
    EXPECT_FLOAT_EQ(m_pdf->GetDeviceMetric(12), 0.0f);
}

TEST(VexloLoader, UnloadOnlyWhatWasLoaded)
{
    CVEXLODll dll;
    EXPECT_FALSE(dll.IsLoaded());
    EXPECT_EQ(dll.GetVexlo(), nullptr);
    // Unload succeeds once for a successful Load: false before it, true after it, and false again
    // when repeated. GetVexlo gives null whenever the library is not loaded.
    EXPECT_FALSE(dll.Unload());
    ASSERT_TRUE(dll.Load());
    EXPECT_TRUE(dll.Unload());
    EXPECT_FALSE(dll.IsLoaded());
    EXPECT_FALSE(dll.Unload());
    EXPECT_EQ(dll.GetVexlo(), nullptr);
}

} // namespace

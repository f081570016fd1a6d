/*
 * Checks how a continuous report is divided into pages by running two paging surfaces over a
 * recorder and reading back its events. Bodies are placed by document y in millimetres, which
 * keeps growing across pages; a move past the usable height begins a new page, where the owner or
 * listener, if there is one, draws header and footer. BeginDraw comes first in each case: it draws
 * the first bands, or returns 0 when the page is too short or the inner surface fails.
 */
#include "RecordingSurface.h"

#include "gfx/lib/gfxprint/GFXPrintOut.h"
#include "gfx/lib/gfxprint/GFXPrintSimpleReport.h"

#include <gtest/gtest.h>

#include <cmath>

using gfxtest::CRecordingSurface;
using gfxtest::Event;
using lib::gfx::CGFXPoint;

namespace
{

// Draws "H" and "F" at the write position; like the program's views, the header
// moves the write position before it draws, and so may the footer.
struct CBands
{
    // The move is relative to the position found, so the text lands at 160, 5 only when the
    // surface hands over the page's top-left corner.
    int Header(api::IGFX* surface)
    {
        CGFXPoint p;
        surface->GetOrigin(p);
        surface->SetOrigin(CGFXPoint{p.x + 160.0f, p.y + 5.0f});
        surface->TextOut(u"H", 0.0f, 0.0f, 0x24);
        return 1;
    }
    int Footer(api::IGFX* surface)
    {
        if (m_footerMoves)
        {
            CGFXPoint p;
            surface->GetOrigin(p);
            surface->SetOrigin(CGFXPoint{p.x, p.y + 2.0f});
        }
        surface->TextOut(u"F", 0.0f, 0.0f, 0x24);
        return 1;
    }
    bool m_footerMoves = false;
};

struct COwner : lib::gfxprint::IGFXPrintOut, CBands
{
    int DrawHeader(api::IGFX* s, lib::gfx::CGFXRect<double>*) override { return Header(s); }
    int DrawFooter(api::IGFX* s, lib::gfx::CGFXRect<double>*) override { return Footer(s); }
};

struct CListener : lib::gfxprint::IGFXPrintSimpleReport, CBands
{
    int DrawHeader(api::IGFX* s) override { return Header(s); }
    int DrawFooter(api::IGFX* s) override { return Footer(s); }
    double GetHeaderHeight() override { return m_header; }
    double GetFooterHeight() override { return m_footer; }
    // At 0 or below, the report uses its own 15 mm header instead.
    double m_header = 0.0;
    double m_footer = 0.0;
};

using CPrintOut = lib::gfxprint::CGFXPrintOut<CRecordingSurface>;

// The report body: one line at each document y.
template <class Surface>
void DrawLinesAt(Surface& surface, std::initializer_list<float> ys)
{
    for (float y : ys)
    {
        // The move alone may break the page, before the text is written, so the line appears on
        // the new page.
        surface.SetOrigin(CGFXPoint{15.0f, y});
        surface.TextOut(u"B", 0.0f, 0.0f, 0x24);
    }
}

// Every page carries one header, 5 mm below and 160 mm right of its top-left
// corner, and one footer 20 mm from the left at header + usable + 10 mm.
void ExpectBandsOnEveryPage(const CRecordingSurface& device, int pages, double header, double usable)
{
    int headers = 0;
    int footers = 0;
    for (const Event& e : device.m_events)
    {
        if (e.what != "text" || e.text == u"B")
            continue;
        if (e.text == u"H")
        {
            ++headers;
            // Compares with a running count, so the nth header must be on page n: a missing,
            // doubled or misplaced one fails here or in the totals.
            EXPECT_EQ(e.page, headers);
            EXPECT_FLOAT_EQ(e.x, 160.0f);
            EXPECT_FLOAT_EQ(e.y, 5.0f);
        }
        else
        {
            ++footers;
            EXPECT_EQ(e.page, footers);
            EXPECT_FLOAT_EQ(e.x, 20.0f);
            EXPECT_NEAR(e.y, header + usable + 10.0, 1e-3);
        }
    }
    EXPECT_EQ(headers, pages);
    EXPECT_EQ(footers, pages);
}

TEST(PrintOut, A4PageBreaksStrictlyBelowTheUsableHeight)
{
    COwner owner;
    CPrintOut out(&owner);
    ASSERT_EQ(out.BeginDraw(), 1);
    EXPECT_DOUBLE_EQ(out.GetUsableHeight(), 247.0);
    // The first header and footer come during BeginDraw, before any body.
    ASSERT_EQ(out.Named("text").size(), 2u);

    // With 15 mm of header, 247 lands at 262 on page 1, since a line exactly at the limit still
    // fits. 247.5 is past it and lands at 15 + 0.5 on page 2.
    DrawLinesAt(out, {0.0f, 247.0f, 247.5f});
    const auto body = [&]
    {
        std::vector<Event> lines;
        for (const Event& e : out.Named("text"))
            if (e.text == u"B")
                lines.push_back(e);
        return lines;
    }();
    ASSERT_EQ(body.size(), 3u);
    EXPECT_EQ(body[0].page, 1);
    EXPECT_FLOAT_EQ(body[0].y, 15.0f);
    EXPECT_EQ(body[1].page, 1);
    EXPECT_FLOAT_EQ(body[1].y, 262.0f);
    EXPECT_EQ(body[2].page, 2);
    EXPECT_FLOAT_EQ(body[2].y, 15.5f); // 0.5 mm below the header band
    EXPECT_EQ(out.Named("doc2").size(), 1u);
    EXPECT_EQ(out.Named("doc1").size(), 1u);
    EXPECT_EQ(out.Named("doc0").size(), 0u); // the document is the caller's
    ExpectBandsOnEveryPage(out, 2, 15.0, 247.0);

    CGFXPoint p;
    out.GetOrigin(p);
    EXPECT_FLOAT_EQ(p.y, 247.5f); // document coordinates survive the break
}

TEST(PrintOut, LongMoveBeginsEveryPageItCrosses)
{
    COwner owner;
    CPrintOut out(&owner);
    ASSERT_EQ(out.BeginDraw(), 1);
    // The move from 10 to 600 crosses the limits at 247 and 494, so two breaks happen and the line
    // lands at 15 + 106 = 121 mm on page 3.
    DrawLinesAt(out, {10.0f, 600.0f});
    const Event last = out.Named("text").back();
    EXPECT_EQ(last.page, 3);
    EXPECT_NEAR(last.y, 15.0 + (600.0 - 2 * 247.0), 1e-3);
    EXPECT_EQ(out.Named("doc2").size(), 2u);
    ExpectBandsOnEveryPage(out, 3, 15.0, 247.0);
}

TEST(PrintOut, WithoutOwnerStillPaginates)
{
    CPrintOut out(nullptr);
    ASSERT_EQ(out.BeginDraw(), 1);
    // 300 is past 247 and 500 is past 494, so each causes a break. Without an owner the only texts
    // are the three body lines.
    DrawLinesAt(out, {100.0f, 300.0f, 500.0f});
    EXPECT_EQ(out.Named("doc2").size(), 2u);
    EXPECT_EQ(out.GetPagesBegun(), 3);
    EXPECT_EQ(out.Named("text").size(), 3u);
}

TEST(PrintOut, FooterThatMovesDoesNotBreakThePage)
{
    COwner owner;
    // A footer that moves the write position during a break must not count as body movement, or
    // the one move to 300 could give more than one new page.
    owner.m_footerMoves = true;
    CPrintOut out(&owner);
    ASSERT_EQ(out.BeginDraw(), 1);
    DrawLinesAt(out, {300.0f});
    EXPECT_EQ(out.GetPagesBegun(), 2);
    EXPECT_EQ(out.Named("doc2").size(), 1u);
}

// Short pages, or a device without a height, must neither recurse nor break
// pages without end: the drawing pass fails and draws nothing.
struct ShortPage
{
    float height;
    int begins;
};

class PrintOutShortPage : public testing::TestWithParam<ShortPage>
{
};

TEST_P(PrintOutShortPage, FailsWithoutUsableHeight)
{
    COwner owner;
    CPrintOut out(&owner);
    // Set before BeginDraw, which decides from it whether there is room for a body.
    out.m_height = GetParam().height;
    ASSERT_EQ(out.BeginDraw(), GetParam().begins);
    if (!GetParam().begins)
    {
        EXPECT_TRUE(out.Named("text").empty());
        EXPECT_EQ(out.Named("end").size(), 1u); // the device is left as it was
        // After the failure even a move far past the page must not begin another.
        DrawLinesAt(out, {1000.0f});
        EXPECT_TRUE(out.Named("doc2").empty());
        return;
    }
    DrawLinesAt(out, {10.0f, 20.0f, 30.0f});
    EXPECT_EQ(out.GetPagesBegun(), 3); // 10 mm of body per page, 10 and 20 stay on their pages
    ExpectBandsOnEveryPage(out, 3, 15.0, 10.0);
}

// Bands and gaps take 50 mm, so 60 leaves 10 and works, while 50.5 leaves 0.5 and is still
// refused. NAN makes every ordering comparison false, so a check that only looks for heights below
// a limit would let it through.
INSTANTIATE_TEST_SUITE_P(Heights, PrintOutShortPage,
                         testing::Values(ShortPage{0.0f, 0}, ShortPage{-5.0f, 0}, ShortPage{30.0f, 0},
                                         ShortPage{40.0f, 0}, ShortPage{50.5f, 0}, ShortPage{NAN, 0},
                                         ShortPage{60.0f, 1}));

TEST(PrintOut, NonFiniteMoveDoesNotLoop)
{
    CPrintOut out(nullptr);
    ASSERT_EQ(out.BeginDraw(), 1);
    // Infinity lies past any page limit, so stepping page by page would not end; the count must
    // stay at 1.
    out.SetOrigin(CGFXPoint{0.0f, INFINITY});
    EXPECT_EQ(out.GetPagesBegun(), 1);
}

TEST(SimpleReport, StartsTheDocumentAndBreaksPagesOnTheInnerSurface)
{
    CRecordingSurface pdf;
    pdf.m_page = 1;
    CListener listener;
    lib::gfxprint::CGFXPrintSimpleReport report(&pdf, &listener);
    ASSERT_EQ(report.BeginDraw(), 1);
    EXPECT_DOUBLE_EQ(report.GetUsableHeight(), 247.0);
    ASSERT_EQ(pdf.m_events.size(), 4u); // begin, doc0, then the first header and footer
    EXPECT_EQ(pdf.m_events[1].what, "doc0");

    // The first line sits on the limit and stays, and 0.01 mm more is enough for a break.
    DrawLinesAt(report, {247.0f, 247.01f});
    EXPECT_EQ(pdf.Named("doc2").size(), 1u);
    EXPECT_EQ(pdf.Named("doc1").size(), 1u);
    EXPECT_EQ(pdf.Named("doc3").size(), 0u); // the inner surface finishes the last page
    EXPECT_EQ(pdf.Named("text").back().page, 2);
    ExpectBandsOnEveryPage(pdf, 2, 15.0, 247.0);
}

// A listener's answers, with the header height and usable height the report should derive from
// them.
struct Bands
{
    double header;
    double footer;
    double usedHeader;
    double usable;
};

class SimpleReportBands : public testing::TestWithParam<Bands>
{
};

TEST_P(SimpleReportBands, ListenerHeightsOrTheDefault)
{
    CRecordingSurface pdf;
    CListener listener;
    listener.m_header = GetParam().header;
    listener.m_footer = GetParam().footer;
    lib::gfxprint::CGFXPrintSimpleReport report(&pdf, &listener);
    ASSERT_EQ(report.BeginDraw(), 1);
    EXPECT_DOUBLE_EQ(report.GetHeaderHeight(), GetParam().usedHeader);
    EXPECT_DOUBLE_EQ(report.GetUsableHeight(), GetParam().usable);
    // One millimetre past the limit gives exactly one break whatever the band sizes are, hence two
    // pages.
    DrawLinesAt(report, {static_cast<float>(GetParam().usable) + 1.0f});
    ExpectBandsOnEveryPage(pdf, 2, GetParam().usedHeader, GetParam().usable);
}

// Usable height is the 297 mm page less header, footer and 20 mm: 297 - 25 - 30 - 20 = 222. A
// footer of 0 counts as 15, so 297 - 25 - 15 - 20 = 237. A header of -3 is treated like 0.
INSTANTIATE_TEST_SUITE_P(Heights, SimpleReportBands,
                         testing::Values(Bands{0.0, 0.0, 15.0, 247.0}, Bands{-3.0, 0.0, 15.0, 247.0},
                                         Bands{25.0, 0.0, 25.0, 237.0}, Bands{25.0, 30.0, 25.0, 222.0}));

TEST(SimpleReport, PageWithoutHeightFailsBeforeTheDocument)
{
    for (float height : {0.0f, 40.0f})
    {
        CRecordingSurface pdf;
        pdf.m_height = height;
        lib::gfxprint::CGFXPrintSimpleReport report(&pdf, nullptr);
        EXPECT_EQ(report.BeginDraw(), 0);
        // The height is checked before the document is started, so a refused report leaves no doc0
        // behind.
        EXPECT_TRUE(pdf.Named("doc0").empty());
        DrawLinesAt(report, {500.0f});
        EXPECT_TRUE(pdf.Named("doc2").empty());
    }
}

TEST(SimpleReport, FailingInnerBeginDrawStopsTheReport)
{
    CRecordingSurface pdf;
    pdf.m_beginResult = false;
    CListener listener;
    lib::gfxprint::CGFXPrintSimpleReport report(&pdf, &listener);
    // A failure of the inner surface is passed on before a page is counted or a band is drawn.
    EXPECT_EQ(report.BeginDraw(), 0);
    EXPECT_EQ(report.GetPagesBegun(), 0);
    EXPECT_TRUE(pdf.Named("doc0").empty());
    EXPECT_TRUE(pdf.Named("text").empty());
}

} // namespace

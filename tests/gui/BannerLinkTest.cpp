/*
 * Exercises three GUI pieces through a real parent window: a hyperlink control, a banner strip and
 * a colour lookup. The fixture makes the host window and swaps the link's URL opener for one that
 * records addresses, so a click ends up either in the host's click counter or in the recorded
 * list, and no browser starts. The banner is grabbed into an image and checked pixel by pixel. The
 * colour lookup needs no window and runs outside the fixture.
 */
#include "gui/lib/gui/BannerWnd.h"
#include "gui/lib/gui/HyperlinkCtrl.h"
#include "gui/lib/gui/VisualManagerEx.h"
#include "platform/ui/testing/GuiTest.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace
{

using platform::ui::testing::PumpEvents;

constexpr int IDC_LINK = 300;

class CLinkHost : public CWnd
{
    DECLARE_MESSAGE_MAP()
public:
    int clicks = 0;

protected:
    void OnLink() { ++clicks; }
};

BEGIN_MESSAGE_MAP(CLinkHost, CWnd)
ON_BN_CLICKED(IDC_LINK, &CLinkHost::OnLink)
END_MESSAGE_MAP()

class BannerLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(
            host.CreateEx(0, nullptr, u"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
        // The opener is set on the class, not on one link, and this lambda holds the fixture's
        // this pointer, so TearDown has to reset it before the fixture goes away.
        lib::gui::CHyperlinkCtrl::SetUrlOpener(
            [this](const CString& url)
            {
                opened.push_back(url);
                return true;
            });
    }
    void TearDown() override
    {
        lib::gui::CHyperlinkCtrl::SetUrlOpener(nullptr);
        host.DestroyWindow();
    }

    CLinkHost host;
    std::vector<CString> opened;
};

TEST_F(BannerLinkTest, LinkWithoutAddressLeavesTheClickToItsParent)
{
    lib::gui::CHyperlinkCtrl link;
    ASSERT_TRUE(
        link.Create(u"www.example.org", WS_CHILD | WS_VISIBLE, CRect(10, 10, 300, 60), &host, IDC_LINK));
    CRect rect;
    link.GetWindowRect(&rect);
    EXPECT_LT(rect.Width(), 290); // sized to its text
    platform::ui::testing::Click(link.m_hWnd);
    PumpEvents();
    EXPECT_EQ(host.clicks, 1);
    EXPECT_TRUE(opened.empty());

    link.SetURL(u"https://example.org/");
    platform::ui::testing::Click(link.m_hWnd);
    PumpEvents();
    // Still 1 from the first click: once the link has an address, the click goes to the opener and
    // the parent is not notified.
    EXPECT_EQ(host.clicks, 1);
    EXPECT_EQ(opened, (std::vector<CString>{u"https://example.org/"}));
    link.DestroyWindow();
}

TEST_F(BannerLinkTest, BannerPaintsItsGradientOrABlackStripWithoutOfficeColours)
{
    struct Case
    {
        bool ownColours;
        COLORREF top;
    };
    for (const Case c : {Case{false, 0}, Case{true, RGB(16, 16, 127)}})
    {
        lib::gui::CBannerWnd banner;
        banner.m_ownColours = c.ownColours;
        ASSERT_TRUE(banner.Attach(&host));
        const QImage image = banner.m_hWnd->grab().toImage();
        ASSERT_EQ(image.height(), 60);
        const QRgb top = image.pixel(10, 0);
        EXPECT_EQ(RGB(qRed(top), qGreen(top), qBlue(top)), c.top);
        EXPECT_EQ(image.pixel(10, 59) & 0xFFFFFFu, 0u); // the bottom line
        if (!c.ownColours)
        {
            EXPECT_EQ(image.pixel(200, 30) & 0xFFFFFFu, 0u);
        }
        banner.DestroyWindow();
    }
}

TEST(VisualManagerEx, ColourIdsSelectOfficeSettingsAndAreBlackOtherwise)
{
    lib::gui::CVisualManagerColours settings{};
    std::iota(settings.begin(), settings.end(), COLORREF{1});
    const lib::gui::CVisualManagerEx office(&settings);
    const lib::gui::CVisualManagerEx windows;
    // Setting i holds i + 1, so the result shows which slot was read. Ids 0 to 144 map straight to
    // their slot, 145 reads slot 144 again, and from 146 on the slot is id - 1, so 154 reads slot
    // 153.
    EXPECT_EQ(office.GetColor(0), 1u);
    EXPECT_EQ(office.GetColor(144), 145u);
    EXPECT_EQ(office.GetColor(145), 145u);
    EXPECT_EQ(office.GetColor(146), 146u);
    EXPECT_EQ(office.GetColor(154), 154u);
    for (const int id : {-1, 155, 1000})
    {
        EXPECT_EQ(office.GetColor(id), 0u) << id;
    }
    for (const int id : {0, 2, 3, 58, 154})
    {
        EXPECT_EQ(windows.GetColor(id), 0u) << id;
    }
}

} // namespace

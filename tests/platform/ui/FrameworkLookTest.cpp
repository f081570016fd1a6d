/*
 * Exercises the look of the framework: the visual manager, gradient drawing, ribbon buttons and
 * panels, toolbar image strips and galleries. The drawing test paints through a CDC attached to a
 * QImage and reads the pixels back, so it needs no window. The strip and gallery tests belong
 * together, since a gallery takes its items from image sets that were cut from bitmaps. The
 * current visual manager is shared through static calls, so each test that uses it first sets the
 * one it needs.
 */
#include "platform/ui/DC.h"
#include "platform/ui/Ribbon.h"
#include "platform/ui/ToolBarImages.h"
#include "platform/ui/VisualManager.h"
#include "platform/ui/Wnd.h"

#include <QImage>

#include <gtest/gtest.h>

namespace
{

TEST(VisualManager, DefaultManagerIsReplacedOnlyByAVisualManagerClass)
{
    // The Windows 7 manager also counts as a CMFCVisualManagerWindows, but not as an Office 2007
    // one, so the instance sits on the expected branch of the class tree.
    ASSERT_TRUE(CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerWindows7)));
    EXPECT_TRUE(CMFCVisualManager::GetInstance()->IsKindOf(RUNTIME_CLASS(CMFCVisualManagerWindows)));
    EXPECT_FALSE(CMFCVisualManager::GetInstance()->IsKindOf(RUNTIME_CLASS(CMFCVisualManagerOffice2007)));
    // CWnd has a runtime class but is no visual manager. This refusal and the one for null must
    // leave the Windows 7 manager in place, which the check after them confirms.
    EXPECT_FALSE(CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CWnd)));
    EXPECT_FALSE(CMFCVisualManager::SetDefaultManager(nullptr));
    EXPECT_TRUE(CMFCVisualManager::GetInstance()->IsKindOf(RUNTIME_CLASS(CMFCVisualManagerWindows7)));
    ASSERT_TRUE(CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManagerOffice2007)));
    EXPECT_TRUE(CMFCVisualManager::GetInstance()->IsKindOf(RUNTIME_CLASS(CMFCVisualManagerOffice2007)));
}

TEST(VisualManager, PageButtonFillAndGradientDrawOnTheDeviceContext)
{
    QImage image(20, 6, QImage::Format_RGB32);
    // A white ground lets the last check tell a painted pixel from an untouched one.
    image.fill(Qt::white);
    {
        // The inner block ends the device context before the image is read.
        CDC dc;
        ASSERT_TRUE(dc.AttachDevice(&image, false));
        // Red to blue, left to right (COLORREF is 0x00BBGGRR).
        CDrawingManager(dc).FillGradient(CRect(0, 0, 20, 3), 0x0000FF, 0xFF0000, TRUE);
        // The fill takes the text colour by reference, so this marker value shows whether it was
        // written.
        COLORREF text = 0x123456;
        ASSERT_TRUE(CMFCVisualManager::SetDefaultManager(RUNTIME_CLASS(CMFCVisualManager)));
        // CRect leaves out its bottom edge: the gradient covers rows 0 to 2 and the button rows 3
        // to 5. Hence row 1 is sampled for the one and row 4 for the other.
        CMFCVisualManager::GetInstance()->OnFillOutlookPageButton(&dc, CRect(0, 3, 20, 6), FALSE, FALSE,
                                                                  text);
        EXPECT_NE(text, 0x123456u);
    }
    EXPECT_EQ(image.pixelColor(0, 1), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(19, 1), QColor(0, 0, 255));
    EXPECT_NE(image.pixelColor(5, 4), QColor(Qt::white));
}

} // namespace

namespace
{

TEST(RibbonElements, TextsCarryTheirKeyTipsAfterANewline)
{
    // The newline splits the string: "Windows" is shown and "i" is the key tip. The large image
    // index 5 makes the button large.
    CMFCRibbonButton windows(131, u"Windows\ni", -1, 5);
    EXPECT_EQ(windows.GetText(), CString(u"Windows"));
    EXPECT_EQ(windows.GetKeys(), CString(u"i"));
    EXPECT_TRUE(windows.IsLarge());
    // With nothing before the newline the text is empty, yet the key tip is still read.
    CMFCRibbonButton about(57664, u"\na");
    EXPECT_TRUE(about.GetText().IsEmpty());
    EXPECT_EQ(about.GetKeys(), CString(u"a"));
    CMFCRibbonPanel panel(u"Window\nw");
    EXPECT_EQ(panel.GetName(), CString(u"Window"));
    EXPECT_EQ(panel.GetKeys(), CString(u"w"));
    // Sub-items are found by their ids beneath the button.
    windows.AddSubItem(new CMFCRibbonButton(57648, u"&New Window"));
    ASSERT_NE(windows.FindByID(57648), nullptr);
    // The ampersand stays in the stored text.
    EXPECT_EQ(windows.FindByID(57648)->GetText(), CString(u"&New Window"));
    EXPECT_EQ(windows.FindByID(1), nullptr);
}

} // namespace

namespace
{

TEST(ToolBarImages, CutsAStripIntoImagesOfTheSetSize)
{
    CMFCToolBarImages images;
    images.SetImageSize(CSize(64, 64));
    ASSERT_TRUE(images.Load(376));
    ASSERT_EQ(images.GetCount(), 4);
    EXPECT_EQ(images.GetImage(3).size(), QSize(64, 64));
    // Four images have indexes 0 to 3, so 4 yields a null image instead of failing.
    EXPECT_TRUE(images.GetImage(4).isNull());
    HICON icon = images.ExtractIcon(0);
    ASSERT_NE(icon, nullptr);
    // An extracted icon belongs to the caller, who has to destroy it.
    DestroyIcon(icon);
    EXPECT_EQ(images.ExtractIcon(-1), nullptr);
    // A failed load keeps the images already held.
    EXPECT_FALSE(images.Load(999999));
    EXPECT_EQ(images.GetCount(), 4);

    // A bitmap of three images side by side adds three.
    CBitmap strip;
    ASSERT_TRUE(strip.CreateBitmap(192, 64, 1, 32, nullptr));
    // The result is the index of the first image added: 192 / 64 = 3 new images after the existing
    // 4 start at index 4 and bring the count to 7.
    EXPECT_EQ(images.AddImage(strip), 4);
    EXPECT_EQ(images.GetCount(), 7);
}

TEST(RibbonGallery, ItemsFollowTheGroupsOfImages)
{
    CMFCToolBarImages palette;
    palette.SetImageSize(CSize(64, 64));
    ASSERT_TRUE(palette.Load(376));
    CMFCRibbonGallery gallery(380, u"", -1, -1, palette);
    EXPECT_EQ(gallery.GetCount(), 4);
    EXPECT_EQ(gallery.GetGroupCount(), 1);

    // Refilled: three languages under one caption, item i is language i.
    gallery.Clear();
    CMFCToolBarImages languages;
    languages.SetImageSize(CSize(64, 64));
    CBitmap three;
    ASSERT_TRUE(three.CreateBitmap(192, 64, 1, 32, nullptr));
    ASSERT_EQ(languages.AddImage(three), 0);
    gallery.AddGroup(u"Language", languages);
    EXPECT_EQ(gallery.GetCount(), 3);
    ASSERT_EQ(gallery.GetGroupCount(), 1);
    EXPECT_EQ(gallery.GetGroupName(0), CString(u"Language"));
    gallery.SelectItem(2);
    EXPECT_EQ(gallery.GetSelectedItem(), 2);
    // Three items allow indexes 0 to 2. Selecting 3 clears the selection to -1 and does not keep
    // item 2.
    gallery.SelectItem(3);
    EXPECT_EQ(gallery.GetSelectedItem(), -1);

    // No languages: one empty group.
    gallery.Clear();
    gallery.AddGroup(u"Language", CMFCToolBarImages());
    EXPECT_EQ(gallery.GetCount(), 0);
    EXPECT_EQ(gallery.GetGroupCount(), 1);
}

} // namespace

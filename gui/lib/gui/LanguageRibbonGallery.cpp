/*
 * Fills a ribbon gallery with one picture of fixed size per language, in the controller's order.
 * The constructor shows the default images when they load; SetLanguages replaces them. It collects
 * the pictures first, then makes one group from them, and sets the tips last because they address
 * items by index.
 */
#include "gui/lib/gui/LanguageRibbonGallery.h"

#include "core/lib/translate/Translate.h"
#include "core/lib/translate/TranslateController.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/GdiObject.h"

#include <QImage>
#include <QPainter>

namespace lib::gui
{

namespace
{

// The picture scaled into one image of the gallery's size, centred on a clear ground; a clear image
// for a language without one, so that item i stays language i.
QImage FittedImage(const CImage32& picture, int side)
{
    QImage fitted(side, side, QImage::Format_ARGB32);
    fitted.fill(Qt::transparent);
    if (picture.IsNull())
        return fitted;
    // QImage wraps the picture's own pixels here without copying them, so the picture must outlive
    // its use below.
    const QImage source(reinterpret_cast<const uchar*>(picture.Bits()), picture.GetWidth(),
                        picture.GetHeight(), static_cast<qsizetype>(picture.GetStride()),
                        QImage::Format_ARGB32);
    const QImage scaled = source.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&fitted);
    // With side 64, a 128 x 64 picture is scaled to 64 x 32 and drawn at (0, 16).
    painter.drawImage((side - scaled.width()) / 2, (side - scaled.height()) / 2, scaled);
    return fitted;
}

} // namespace

CLanguageRibbonGallery::CLanguageRibbonGallery()
    : CMFCRibbonGallery(kCommandId, nullptr, -1, -1)
{
    m_images.SetImageSize(CSize(kImageSize, kImageSize));
    if (m_images.Load(kDefaultImagesId))
        AddGroup(TranslateText(u"[T_LANGUAGE]"), m_images);
}

bool CLanguageRibbonGallery::SetLanguages(const lib::translate::CTranslateController& controller)
{
    // Items and images are both emptied, so a second call does not append to the first.
    Clear();
    m_images.Clear();
    const auto& languages = controller.GetLanguages();
    for (const auto& language : languages)
    {
        CBitmap bitmap;
        const CImage32 none;
        const CImage32& picture = language ? language->GetImage().GetBitmap() : none;
        (void)bitmap.Attach(platform::ui::CreateBitmapFromImage(FittedImage(picture, kImageSize)));
        (void)m_images.AddImage(bitmap);
    }
    AddGroup(TranslateText(u"[T_LANGUAGE]"), m_images);
    for (std::size_t i = 0; i < languages.size(); ++i)
    {
        // An empty entry keeps its item but gets no tip.
        if (languages[i])
            SetItemToolTip(static_cast<int>(i), languages[i]->GetName());
    }
    return true;
}

} // namespace lib::gui

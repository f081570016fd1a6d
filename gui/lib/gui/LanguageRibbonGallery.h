#pragma once

#include "platform/ui/Ribbon.h"
#include "platform/ui/ToolBarImages.h"

namespace lib::translate
{
class CTranslateController;
}

namespace lib::gui
{

// The ribbon gallery of the user-interface languages (command 380), with 64 x 64 images. Item i is
// language i of the translation controller.
class CLanguageRibbonGallery : public CMFCRibbonGallery
{
public:
    static constexpr UINT kCommandId = 380;
    static constexpr int kImageSize = 64;
    static constexpr UINT kDefaultImagesId = 376;

    CLanguageRibbonGallery();

    // Empties the gallery and adds one item per language, in the controller's order, each with the
    // language's picture fitted into the image size (an empty image when it has none) and its name as
    // the tip, under one group captioned with the translation of "[T_LANGUAGE]".
    bool SetLanguages(const lib::translate::CTranslateController& controller);

private:
    CMFCToolBarImages m_images;
};

} // namespace lib::gui

#pragma once

#include "gui/lib/gui/DialogEx.h"
#include "gui/lib/gui/ImplTranslateDialog.h"

namespace shared
{

// A translating library dialog that records its template id on creation.
class CBaseDialog : public lib::translate::CImplTranslateDialog<lib::gui::CDialogEx>
{
public:
    using lib::translate::CImplTranslateDialog<lib::gui::CDialogEx>::CImplTranslateDialog;
    using lib::translate::CImplTranslateDialog<lib::gui::CDialogEx>::Create;
};

} // namespace shared

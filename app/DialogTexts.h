#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"

#include <initializer_list>

class CWnd;

// The English text of a key that a dialog template carries ("T_NAME", without brackets), or null
// when the program has none. Keys keep their spelling: language files store them as they stand.
[[nodiscard]] const char16_t* FindDialogEnglish(const CString& key);

// Gives the caption and every label or button of the dialog whose template text holds keys its
// translation, the English text standing in for a key that the translation has none for. Runs after
// the dialog's translation pass, which knows no default for the keys of a template.
void ApplyDialogTexts(CWnd& dialog, UINT templateId);

// A text of a dialog given by its key: a control id (0 for the caption), the key and its English text.
struct SDialogText
{
    int id = 0;
    const char16_t* key = nullptr;
    const char16_t* english = nullptr;
};

// Sets each listed text to the key's translation, its English text standing in.
void ApplyDialogTexts(CWnd& dialog, std::initializer_list<SDialogText> texts);

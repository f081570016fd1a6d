#pragma once

#include "platform/base/String.h"

#include <initializer_list>

class CWnd;

// A text of a dialog given by its key: a control id (0 for the caption), the key and its English text.
struct SDialogText
{
    int id = 0;
    const char16_t* key = nullptr;
    const char16_t* english = nullptr;
};

// Sets each text to the key's translation, the English text standing in for a key that has none yet.
// Runs after the dialog's translation pass, which knows no default for the keys of a template.
void ApplyDialogTexts(CWnd& dialog, std::initializer_list<SDialogText> texts);

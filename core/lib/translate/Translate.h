#pragma once

#include "platform/base/String.h"

#include <functional>

// The text of one key in the selected language; else the English text (which is then copied
// into the selected language); else the default, which is added to the selected language so
// that the translation file fills itself. A null default counts as an empty text.
CString TranslateKey(const CString& key, const char16_t* defaultText = nullptr);

// Replaces every bracketed key ("[T_HOME]") of the text by TranslateKey, keeping the text around
// and after the keys, and turns "&amp;" into "&". A text without "[" is returned unchanged.
// The one default serves every key of the text.
CString TranslateText(const CString& text, const char16_t* defaultText = nullptr);

// Replaces every bracketed key of the text by TranslateKey with the key's own default, keeping the text
// around and after the keys, and turns "&amp;" into "&".
CString TranslateKeys(const CString& text,
                      const std::function<const char16_t*(const CString& key)>& defaultOf);

/*
 * Turns translation keys into text in the selected language of the process-wide controller. Texts
 * with bracketed keys are cut apart at the brackets, and each key goes through the single-key
 * lookup. That lookup can write to the selected language, so translating a text may also mark the
 * translation file as modified.
 */
#include "core/lib/translate/Translate.h"

#include "core/lib/translate/TranslateController.h"

CString TranslateKey(const CString& key, const char16_t* defaultText)
{
    using lib::translate::CTranslateController;
    using lib::translate::CTranslateLanguage;

    const CString fallback = defaultText ? CString(defaultText) : CString();
    CTranslateController& controller = CTranslateController::Instance();
    CTranslateLanguage* selected = controller.GetSelectedLanguage();
    if (!selected)
        return fallback;

    CString text = selected->GetText(key);
    if (!text.IsEmpty())
        return text;
    // When the selected language is itself English, the lookup above has already covered it.
    if (selected->GetCode().CompareNoCase(u"EN") != 0)
    {
        if (const CTranslateLanguage* english = controller.FindLanguage())
        {
            text = english->GetText(key);
            if (!text.IsEmpty())
            {
                selected->SetText(key, text);
                return text;
            }
        }
    }
    selected->SetText(key, fallback);
    return fallback;
}

CString TranslateText(const CString& text, const char16_t* defaultText)
{
    if (text.Find(u'[') < 0)
        return text;

    return TranslateKeys(text, [defaultText](const CString&) { return defaultText; });
}

CString TranslateKeys(const CString& text,
                      const std::function<const char16_t*(const CString& key)>& defaultOf)
{
    CString result;
    int position = 0;
    for (;;)
    {
        const int open = text.Find(u'[', position);
        if (open < 0)
            break;
        const int close = text.Find(u']', open + 1);
        // An unclosed "[" is no key: the loop ends and the rest, bracket included, is copied as it
        // stands.
        if (close < 0)
            break;
        const CString key = text.Mid(open + 1, close - open - 1);
        result += text.Mid(position, open - position);
        result += TranslateKey(key, defaultOf(key));
        // In "a[T_X]b" open is 1 and close is 5, so the key is Mid(2, 3) and the text before it
        // Mid(0, 1). The scan goes on at 6 in the source text, so brackets within a translation
        // are not expanded.
        position = close + 1;
    }
    result += text.Mid(position);
    // Runs over the joined result, so "&amp;" inside the translations is converted as well.
    result.Replace(u"&amp;", u"&");
    return result;
}

/*
 * Both directions walk the same table, so a character added to it is at once escaped and read
 * back. Escaping looks up each UTF-16 unit and copies those without a row. Unescaping works left
 * to right in one pass and does not look again at what it has produced, so "&amp;lt;" becomes
 * "&lt;" and stops there.
 */
#include "core/stdex/xml/XmlEntities.h"

#include <array>
#include <string_view>

namespace stdex::xml
{

namespace
{

struct SEntity
{
    char16_t character;
    std::u16string_view entity;
};

constexpr std::array<SEntity, 7> kEntities = {{
    {u'<', u"&lt;"},
    {u'>', u"&gt;"},
    {u'"', u"&quot;"},
    {u'\'', u"&apos;"},
    {u'&', u"&amp;"},
    {u'\n', u"&nl;"},
    {u'\r', u"&cr;"},
}};

} // namespace

CString EscapeEntities(const CString& text)
{
    std::u16string out;
    out.reserve(text.Str().size());
    for (const char16_t c : text.View())
    {
        const SEntity* found = nullptr;
        for (const SEntity& e : kEntities)
        {
            if (e.character == c)
            {
                found = &e;
                break;
            }
        }
        if (found != nullptr)
            out += found->entity;
        else
            out += c;
    }
    return CString(std::move(out));
}

CString UnescapeEntities(const CString& text)
{
    const std::u16string_view in = text.View();
    std::u16string out;
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size())
    {
        if (in[i] != u'&')
        {
            out += in[i++];
            continue;
        }
        const std::u16string_view rest = in.substr(i);
        const SEntity* found = nullptr;
        for (const SEntity& e : kEntities)
        {
            if (rest.starts_with(e.entity))
            {
                found = &e;
                break;
            }
        }
        if (found != nullptr)
        {
            out += found->character;
            i += found->entity.size();
            continue;
        }
        const std::size_t semicolon = in.find(u';', i);
        // With "&foo;bar" at i = 0 the ";" is at 4, so reading goes on at 5 with "bar"; in "a & b"
        // only the "&" goes and both blanks stay.
        i = semicolon == std::u16string_view::npos ? i + 1 : semicolon + 1;
    }
    return CString(std::move(out));
}

} // namespace stdex::xml

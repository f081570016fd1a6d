/*
 * Formats times and cuts a string in two at a separator. Both split functions return one piece and
 * leave the other in source: with "::", "a::b::c" gives "a" from the front or "c" from the back.
 */
#include "core/lib/utils/StringUtils.h"

#include <string_view>

namespace
{

CString TakeAll(CString& source)
{
    CString all = source;
    source.Empty();
    return all;
}

} // namespace

CString FormatTimestamp(const COleDateTime& time)
{
    return time.Format(u"%Y-%m-%d %H:%M:%S");
}

CString SplitAtFirst(const char16_t* separator, CString& source)
{
    const std::u16string_view sep = separator ? separator : u"";
    // An empty separator would be found at position 0, so it is ruled out first.
    const std::size_t pos = sep.empty() ? std::u16string_view::npos : source.View().find(sep);
    if (pos == std::u16string_view::npos)
        return TakeAll(source);
    // Copied before source is replaced, since the view points into it.
    CString before(source.View().substr(0, pos));
    source = CString(source.View().substr(pos + sep.size()));
    return before;
}

CString SplitAtLast(const char16_t* separator, CString& source)
{
    const std::u16string_view sep = separator ? separator : u"";
    const std::size_t pos = sep.empty() ? std::u16string_view::npos : source.View().rfind(sep);
    if (pos == std::u16string_view::npos)
        return TakeAll(source);
    CString after(source.View().substr(pos + sep.size()));
    source = CString(source.View().substr(0, pos));
    return after;
}

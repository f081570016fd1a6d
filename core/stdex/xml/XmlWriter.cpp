/*
 * Prints the node tree depth first, from the declaration through each element to its children. The
 * results of single writes are ignored: the stream adapter remembers a failure, the sibling loops
 * stop on it, and Write reports it at the end. Indent and Outdent enclose the children, so the
 * depth is the same after an element as before it. Nodes that are not elements are left out.
 */
#include "core/stdex/xml/XmlWriter.h"

#include "core/stdex/xml/XmlDocument.h"
#include "core/stdex/xml/XmlEntities.h"
#include "core/stdex/xml/XmlStream.h"

#include <ctime>

namespace stdex::xml
{

bool xmlwriter::Write(const xmlnode& document, stream::ostream& output)
{
    xmlstream out(output);
    WriteDeclaration(out);
    for (const xmlnode* node = document.GetFirstChild(); node != nullptr && !out.Failed();
         node = node->GetNextSibling())
    {
        if (node->IsElement())
            WriteElement(out, *node);
    }
    return !out.Failed();
}

// The time keeps asctime's final line feed inside the attribute value.
void xmlwriter::WriteDeclaration(xmlstream& out)
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Without a usable time the declaration goes out with no timestamp.
    if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr)
    {
        out.WriteText(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n");
        return;
    }
    char time[127] = {};
    if (asctime_r(&local, time) == nullptr)
        return;
    CString declaration;
    declaration.Format(u"<?xml version=\"1.0\" encoding=\"UTF-8\" timestamp=\"%S\"?>\r\n", time);
    out.WriteText(declaration.Left(255));
}

void xmlwriter::WriteElement(xmlstream& out, const xmlnode& element)
{
    out.WriteIndent();
    out.WriteText(u"<");
    out.WriteText(element.GetName());
    // AsElement is dereferenced at once, so callers test IsElement first.
    for (const xmlattribute* a = element.AsElement()->GetFirstAttribute(); a != nullptr; a = a->GetNext())
    {
        out.WriteText(u" ");
        out.WriteText(a->GetName());
        out.WriteText(u"=\"");
        out.WriteText(EscapeEntities(a->GetValue()));
        out.WriteText(u"\"");
    }
    const CString text = EscapeEntities(element.GetText());
    if (!element.HasChildren())
    {
        if (text.IsEmpty())
        {
            out.WriteText(u" />\r\n");
            return;
        }
        out.WriteText(u">");
        out.WriteText(text);
        out.WriteText(u"</");
        out.WriteText(element.GetName());
        out.WriteText(u">\r\n");
        return;
    }
    out.WriteText(u">");
    out.WriteText(text);
    // This line end and the indentation after it stand between the text and the first child tag;
    // the parser trims them off again as trailing blanks.
    out.WriteText(u"\r\n");
    out.Indent();
    for (const xmlnode* child = element.GetFirstChild(); child != nullptr && !out.Failed();
         child = child->GetNextSibling())
    {
        if (child->IsElement())
            WriteElement(out, *child);
    }
    // Lowered first, so the closing tag lines up with the opening one.
    out.Outdent();
    out.WriteIndent();
    out.WriteText(u"</");
    out.WriteText(element.GetName());
    out.WriteText(u">\r\n");
}

} // namespace stdex::xml

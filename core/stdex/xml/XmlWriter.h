#pragma once

namespace stdex::stream
{
class ostream;
}

namespace stdex::xml
{

class xmlnode;
class xmlstream;

// Writes a document as UTF-8 text: a declaration with the local time, then each top-level element,
// two blanks of indentation per level and CR LF line ends.
class xmlwriter
{
public:
    // False when the stream did not take every byte.
    [[nodiscard]] bool Write(const xmlnode& document, stream::ostream& output);

private:
    void WriteDeclaration(xmlstream& out);
    void WriteElement(xmlstream& out, const xmlnode& element);
};

} // namespace stdex::xml

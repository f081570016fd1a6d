/*
 * Makes a document type known to the desktop by writing two files below a data folder: a MIME
 * package that ties the extension to a type, and a desktop entry that names the program to open
 * it. RegisterDocumentType checks the id, extension, folder and program path before it writes
 * anything. Each text is then escaped by the rules of the file it goes into.
 */
#include "platform/ui/ShellRegistration.h"

#include "platform/base/SafeFileWriter.h"
#include "platform/ui/QtString.h"

#include <QDir>
#include <QString>

namespace platform::ui
{

namespace
{

// The id becomes a file name, so only ASCII letters, digits, underscore, hyphen and dot pass.
// Without slashes or a leading dot it can't name another folder or a hidden file.
bool IsSafeId(const QString& id)
{
    if (id.isEmpty() || id.startsWith(u'.'))
    {
        return false;
    }
    for (const QChar c : id)
    {
        if (!(c.isLetterOrNumber() && c.unicode() < 0x80) && c != u'_' && c != u'-' && c != u'.')
        {
            return false;
        }
    }
    return true;
}

bool IsSafeExtension(const QString& extension)
{
    // ".txt" and ".tar.gz" pass; "." and "..x" don't. Wildcards are refused too, as the extension
    // becomes part of a glob pattern.
    return extension.size() > 1 && extension.startsWith(u'.') && IsSafeId(extension.mid(1));
}

QString XmlEscaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// A value of the Exec key: the program quoted, then the string escapes of desktop entries.
bool ExecValue(const QString& program, QString& value)
{
    if (program.isEmpty() || !QDir::isAbsolutePath(program))
    {
        return false;
    }
    QString quoted = u"\""_qs;
    for (const QChar c : program)
    {
        // A line break would end the Exec line early, so a path with control characters is
        // refused.
        if (c == u'\n' || c == u'\r' || c == u'\t' || c.unicode() < 0x20)
        {
            return false;
        }
        // First pass: these four characters keep a special meaning inside double quotes and need a
        // backslash.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
        {
            quoted += u'\\';
        }
        quoted += c;
    }
    quoted += u'"';
    value.clear();
    // Second pass, over the quoted text: backslashes are doubled for the entry's string format,
    // and a percent sign is doubled because a single one starts a field code. So a$b becomes a\$b,
    // then a\\$b.
    for (const QChar c : quoted)
    {
        if (c == u'\\')
        {
            value += u"\\\\"_qs;
        }
        else if (c == u'%')
        {
            value += u"%%"_qs;
        }
        else
        {
            value += c;
        }
    }
    // The field code stands outside the quotes; the desktop puts the opened file in its place.
    value += u" %f"_qs;
    return true;
}

bool WriteText(const QString& path, const QString& text)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
    {
        return false;
    }
    CSafeFileWriter writer;
    const QByteArray bytes = text.toUtf8();
    // Commit is reached only when opening and writing have both succeeded.
    return writer.Open(CStringFromQString(path)) &&
           writer.Write(bytes.constData(), static_cast<std::size_t>(bytes.size())) && writer.Commit();
}

} // namespace

CString MimeTypeOf(const CString& fileTypeId)
{
    QString name;
    for (const QChar c : QStringFromCString(fileTypeId).toLower())
    {
        // "My Doc" gives "application/x-my-doc": letters are lowered first, and each character
        // outside the allowed set becomes a hyphen.
        name += (c.isLetterOrNumber() && c.unicode() < 0x80) || c == u'.' || c == u'-' ? c : QChar(u'-');
    }
    return CStringFromQString(u"application/x-"_qs + name);
}

bool RegisterDocumentType(const CDocumentType& type, const CString& dataFolder)
{
    const QString id = QStringFromCString(type.fileTypeId);
    const QString extension = QStringFromCString(type.extension);
    QString exec;
    if (!IsSafeId(id) || !IsSafeExtension(extension) || dataFolder.IsEmpty() ||
        !ExecValue(QStringFromCString(type.programPath), exec))
    {
        return false;
    }
    const QString mime = QStringFromCString(MimeTypeOf(type.fileTypeId));
    QString name = QStringFromCString(type.fileTypeName);
    // The name stands on a line of its own in the desktop entry, where a line break would start
    // another key.
    name.replace(u'\n', u' ').replace(u'\r', u' ');
    const QString data = QStringFromCString(dataFolder);

    const QString package = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            u"<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                            u"  <mime-type type=\""_qs +
                            mime + u"\">\n    <comment>"_qs + XmlEscaped(name) +
                            u"</comment>\n    <glob pattern=\"*"_qs + XmlEscaped(extension) +
                            u"\"/>\n  </mime-type>\n</mime-info>\n"_qs;
    const QString entry = u"[Desktop Entry]\nType=Application\nName="_qs + name + u"\nExec="_qs + exec +
                          u"\nMimeType="_qs + mime + u";\nNoDisplay=true\nTerminal=false\n"_qs;
    // The entry is written only after the package; if the entry fails, the package stays on disk
    // and the result is false.
    return WriteText(data + u"/mime/packages/"_qs + id + u".xml"_qs, package) &&
           WriteText(data + u"/applications/"_qs + id + u".desktop"_qs, entry);
}

} // namespace platform::ui

/*
 * Loads bitmaps, icons and strings by number from the files compiled into the program. Images are
 * read at each call and handed out as new handles, while the string table is parsed once, at the
 * first lookup, and kept from then on. A missing image gives null, a missing string an empty text.
 */
#include "platform/ui/Resources.h"

#include <QFile>
#include <QHash>
#include <QImage>

#include <mutex>

namespace
{

QImage LoadImageResource(const char* folder, UINT id)
{
    QImage image(QString(":/res/%1/%2.png").arg(folder).arg(id));
    if (image.isNull())
        return {};
    return image.convertToFormat(QImage::Format_ARGB32);
}

QString Unescape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
    {
        const QChar c = text[i];
        if (c != '\\' || i + 1 == text.size())
        {
            out += c;
            continue;
        }
        // Taking the escaped character here as well keeps it from being read again: two
        // backslashes and an n give a backslash and an n, not a line break.
        const QChar next = text[++i];
        if (next == 'n')
            out += '\n';
        else if (next == 't')
            out += '\t';
        else
            out += next;
    }
    return out;
}

QHash<UINT, QString> ReadStringTable()
{
    QHash<UINT, QString> table;
    QFile file(":/res/strings/strings.txt");
    if (!file.open(QIODevice::ReadOnly))
        return table;
    const QString content = QString::fromUtf8(file.readAll());
    for (const QString& rawLine : content.split('\n'))
    {
        const QString line = rawLine.endsWith('\r') ? rawLine.chopped(1) : rawLine;
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const qsizetype space = line.indexOf(' ');
        bool ok = false;
        // The id runs to the first space: "57 Open file" gives 57 and "Open file". A line without
        // a space stores an empty text, one whose id is no number is skipped, and a repeated id
        // replaces the earlier text.
        const UINT id = line.left(space < 0 ? line.size() : space).toUInt(&ok);
        if (ok)
            table.insert(id, space < 0 ? QString() : Unescape(line.mid(space + 1)));
    }
    return table;
}

const QHash<UINT, QString>& StringTable()
{
    static QHash<UINT, QString> table;
    static std::once_flag once;
    // Threads may ask at the same time: call_once lets one fill the table while the others wait,
    // and nothing changes it afterwards.
    std::call_once(once, [] { table = ReadStringTable(); });
    return table;
}

} // namespace

HBITMAP LoadBitmapResource(UINT id)
{
    const QImage image = LoadImageResource("bitmaps", id);
    return image.isNull() ? nullptr : platform::ui::CreateBitmapFromImage(image);
}

HICON LoadIconResource(UINT id)
{
    const QImage image = LoadImageResource("icons", id);
    return image.isNull() ? nullptr : CreateIconFromImage(image);
}

bool AfxLoadString(UINT id, CString& text)
{
    const auto& table = StringTable();
    const auto found = table.constFind(id);
    if (found == table.constEnd())
    {
        text.Empty();
        return false;
    }
    text = CString(std::u16string(reinterpret_cast<const char16_t*>(found->utf16()),
                                  static_cast<std::size_t>(found->size())));
    return true;
}

CString LoadStringResource(UINT id)
{
    CString text;
    // The result is dropped, so callers cannot tell a missing string from an empty one.
    AfxLoadString(id, text);
    return text;
}

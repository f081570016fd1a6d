/*
 * Turns the text of a dialog template into a CDialogTemplate, keeps the results by resource id,
 * and works out the font and pixel sizes that go with them. ParseDialogTemplate splits the text
 * into lines and passes each statement to ParseLine, which reads it through a CLineReader; the
 * first bad line ends the parse. FindDialogTemplate consults a process-wide table under its mutex
 * and, on a miss, loads, parses and stores the embedded file. For layout, DialogFont feeds
 * DialogBaseUnits, whose result feeds DialogUnitsToPixels.
 */
#include "platform/ui/DialogTemplate.h"

#include "platform/ui/GdiObject.h"
#include "platform/ui/QtString.h"
#include "platform/ui/WindowStyles.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace platform::ui
{

namespace
{

struct CName
{
    const char16_t* name;
    // Ids share this unsigned field with styles, so a negative id is stored as its 32-bit pattern
    // and cast back to int by the reader of a CONTROL.
    DWORD value;
};

// The names a template may use. Several styles of different controls share values, as on Windows.
constexpr CName kNames[] = {
    {u"WS_OVERLAPPED", WS_OVERLAPPED},
    {u"WS_TABSTOP", WS_TABSTOP},
    {u"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX},
    {u"WS_GROUP", WS_GROUP},
    {u"WS_MINIMIZEBOX", WS_MINIMIZEBOX},
    {u"WS_THICKFRAME", WS_THICKFRAME},
    {u"WS_SYSMENU", WS_SYSMENU},
    {u"WS_HSCROLL", WS_HSCROLL},
    {u"WS_VSCROLL", WS_VSCROLL},
    {u"WS_DLGFRAME", WS_DLGFRAME},
    {u"WS_BORDER", WS_BORDER},
    {u"WS_CAPTION", WS_CAPTION},
    {u"WS_CLIPCHILDREN", WS_CLIPCHILDREN},
    {u"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS},
    {u"WS_DISABLED", WS_DISABLED},
    {u"WS_VISIBLE", WS_VISIBLE},
    {u"WS_CHILD", WS_CHILD},
    {u"WS_POPUP", WS_POPUP},
    {u"WS_OVERLAPPEDWINDOW", WS_OVERLAPPEDWINDOW},
    {u"WS_EX_DLGMODALFRAME", WS_EX_DLGMODALFRAME},
    {u"WS_EX_TOPMOST", WS_EX_TOPMOST},
    {u"WS_EX_ACCEPTFILES", WS_EX_ACCEPTFILES},
    {u"WS_EX_TRANSPARENT", WS_EX_TRANSPARENT},
    {u"WS_EX_TOOLWINDOW", WS_EX_TOOLWINDOW},
    {u"WS_EX_WINDOWEDGE", WS_EX_WINDOWEDGE},
    {u"WS_EX_CLIENTEDGE", WS_EX_CLIENTEDGE},
    {u"WS_EX_STATICEDGE", WS_EX_STATICEDGE},
    {u"WS_EX_CONTROLPARENT", WS_EX_CONTROLPARENT},
    {u"DS_SETFONT", DS_SETFONT},
    {u"DS_MODALFRAME", DS_MODALFRAME},
    {u"DS_CONTROL", DS_CONTROL},
    {u"DS_CENTER", DS_CENTER},
    {u"DS_SHELLFONT", DS_SHELLFONT},
    {u"DS_FIXEDSYS", 0x0008},
    {u"SS_LEFT", SS_LEFT},
    {u"SS_CENTER", SS_CENTER},
    {u"SS_RIGHT", SS_RIGHT},
    {u"SS_ICON", SS_ICON},
    {u"SS_BLACKRECT", SS_BLACKRECT},
    {u"SS_BLACKFRAME", SS_BLACKFRAME},
    {u"SS_ETCHEDHORZ", SS_ETCHEDHORZ},
    {u"SS_OWNERDRAW", SS_OWNERDRAW},
    {u"SS_BITMAP", SS_BITMAP},
    {u"SS_ETCHEDFRAME", SS_ETCHEDFRAME},
    {u"SS_NOTIFY", SS_NOTIFY},
    {u"SS_CENTERIMAGE", SS_CENTERIMAGE},
    {u"SS_SUNKEN", SS_SUNKEN},
    {u"SS_NOPREFIX", SS_NOPREFIX},
    {u"BS_PUSHBUTTON", BS_PUSHBUTTON},
    {u"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON},
    {u"BS_CHECKBOX", BS_CHECKBOX},
    {u"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX},
    {u"BS_RADIOBUTTON", BS_RADIOBUTTON},
    {u"BS_3STATE", BS_3STATE},
    {u"BS_AUTO3STATE", BS_AUTO3STATE},
    {u"BS_GROUPBOX", BS_GROUPBOX},
    {u"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON},
    {u"BS_OWNERDRAW", BS_OWNERDRAW},
    {u"BS_LEFTTEXT", BS_LEFTTEXT},
    {u"BS_BITMAP", BS_BITMAP},
    {u"BS_LEFT", BS_LEFT},
    {u"BS_RIGHT", BS_RIGHT},
    {u"BS_CENTER", BS_CENTER},
    {u"BS_PUSHLIKE", BS_PUSHLIKE},
    {u"BS_MULTILINE", BS_MULTILINE},
    {u"BS_NOTIFY", BS_NOTIFY},
    {u"BS_FLAT", BS_FLAT},
    {u"ES_LEFT", ES_LEFT},
    {u"ES_CENTER", ES_CENTER},
    {u"ES_RIGHT", ES_RIGHT},
    {u"ES_MULTILINE", ES_MULTILINE},
    {u"ES_UPPERCASE", ES_UPPERCASE},
    {u"ES_LOWERCASE", ES_LOWERCASE},
    {u"ES_PASSWORD", ES_PASSWORD},
    {u"ES_AUTOVSCROLL", ES_AUTOVSCROLL},
    {u"ES_AUTOHSCROLL", ES_AUTOHSCROLL},
    {u"ES_NOHIDESEL", ES_NOHIDESEL},
    {u"ES_READONLY", ES_READONLY},
    {u"ES_WANTRETURN", ES_WANTRETURN},
    {u"ES_NUMBER", ES_NUMBER},
    {u"CBS_SIMPLE", CBS_SIMPLE},
    {u"CBS_DROPDOWN", CBS_DROPDOWN},
    {u"CBS_DROPDOWNLIST", CBS_DROPDOWNLIST},
    {u"CBS_AUTOHSCROLL", CBS_AUTOHSCROLL},
    {u"CBS_SORT", CBS_SORT},
    {u"CBS_HASSTRINGS", CBS_HASSTRINGS},
    {u"LBS_NOTIFY", LBS_NOTIFY},
    {u"LBS_SORT", LBS_SORT},
    {u"LBS_MULTIPLESEL", LBS_MULTIPLESEL},
    {u"LBS_HASSTRINGS", LBS_HASSTRINGS},
    {u"LBS_NOINTEGRALHEIGHT", LBS_NOINTEGRALHEIGHT},
    {u"LBS_EXTENDEDSEL", LBS_EXTENDEDSEL},
    {u"LBS_STANDARD", LBS_STANDARD},
    {u"SBS_HORZ", SBS_HORZ},
    {u"SBS_VERT", SBS_VERT},
    {u"SBS_TOPALIGN", SBS_TOPALIGN},
    {u"SBS_LEFTALIGN", SBS_LEFTALIGN},
    {u"SBS_BOTTOMALIGN", SBS_BOTTOMALIGN},
    {u"SBS_RIGHTALIGN", SBS_RIGHTALIGN},
    {u"TVS_HASBUTTONS", TVS_HASBUTTONS},
    {u"TVS_HASLINES", TVS_HASLINES},
    {u"TVS_LINESATROOT", TVS_LINESATROOT},
    {u"TVS_EDITLABELS", TVS_EDITLABELS},
    {u"TVS_DISABLEDRAGDROP", TVS_DISABLEDRAGDROP},
    {u"TVS_SHOWSELALWAYS", TVS_SHOWSELALWAYS},
    {u"TVS_CHECKBOXES", TVS_CHECKBOXES},
    {u"TVS_TRACKSELECT", TVS_TRACKSELECT},
    {u"TVS_SINGLEEXPAND", TVS_SINGLEEXPAND},
    {u"TVS_FULLROWSELECT", TVS_FULLROWSELECT},
    {u"TVS_NOSCROLL", TVS_NOSCROLL},
    {u"TVS_NOHSCROLL", TVS_NOHSCROLL},
    {u"LVS_ICON", LVS_ICON},
    {u"LVS_REPORT", LVS_REPORT},
    {u"LVS_SMALLICON", LVS_SMALLICON},
    {u"LVS_LIST", LVS_LIST},
    {u"LVS_SINGLESEL", LVS_SINGLESEL},
    {u"LVS_SHOWSELALWAYS", LVS_SHOWSELALWAYS},
    {u"LVS_SORTASCENDING", LVS_SORTASCENDING},
    {u"LVS_SORTDESCENDING", LVS_SORTDESCENDING},
    {u"LVS_EDITLABELS", LVS_EDITLABELS},
    {u"LVS_NOCOLUMNHEADER", LVS_NOCOLUMNHEADER},
    {u"LVS_NOSORTHEADER", LVS_NOSORTHEADER},
    {u"UDS_WRAP", UDS_WRAP},
    {u"UDS_SETBUDDYINT", UDS_SETBUDDYINT},
    {u"UDS_ALIGNRIGHT", UDS_ALIGNRIGHT},
    {u"UDS_ALIGNLEFT", UDS_ALIGNLEFT},
    {u"UDS_AUTOBUDDY", UDS_AUTOBUDDY},
    {u"UDS_ARROWKEYS", UDS_ARROWKEYS},
    {u"UDS_HORZ", UDS_HORZ},
    {u"UDS_NOTHOUSANDS", UDS_NOTHOUSANDS},
    {u"DTS_SHORTDATEFORMAT", DTS_SHORTDATEFORMAT},
    {u"DTS_UPDOWN", DTS_UPDOWN},
    {u"DTS_SHOWNONE", DTS_SHOWNONE},
    {u"DTS_LONGDATEFORMAT", DTS_LONGDATEFORMAT},
    {u"DTS_TIMEFORMAT", DTS_TIMEFORMAT},
    {u"DTS_RIGHTALIGN", DTS_RIGHTALIGN},
    {u"MCS_DAYSTATE", MCS_DAYSTATE},
    {u"MCS_MULTISELECT", MCS_MULTISELECT},
    {u"MCS_WEEKNUMBERS", MCS_WEEKNUMBERS},
    {u"MCS_NOTODAYCIRCLE", MCS_NOTODAYCIRCLE},
    {u"MCS_NOTODAY", MCS_NOTODAY},
    {u"PBS_SMOOTH", PBS_SMOOTH},
    {u"PBS_VERTICAL", PBS_VERTICAL},
    {u"PBS_MARQUEE", PBS_MARQUEE},
    {u"TCS_BOTTOM", TCS_BOTTOM},
    {u"TCS_MULTILINE", TCS_MULTILINE},
    {u"IDOK", static_cast<DWORD>(IDOK)},
    {u"IDCANCEL", static_cast<DWORD>(IDCANCEL)},
    {u"IDABORT", static_cast<DWORD>(IDABORT)},
    {u"IDRETRY", static_cast<DWORD>(IDRETRY)},
    {u"IDIGNORE", static_cast<DWORD>(IDIGNORE)},
    {u"IDYES", static_cast<DWORD>(IDYES)},
    {u"IDNO", static_cast<DWORD>(IDNO)},
    {u"IDCLOSE", static_cast<DWORD>(IDCLOSE)},
    {u"IDHELP", static_cast<DWORD>(IDHELP)},
    {u"IDC_STATIC", static_cast<DWORD>(IDC_STATIC)},
};

// The carriage return counts as a space because the text is split at the line feed alone, so a
// line with a CR LF ending still carries its CR.
bool IsSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r';
}

// One statement's arguments: quoted texts and expressions, separated by commas.
class CLineReader
{
public:
    explicit CLineReader(std::u16string_view line)
        : m_line(line)
    {
    }

    void SkipSpace()
    {
        while (m_pos < m_line.size() && IsSpace(m_line[m_pos]))
        {
            ++m_pos;
        }
    }
    // Moves past trailing spaces before testing, so a line with only blanks left counts as
    // finished.
    bool AtEnd()
    {
        SkipSpace();
        return m_pos >= m_line.size();
    }
    // Stops in front of a space, comma, bar or quote without consuming it, so the caller can still
    // test for that separator. The result is empty when a separator or the end comes first; Flags
    // and Int both treat that as a failure.
    std::u16string_view Word()
    {
        SkipSpace();
        const std::size_t start = m_pos;
        while (m_pos < m_line.size() && !IsSpace(m_line[m_pos]) && m_line[m_pos] != u',' &&
               m_line[m_pos] != u'|' && m_line[m_pos] != u'"')
        {
            ++m_pos;
        }
        return m_line.substr(start, m_pos - start);
    }
    // A comma between arguments; false at the end of the line.
    bool Comma()
    {
        SkipSpace();
        if (m_pos < m_line.size() && m_line[m_pos] == u',')
        {
            ++m_pos;
            return true;
        }
        return false;
    }
    // Reads a quoted text and leaves out unchanged unless the closing quote is found on the same
    // line. The separators that end a Word are ordinary characters in here, so "A, B | C" is one
    // text.
    bool Text(CString& out)
    {
        SkipSpace();
        if (m_pos >= m_line.size() || m_line[m_pos] != u'"')
        {
            return false;
        }
        ++m_pos;
        std::u16string text;
        while (m_pos < m_line.size())
        {
            const char16_t c = m_line[m_pos++];
            if (c != u'"')
            {
                text.push_back(c);
                continue;
            }
            // Two quotes in a row stand for one and the text goes on; a single quote ends it. The
            // input "Say ""hi""" therefore yields Say "hi".
            if (m_pos < m_line.size() && m_line[m_pos] == u'"')
            {
                text.push_back(u'"');
                ++m_pos;
                continue;
            }
            out = CString(text);
            return true;
        }
        return false;
    }
    // Names and numbers joined by '|'; "NOT name" clears the bits of name.
    bool Flags(DWORD& value)
    {
        // Set and cleared bits are gathered apart and applied together at the end, so value stays
        // as it was when a later word is unknown.
        DWORD set = 0;
        DWORD cleared = 0;
        for (;;)
        {
            std::u16string_view word = Word();
            bool negate = false;
            // NOT applies to the one word after it and, unlike the statement keywords, is
            // recognised in capitals only.
            if (word == u"NOT")
            {
                negate = true;
                word = Word();
            }
            DWORD bits = 0;
            if (word.empty() || !Number(word, bits))
            {
                return false;
            }
            (negate ? cleared : set) |= bits;
            // Word stops before a space, so blanks must be skipped here for "A | B" to be seen as
            // one list. Anything other than a bar ends the list and is left for the caller's comma
            // or end-of-line check.
            SkipSpace();
            if (m_pos < m_line.size() && m_line[m_pos] == u'|')
            {
                ++m_pos;
                continue;
            }
            break;
        }
        // The bits are added to what value already held, and clearing comes last, so NOT wins
        // wherever it stands in the list. A control starts with WS_CHILD | WS_VISIBLE; "NOT
        // WS_VISIBLE | WS_TABSTOP" turns that into WS_CHILD | WS_TABSTOP.
        value = (value | set) & ~cleared;
        return true;
    }
    bool Int(int& value)
    {
        DWORD bits = 0;
        std::u16string_view word = Word();
        bool negative = false;
        // The sign has to touch its number: "-5" is read as -5, while "- 5" gives a lone minus,
        // which leaves an empty word and fails.
        if (!word.empty() && word.front() == u'-')
        {
            negative = true;
            word.remove_prefix(1);
        }
        if (word.empty() || !Number(word, bits))
        {
            return false;
        }
        value = negative ? -static_cast<int>(bits) : static_cast<int>(bits);
        return true;
    }

    // Converts a whole word, which is a decimal number, a 0x number or a name from kNames; value
    // is written only on success. A first character that is a digit commits to the number form, so
    // "12px" fails and is not looked up as a name. Static, so that FindDialogTemplate can use it
    // without a line to read.
    static bool Number(std::u16string_view word, DWORD& value)
    {
        if (word.empty())
        {
            return false;
        }
        if (word.front() >= u'0' && word.front() <= u'9')
        {
            int base = 10;
            std::size_t i = 0;
            // The length test demands a digit after the prefix; a bare "0x" stays in base 10 and
            // fails at the x.
            if (word.size() > 2 && word[0] == u'0' && (word[1] == u'x' || word[1] == u'X'))
            {
                base = 16;
                i = 2;
            }
            std::uint64_t v = 0;
            for (; i < word.size(); ++i)
            {
                const char16_t c = word[i];
                int digit = -1;
                if (c >= u'0' && c <= u'9')
                {
                    digit = c - u'0';
                }
                else if (base == 16 && c >= u'a' && c <= u'f')
                {
                    digit = c - u'a' + 10;
                }
                else if (base == 16 && c >= u'A' && c <= u'F')
                {
                    digit = c - u'A' + 10;
                }
                if (digit < 0 || digit >= base)
                {
                    return false;
                }
                v = v * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
                // Checking after every digit keeps v within 32 bits before the next
                // multiplication, so the 64-bit arithmetic cannot wrap however long the word is.
                if (v > 0xFFFFFFFFu)
                {
                    return false;
                }
            }
            value = static_cast<DWORD>(v);
            return true;
        }
        return LookUpTemplateName(word, value);
    }

private:
    // A view, not a copy: the text must outlive the reader and the words it returns.
    std::u16string_view m_line;
    // Moves forward only and never passes the end of m_line; each step is taken after a bounds
    // check.
    std::size_t m_pos = 0;
};

// Ignores the case of ASCII letters in word only, so keyword must be passed in capitals: "Style"
// matches u"STYLE".
bool Keyword(std::u16string_view word, const char16_t* keyword)
{
    std::u16string_view k(keyword);
    if (word.size() != k.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < k.size(); ++i)
    {
        char16_t c = word[i];
        if (c >= u'a' && c <= u'z')
        {
            c = static_cast<char16_t>(c - 32);
        }
        if (c != k[i])
        {
            return false;
        }
    }
    return true;
}

// Reads x, y, width and height and stores them as edges: 10, 20, 50, 14 becomes left 10, top 20,
// right 60, bottom 34. rect is left alone on failure.
bool ReadRect(CLineReader& reader, CRect& rect)
{
    int v[4] = {};
    for (int i = 0; i < 4; ++i)
    {
        // The 16-bit limits keep the sums for the right and bottom edges far from int overflow.
        if ((i > 0 && !reader.Comma()) || !reader.Int(v[i]) || v[i] < -32768 || v[i] > 32767)
        {
            return false;
        }
    }
    if (v[2] < 0 || v[3] < 0)
    {
        return false;
    }
    rect = CRect(v[0], v[1], v[0] + v[2], v[1] + v[3]);
    return true;
}

// Handles one statement and, on failure, puts the reason in why. Some fields of out may already be
// changed by then, so the caller has to discard out when this returns false. A repeated DIALOG,
// CAPTION or FONT replaces the earlier one, whereas a repeated STYLE or EXSTYLE adds to it.
bool ParseLine(std::u16string_view line, CDialogTemplate& out, bool& sawDialog, CString& why)
{
    CLineReader reader(line);
    if (reader.AtEnd())
    {
        return true;
    }
    const std::u16string_view keyword = reader.Word();
    if (Keyword(keyword, u"DIALOG"))
    {
        sawDialog = true;
        if (!ReadRect(reader, out.rect))
        {
            why = u"DIALOG needs x, y, width, height";
            return false;
        }
    }
    else if (Keyword(keyword, u"STYLE"))
    {
        if (!reader.Flags(out.style))
        {
            why = u"unknown style";
            return false;
        }
    }
    else if (Keyword(keyword, u"EXSTYLE"))
    {
        if (!reader.Flags(out.exStyle))
        {
            why = u"unknown extended style";
            return false;
        }
    }
    else if (Keyword(keyword, u"CAPTION"))
    {
        if (!reader.Text(out.caption))
        {
            why = u"CAPTION needs a quoted text";
            return false;
        }
    }
    else if (Keyword(keyword, u"FONT"))
    {
        if (!reader.Int(out.fontPoints) || out.fontPoints <= 0 || out.fontPoints > 72 || !reader.Comma() ||
            !reader.Text(out.fontFace))
        {
            why = u"FONT needs points and a quoted face name";
            return false;
        }
    }
    else if (Keyword(keyword, u"CONTROL"))
    {
        if (out.items.size() >= kMaxTemplateItems)
        {
            why = u"too many controls";
            return false;
        }
        CDialogItemTemplate item;
        // Set before the style is read because Flags merges into the existing value; a template
        // can still remove either bit with NOT.
        item.style = WS_CHILD | WS_VISIBLE;
        // Flags adds to what is there, so this must start at zero for the id to come out as
        // written.
        DWORD id = 0;
        if (!reader.Text(item.text) || !reader.Comma() || !reader.Flags(id) || !reader.Comma() ||
            !reader.Text(item.className) || !reader.Comma() || !reader.Flags(item.style) || !reader.Comma() ||
            !ReadRect(reader, item.rect))
        {
            why = u"CONTROL needs \"text\", id, \"class\", style, x, y, width, height";
            return false;
        }
        item.id = static_cast<int>(id);
        // The extended style is optional, but a comma promises one: a trailing comma with nothing
        // behind it is an error.
        if (reader.Comma() && !reader.Flags(item.exStyle))
        {
            why = u"unknown extended style";
            return false;
        }
        out.items.push_back(std::move(item));
    }
    else
    {
        why = u"unknown statement";
        return false;
    }
    // Catches leftovers after a complete statement, such as two styles without a bar between them.
    // It also means a '#' comment cannot follow a statement on the same line.
    if (!reader.AtEnd())
    {
        why = u"unexpected text at the end of the line";
        return false;
    }
    return true;
}

// Guards the map and owns the templates in it. Lookups hand out bare pointers to these objects, so
// an entry is never erased, only replaced.
struct CTemplateTable
{
    std::mutex mutex;
    std::map<UINT, std::unique_ptr<CDialogTemplate>> templates;
};

// A local static is built on first use, and that construction is thread-safe, so templates can be
// registered even while other globals are still being initialised.
CTemplateTable& Templates()
{
    static CTemplateTable table;
    return table;
}

} // namespace

// Compares exactly, including case, and leaves value untouched when nothing matches.
bool LookUpTemplateName(std::u16string_view name, DWORD& value)
{
    for (const CName& entry : kNames)
    {
        if (name == entry.name)
        {
            value = entry.value;
            return true;
        }
    }
    return false;
}

std::optional<CDialogTemplate> ParseDialogTemplate(std::u16string_view text, CString* error)
{
    CDialogTemplate out;
    if (text.size() > kMaxTemplateText)
    {
        if (error != nullptr)
        {
            *error = u"template too long";
        }
        return std::nullopt;
    }
    bool sawDialog = false;
    int lineNumber = 0;
    std::size_t start = 0;
    // The test is <= so that empty text, or the empty piece after a final newline, gets one
    // harmless pass; start then becomes size + 1 and the loop ends.
    while (start <= text.size())
    {
        std::size_t end = text.find(u'\n', start);
        if (end == std::u16string_view::npos)
        {
            end = text.size();
        }
        std::u16string_view line = text.substr(start, end - start);
        // Blank and comment lines are counted too, so the number in an error message matches the
        // line in the file, starting from 1.
        ++lineNumber;
        const std::size_t first = line.find_first_not_of(u" \t\r");
        if (first != std::u16string_view::npos && line[first] != u'#')
        {
            CString why;
            if (!ParseLine(line, out, sawDialog, why))
            {
                if (error != nullptr)
                {
                    error->Format(u"line %d: %s", lineNumber, why);
                }
                return std::nullopt;
            }
        }
        start = end + 1;
    }
    // DIALOG may stand anywhere among the statements, so its absence can only be known after the
    // last line.
    if (!sawDialog)
    {
        if (error != nullptr)
        {
            *error = u"no DIALOG statement";
        }
        return std::nullopt;
    }
    return out;
}

// Replacing an id destroys its former template, so pointers that FindDialogTemplate returned for
// that id earlier must no longer be used.
void RegisterDialogTemplate(UINT id, CDialogTemplate dialogTemplate)
{
    CTemplateTable& table = Templates();
    const std::lock_guard lock(table.mutex);
    table.templates[id] = std::make_unique<CDialogTemplate>(std::move(dialogTemplate));
}

const CDialogTemplate* FindDialogTemplate(UINT id)
{
    CTemplateTable& table = Templates();
    // Held through loading and parsing as well, so two threads asking for the same id cannot both
    // store a template and free the one the other was given. The mutex is not recursive: nothing
    // called below may register or find a template.
    const std::lock_guard lock(table.mutex);
    auto it = table.templates.find(id);
    if (it != table.templates.end())
    {
        return it->second.get();
    }
    QFile file(QStringLiteral(":/res/dialogs/%1.dlg").arg(id));
    if (!file.open(QIODevice::ReadOnly) || file.size() > static_cast<qint64>(kMaxTemplateText))
    {
        return nullptr;
    }
    // Has to be a named variable, because the parser works on a view into its buffer. The parsed
    // template keeps its own strings, so text may go away afterwards.
    const QString text = QString::fromUtf8(file.readAll());
    std::optional<CDialogTemplate> parsed = ParseDialogTemplate(std::u16string_view(
        reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
    if (!parsed)
    {
        return nullptr;
    }
    // The slot is created only after a successful parse. A failed load thus leaves no null entry
    // behind, and the next call tries the file again.
    auto& slot = table.templates[id];
    slot = std::make_unique<CDialogTemplate>(std::move(*parsed));
    return slot.get();
}

const CDialogTemplate* FindDialogTemplate(LPCTSTR name)
{
    if (name == nullptr)
    {
        return nullptr;
    }
    DWORD id = 0;
    // Number also accepts the names in kNames, so "IDOK" is looked up as the id with that value;
    // other words give null.
    if (!CLineReader::Number(std::u16string_view(name), id))
    {
        return nullptr;
    }
    return FindDialogTemplate(static_cast<UINT>(id));
}

// The size is set in pixels, so it does not vary with the real screen's resolution. Adding 36,
// half the divisor, rounds to the nearest pixel: 8 points give (768 + 36) / 72 = 11, and 9 points
// give 900 / 72 = 12.
QFont DialogFont(const CDialogTemplate& dialogTemplate)
{
    QFont font(ResolveFaceName(dialogTemplate.fontFace.GetString()));
    // Points at the screen's 96 dots per inch, rounded as the dialog manager does.
    font.setPixelSize((dialogTemplate.fontPoints * 96 + 36) / 72);
    return font;
}

CSize DialogBaseUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    const int width =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Averages the width of the 52 letters in two steps: dividing by 26 gives twice the average,
    // then adding 1 and halving rounds it. A width of 312 pixels gives 12, then 13 / 2 = 6.
    return CSize((width / 26 + 1) / 2, metrics.height());
}

CRect DialogUnitsToPixels(const CRect& units, const CSize& baseUnits)
{
    const auto scale = [](int v, int base, int div)
    {
        const long long n = static_cast<long long>(v) * base;
        // Integer division cuts towards zero, so negatives are negated first and round the same
        // way as positives: with base 6 and divisor 4, 3 units make 18, then 20 / 4 = 5, and -3
        // units make -5.
        return static_cast<int>(n >= 0 ? (n + div / 2) / div : -((-n + div / 2) / div));
    };
    // Edges are scaled, not sizes, so controls that share an edge in dialog units still meet in
    // pixels. A width can therefore differ by a pixel with position: at base 6, units 0 to 1
    // become 0 to 2, but 1 to 2 become 2 to 3.
    return CRect(scale(units.left, baseUnits.cx, 4), scale(units.top, baseUnits.cy, 8),
                 scale(units.right, baseUnits.cx, 4), scale(units.bottom, baseUnits.cy, 8));
}

} // namespace platform::ui

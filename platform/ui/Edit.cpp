/*
 * Puts the Windows edit control on top of Qt: a QLineEdit for a single line, a QPlainTextEdit for
 * ES_MULTILINE. EditWindowClass bundles the functions that create the widget, handle its messages
 * and follow its style changes. The limit, selection and read-only setters of CEdit send EM_
 * messages that end in EditProc, while the getters and ReplaceSel cast m_hWnd to the concrete
 * widget and ask it directly.
 */
#include "platform/ui/Edit.h"

#include "platform/ui/QtString.h"
#include "platform/ui/WindowClass.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTextBlock>

IMPLEMENT_DYNAMIC(CEdit, CWnd)

namespace
{

// Windows' default limit of an edit field.
constexpr int kDefaultLimit = 30000;

// Serves both creation and later style changes, so each property is set either way and a bit that
// was cleared is undone too. ES_CENTER wins when ES_RIGHT is also set.
void ApplyLineStyle(QLineEdit* edit, DWORD style)
{
    edit->setReadOnly((style & ES_READONLY) != 0);
    edit->setEchoMode((style & ES_PASSWORD) != 0 ? QLineEdit::Password : QLineEdit::Normal);
    Qt::Alignment align = Qt::AlignLeft;
    if ((style & ES_CENTER) != 0)
    {
        align = Qt::AlignHCenter;
    }
    else if ((style & ES_RIGHT) != 0)
    {
        align = Qt::AlignRight;
    }
    edit->setAlignment(align | Qt::AlignVCenter);
    if ((style & ES_NUMBER) != 0)
    {
        // The star also accepts an empty text, so the field can be cleared. The validator is a
        // child of the edit and is freed with it.
        static const QRegularExpression digits(QStringLiteral("[0-9]*"));
        edit->setValidator(new QRegularExpressionValidator(digits, edit));
    }
    else
    {
        edit->setValidator(nullptr);
    }
}

QWidget* CreateEditWidget(const CREATESTRUCT& cs, QWidget* parent)
{
    const auto style = static_cast<DWORD>(cs.style);
    if ((style & ES_MULTILINE) != 0)
    {
        auto* edit = new QPlainTextEdit(parent);
        edit->setReadOnly((style & ES_READONLY) != 0);
        // Tab moves to the next control instead of inserting a tab character.
        edit->setTabChangesFocus(true);
        edit->setLineWrapMode((style & (WS_HSCROLL | ES_AUTOHSCROLL)) != 0 ? QPlainTextEdit::NoWrap
                                                                           : QPlainTextEdit::WidgetWidth);
        QObject::connect(edit, &QPlainTextEdit::textChanged, edit,
                         [edit]
                         {
                             if (!edit->signalsBlocked())
                             {
                                 platform::ui::NotifyParentCommand(edit, EN_CHANGE);
                             }
                         });
        return edit;
    }
    auto* edit = new QLineEdit(parent);
    // A multi-line field gets no limit, because QPlainTextEdit has no maximum length; GetLimitText
    // reports 0x7FFFFFFE for it.
    edit->setMaxLength(kDefaultLimit);
    ApplyLineStyle(edit, style);
    // textChanged, unlike textEdited, is also emitted when the program sets a different text. A
    // parent that changes the text while handling EN_CHANGE is therefore notified again.
    QObject::connect(edit, &QLineEdit::textChanged, edit,
                     [edit] { platform::ui::NotifyParentCommand(edit, EN_CHANGE); });
    return edit;
}

void EditStyleChanged(QWidget* widget, DWORD, DWORD style)
{
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
    {
        ApplyLineStyle(edit, style);
    }
    else if (auto* multi = qobject_cast<QPlainTextEdit*>(widget))
    {
        // Only the read-only state follows a later style change here; the wrap mode stays as
        // chosen at creation.
        multi->setReadOnly((style & ES_READONLY) != 0);
    }
}

LRESULT EditProc(QWidget* widget, UINT message, WPARAM wParam, LPARAM lParam, bool* handled)
{
    *handled = true;
    auto* line = qobject_cast<QLineEdit*>(widget);
    switch (message)
    {
    case EM_LIMITTEXT:
        if (line != nullptr)
        {
            // Zero lifts the limit to the largest value used here, instead of allowing no text at
            // all.
            line->setMaxLength(wParam == 0 ? 0x7FFFFFFE : static_cast<int>(wParam));
        }
        return 0;
    case EM_SETREADONLY:
        // The style bits are stored first, because the EditStyleChanged call below reads them back
        // as the state to apply.
        platform::ui::SetWindowStyleBits(widget, wParam != 0
                                                     ? platform::ui::WindowStyle(widget) | ES_READONLY
                                                     : platform::ui::WindowStyle(widget) & ~ES_READONLY);
        EditStyleChanged(widget, 0, platform::ui::WindowStyle(widget));
        return TRUE;
    case EM_SETSEL:
        if (line != nullptr)
        {
            const int start = static_cast<int>(wParam);
            const int end = static_cast<int>(lParam);
            // A negative start removes the selection, and a negative end means the end of the
            // text. On "hello", 0 and -1 select all five characters, while 1 and 3 select "el": Qt
            // wants a length, hence stop - start.
            if (start < 0)
            {
                line->deselect();
            }
            else
            {
                const int stop = end < 0 ? static_cast<int>(line->text().size()) : end;
                line->setSelection(start, stop - start);
            }
        }
        return 0;
    default:
        *handled = false;
        return 0;
    }
}

CWnd* MakeEdit()
{
    return new CEdit;
}

} // namespace

const platform::ui::CWindowClass& platform::ui::EditWindowClass()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // good.
    static const CWindowClass windowClass{u"Edit", &CreateEditWidget, &MakeEdit, &EditProc,
                                          &EditStyleChanged};
    return windowClass;
}

BOOL CEdit::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(u"Edit", u"", style, rect, parent, id);
}

void CEdit::SetLimitText(UINT maxChars)
{
    SendMessage(EM_LIMITTEXT, maxChars);
}

UINT CEdit::GetLimitText() const
{
    const auto* line = qobject_cast<const QLineEdit*>(m_hWnd);
    return line != nullptr ? static_cast<UINT>(line->maxLength()) : 0x7FFFFFFE;
}

void CEdit::SetSel(int start, int end, BOOL)
{
    // A start of -1 becomes a huge WPARAM here; EditProc casts it back to int and sees -1 again.
    SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end);
}

void CEdit::GetSel(int& start, int& end) const
{
    start = end = 0;
    if (const auto* line = qobject_cast<const QLineEdit*>(m_hWnd))
    {
        // QLineEdit reports -1 as selection start when nothing is selected, so the cursor position
        // stands in for both ends.
        if (line->hasSelectedText())
        {
            start = line->selectionStart();
            end = line->selectionEnd();
        }
        else
        {
            start = end = line->cursorPosition();
        }
    }
    else if (const auto* multi = qobject_cast<const QPlainTextEdit*>(m_hWnd))
    {
        start = multi->textCursor().selectionStart();
        end = multi->textCursor().selectionEnd();
    }
}

void CEdit::ReplaceSel(LPCTSTR text, BOOL)
{
    // Inserting replaces the selection in either widget, or goes in at the cursor if there is
    // none. A null text counts as empty and so just deletes the selection.
    const QString q = platform::ui::QStringFromCString(CString(text != nullptr ? text : u""));
    if (auto* line = qobject_cast<QLineEdit*>(m_hWnd))
    {
        line->insert(q);
    }
    else if (auto* multi = qobject_cast<QPlainTextEdit*>(m_hWnd))
    {
        QString plain = q;
        // A Windows line end becomes one Qt line break: "a\r\nb" goes in as two lines.
        plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        multi->insertPlainText(plain);
    }
}

BOOL CEdit::SetReadOnly(BOOL readOnly)
{
    return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly));
}

int CEdit::GetLineCount() const
{
    if (const auto* multi = qobject_cast<const QPlainTextEdit*>(m_hWnd))
    {
        // Blocks are paragraphs: a long line that wraps on screen counts once, and an empty field
        // has one.
        return multi->document()->blockCount();
    }
    return 1;
}

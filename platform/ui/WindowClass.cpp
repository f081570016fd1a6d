/*
 * Keeps the window data that a Qt widget has no place for, such as id, style bits and window
 * class, as dynamic properties on the widget itself, so the data goes when the widget goes. Lookup
 * by name gives the class record whose functions make and run a kind of window. Reading and
 * writing text choose the Qt property by widget type, and both sides have to treat a type alike
 * for a text to come back as written. The notify helpers send WM_COMMAND and WM_NOTIFY to the
 * control's parent widget.
 */
#include "platform/ui/WindowClass.h"

#include "platform/ui/Controls.h"
#include "platform/ui/QtString.h"
#include "platform/ui/Wnd.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVariant>
#include <QWidget>

namespace platform::ui
{

namespace
{

constexpr const char* kId = "ondalis.id";
constexpr const char* kStyle = "ondalis.style";
constexpr const char* kExStyle = "ondalis.exstyle";
constexpr const char* kClass = "ondalis.class";
constexpr const char* kText = "ondalis.text";

// Folds A to Z alone, so "EDIT" equals "edit", while other letters have to match exactly.
bool SameName(const char16_t* a, const char16_t* b)
{
    for (; *a != 0 && *b != 0; ++a, ++b)
    {
        const auto fold = [](char16_t c)
        { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
        if (fold(*a) != fold(*b))
        {
            return false;
        }
    }
    // The loop stops at the end of the shorter name, so "Edit" and "EditBox" differ here: 0
    // against 'B'.
    return *a == *b;
}

} // namespace

QString QStringFromCString(const CString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.GetString()), text.GetLength());
}

CString CStringFromQString(const QString& text)
{
    return CString(std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                                  static_cast<std::size_t>(text.size())));
}

// A label shows '&' as the mark of the next letter and "&&" as one '&'.
QString WithoutMnemonics(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i)
    {
        // In "A && B" the first '&' is skipped and the second copied, which gives "A & B"; "&Open"
        // gives "Open". A '&' at the very end has no letter to mark and stays.
        if (text.at(i) == u'&' && i + 1 < text.size())
        {
            ++i;
        }
        out.append(text.at(i));
    }
    return out;
}

const CWindowClass* FindWindowClass(const char16_t* name)
{
    if (name == nullptr || *name == 0)
    {
        return nullptr;
    }
    for (const CWindowClass* c : StandardWindowClasses())
    {
        if (c != nullptr && SameName(c->name, name))
        {
            return c;
        }
    }
    return nullptr;
}

const CWindowClass* WindowClassOf(QWidget* widget)
{
    if (widget == nullptr)
    {
        return nullptr;
    }
    // An unset property converts to 0 and so becomes the null pointer.
    return reinterpret_cast<const CWindowClass*>(widget->property(kClass).toULongLong());
}

void SetWindowClassOf(QWidget* widget, const CWindowClass* windowClass)
{
    // Stores the address and not a copy, so the class record has to outlive the widget.
    widget->setProperty(kClass, QVariant::fromValue<qulonglong>(reinterpret_cast<qulonglong>(windowClass)));
}

int WindowId(const QWidget* widget)
{
    return widget != nullptr ? widget->property(kId).toInt() : 0;
}

void SetWindowId(QWidget* widget, int id)
{
    widget->setProperty(kId, id);
}

DWORD WindowStyle(const QWidget* widget)
{
    if (widget == nullptr)
    {
        return 0;
    }
    // The stored copies of these two bits go stale when the widget is shown or enabled directly,
    // so they are dropped and worked out again from its present state.
    DWORD style = static_cast<DWORD>(widget->property(kStyle).toULongLong()) & ~(WS_VISIBLE | WS_DISABLED);
    if (!widget->isHidden())
    {
        style |= WS_VISIBLE;
    }
    // WA_ForceDisabled belongs to a widget that was disabled itself; a child disabled just through
    // its parent does not get WS_DISABLED.
    if (widget->testAttribute(Qt::WA_ForceDisabled))
    {
        style |= WS_DISABLED;
    }
    if (widget->isWindow())
    {
        style &= ~WS_CHILD;
    }
    return style;
}

void SetWindowStyleBits(QWidget* widget, DWORD style)
{
    widget->setProperty(kStyle, QVariant::fromValue<qulonglong>(style));
}

DWORD WindowExStyle(const QWidget* widget)
{
    return widget != nullptr ? static_cast<DWORD>(widget->property(kExStyle).toULongLong()) : 0;
}

void SetWindowExStyleBits(QWidget* widget, DWORD exStyle)
{
    widget->setProperty(kExStyle, QVariant::fromValue<qulonglong>(exStyle));
}

QWidget* ClientWidget(QWidget* widget)
{
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget))
    {
        return area->viewport();
    }
    return widget;
}

CString GetWidgetText(const QWidget* widget)
{
    if (widget == nullptr)
    {
        return CString();
    }
    // SetWidgetText leaves a label's full text here. It has to be read before the label's own
    // text, which has lost its '&' marks.
    const QVariant raw = widget->property(kText);
    if (raw.isValid())
    {
        return CStringFromQString(raw.toString());
    }
    if (widget->isWindow())
    {
        return CStringFromQString(widget->windowTitle());
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
    {
        return CStringFromQString(button->text());
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
    {
        return CStringFromQString(edit->text());
    }
    if (const auto* multi = qobject_cast<const QPlainTextEdit*>(widget))
    {
        // The edit control keeps "\r\n" line ends.
        QString text = multi->toPlainText();
        // SetWidgetText does the reverse. "a\nb" in the widget is read as the 4 characters
        // "a\r\nb".
        text.replace(u"\n"_qs, u"\r\n"_qs);
        return CStringFromQString(text);
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
    {
        return CStringFromQString(combo->currentText());
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(widget))
    {
        return CStringFromQString(group->title());
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget))
    {
        return CStringFromQString(label->text());
    }
    return CStringFromQString(widget->windowTitle());
}

void SetWidgetText(QWidget* widget, const CString& text)
{
    if (widget == nullptr)
    {
        return;
    }
    const QString q = QStringFromCString(text);
    if (widget->isWindow())
    {
        widget->setWindowTitle(q);
        return;
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
    {
        button->setText(q);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
    {
        edit->setText(q);
        return;
    }
    if (auto* multi = qobject_cast<QPlainTextEdit*>(widget))
    {
        QString plain = q;
        plain.replace(u"\r\n"_qs, u"\n"_qs);
        // A multi-line field does not report text that the program sets.
        const QSignalBlocker block(multi);
        multi->setPlainText(plain);
        return;
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget))
    {
        if (combo->isEditable())
        {
            combo->setEditText(q);
        }
        else
        {
            // MatchFixedString ignores case. A text that is not in the list leaves the selection
            // as it was.
            const int index = combo->findText(q, Qt::MatchFixedString);
            if (index >= 0)
            {
                combo->setCurrentIndex(index);
            }
        }
        return;
    }
    if (auto* group = qobject_cast<QGroupBox*>(widget))
    {
        group->setTitle(q);
        return;
    }
    if (auto* label = qobject_cast<QLabel*>(widget))
    {
        widget->setProperty(kText, q);
        // With SS_NOPREFIX a '&' is an ordinary character. The style bits must therefore be stored
        // before the text is set, as CWnd::CreateEx does.
        const bool noPrefix = (WindowStyle(widget) & SS_NOPREFIX) != 0;
        label->setText(noPrefix ? q : WithoutMnemonics(q));
        return;
    }
    widget->setWindowTitle(q);
}

// The id goes into the low word and the code into the high word: id 100 with code 1 gives
// 0x00010064, which CWnd::OnCommand takes apart again.
void NotifyParentCommand(QWidget* control, UINT code)
{
    if (control == nullptr)
    {
        return;
    }
    QWidget* parent = control->parentWidget();
    if (parent == nullptr)
    {
        return;
    }
    ::SendMessage(parent, WM_COMMAND, MAKEWPARAM(static_cast<unsigned>(WindowId(control)), code),
                  reinterpret_cast<LPARAM>(control));
}

// The header is filled in place and read during the send, so it can live on the caller's stack.
// Without a control or a parent the answer is 0.
LRESULT NotifyParent(QWidget* control, NMHDR& header)
{
    if (control == nullptr)
    {
        return 0;
    }
    QWidget* parent = control->parentWidget();
    if (parent == nullptr)
    {
        return 0;
    }
    header.hwndFrom = control;
    header.idFrom = static_cast<UINT_PTR>(WindowId(control));
    return ::SendMessage(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

} // namespace platform::ui

/*
 * Answers the program's message boxes and file questions with Qt dialogs and turns the results
 * back into their Windows form. MessageBox splits its flags into buttons, icon and default button,
 * runs the box modally and maps the clicked Qt button to its ID answer. The file dialogs share
 * QtFileFilter, which rewrites a Windows filter string for Qt, and a cancelled dialog comes back
 * as an empty path. GetSaveFileName also uses FilterExtension to complete a name typed without a
 * suffix.
 */
#include "platform/ui/QtPrompt.h"

#include "platform/ui/QtString.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>

namespace platform::ui
{

namespace
{

struct CButtonAnswer
{
    QMessageBox::StandardButton button;
    int answer;
};

// The order matters: MessageBox takes the position in this list as the number of the default
// button. An unlisted type gets a single OK, so the list is never empty and index 0 always exists.
std::vector<CButtonAnswer> ButtonsOf(UINT flags)
{
    switch (flags & MB_TYPEMASK)
    {
    case MB_OKCANCEL:
        return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {
            {QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL:
        return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default:
        return {{QMessageBox::Ok, IDOK}};
    }
}

QMessageBox::Icon IconOf(UINT flags)
{
    switch (flags & MB_ICONMASK)
    {
    case MB_ICONHAND:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONASTERISK:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

QString Caption(const CString& caption)
{
    if (!caption.IsEmpty())
    {
        return QStringFromCString(caption);
    }
    const QString name = QGuiApplication::applicationDisplayName();
    return name.isEmpty() ? QCoreApplication::applicationName() : name;
}

} // namespace

int CQtPrompt::MessageBox(const CString& text, const CString& caption, UINT flags)
{
    QMessageBox box(IconOf(flags), Caption(caption), QStringFromCString(text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    const std::vector<CButtonAnswer> buttons = ButtonsOf(flags);
    for (const CButtonAnswer& b : buttons)
    {
        box.addButton(b.button);
    }
    const std::size_t defaultIndex = (flags & MB_DEFMASK) >> 8;
    // MB_DEFBUTTON2 is 0x100, which gives index 1: in a Yes/No box that is No. An index past the
    // last button falls back to the first.
    box.setDefaultButton(buttons[defaultIndex < buttons.size() ? defaultIndex : 0].button);
    // Escape answers Cancel where there is one, and OK in a box with only OK.
    for (const CButtonAnswer& b : buttons)
    {
        if (b.answer == IDCANCEL || buttons.size() == 1)
        {
            box.setEscapeButton(b.button);
        }
    }
    box.exec();
    const auto clicked = box.standardButton(box.clickedButton());
    for (const CButtonAnswer& b : buttons)
    {
        if (b.button == clicked)
        {
            return b.answer;
        }
    }
    // Reached when the box closed without a button of the list being clicked.
    return platform::DefaultAnswer(flags);
}

QString QtFileFilter(const CString& filter)
{
    // Names and patterns alternate: "Excel (*.xlsx)|*.xlsx;*.xls|All|*.*||" becomes "Excel (*.xlsx
    // *.xls);;All (*.*)". The closing "||" yields an empty name, which ends the loop, and a last
    // name without patterns is dropped.
    const QStringList parts = QStringFromCString(filter).split(u'|');
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
    {
        const QString name = parts[i];
        if (name.isEmpty())
        {
            break;
        }
        const QString patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts).join(u' ');
        // Qt reads the patterns from the last parentheses of the entry.
        const bool hasPatterns = name.endsWith(u')') && name.contains(QStringLiteral("(*"));
        // A name that already ends in patterns has them replaced, so that they do not appear
        // twice; other names get them appended.
        entries.append(hasPatterns
                           ? QString(name).replace(QRegularExpression(QStringLiteral("\\([^()]*\\)$")),
                                                   u'(' + patterns + u')')
                           : name + QStringLiteral(" (") + patterns + u')');
    }
    return entries.join(QStringLiteral(";;"));
}

QString FilterExtension(const QString& entry)
{
    // The class holds letters, digits and underscore but no '*', so "(*.*)" gives no extension and
    // GetSaveFileName leaves the name as typed.
    static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.([A-Za-z0-9_]+)"));
    const QRegularExpressionMatch match = pattern.match(entry);
    return match.hasMatch() ? match.captured(1) : QString();
}

CString CQtPrompt::GetOpenFileName(const CString& filter, const CString& defaultName)
{
    const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(), QString(),
                                                      QStringFromCString(defaultName), QtFileFilter(filter));
    return CStringFromQString(path);
}

CString CQtPrompt::GetSaveFileName(const CString& filter, const CString& defaultName)
{
    QString selected;
    QString path =
        QFileDialog::getSaveFileName(QApplication::activeWindow(), QString(), QStringFromCString(defaultName),
                                     QtFileFilter(filter), &selected);
    // A name typed without an extension takes the chosen filter's, as the Windows dialog gives it.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
    {
        const QString extension = FilterExtension(selected);
        if (!extension.isEmpty())
        {
            path += u'.' + extension;
        }
    }
    return CStringFromQString(path);
}

} // namespace platform::ui

#pragma once

#include "platform/base/Prompt.h"

#include <QString>

namespace platform::ui
{

// The prompt the program installs: Qt message boxes and file dialogs, owned by the active window.
class CQtPrompt : public platform::IPrompt
{
public:
    int MessageBox(const CString& text, const CString& caption, UINT flags) override;
    CString GetOpenFileName(const CString& filter, const CString& defaultName) override;
    CString GetSaveFileName(const CString& filter, const CString& defaultName) override;
};

// A "Name|*.a;*.b|...||" filter as Qt writes it: "Name (*.a *.b);;...".
QString QtFileFilter(const CString& filter);
// The first pattern's extension of a Qt filter entry ("Excel document (*.xlsx)" -> "xlsx"), or empty.
QString FilterExtension(const QString& entry);

} // namespace platform::ui

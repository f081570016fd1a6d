#pragma once

#include "platform/base/String.h"

#include <QString>

namespace platform::ui
{
// Both hold UTF-16: the conversions copy the units unchanged.
QString QStringFromCString(const CString& text);
CString CStringFromQString(const QString& text);
// A label's text without its '&' marks ("&&" stays one '&').
QString WithoutMnemonics(const QString& text);
} // namespace platform::ui

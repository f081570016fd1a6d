#pragma once

#include "platform/base/String.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Messages.h"

#include <optional>
#include <string_view>
#include <vector>

class QFont;

namespace platform::ui
{

// A dialog template as res/dialogs/<id>.dlg writes it, one statement a line ('#' starts a comment):
//
//   DIALOG  x, y, width, height                 (dialog units: the client area)
//   STYLE   WS_POPUP | WS_CAPTION | DS_CENTER   (names or numbers; NOT name clears a bit)
//   EXSTYLE WS_EX_CONTROLPARENT
//   CAPTION "Title"                            ("" inside a text is one quote)
//   FONT    8, "MS Shell Dlg"
//   CONTROL "Text", id, "Class", style, x, y, width, height[, exstyle]
//
// A control is a visible child (WS_CHILD | WS_VISIBLE) besides its own style; its id is a number or
// IDOK, IDCANCEL, IDYES, IDNO, IDHELP, IDCLOSE, IDC_STATIC. Classes: "Button", "Static", "Edit",
// "ComboBox", "ListBox", "ScrollBar", "SysTreeView32", "SysListView32", "SysHeader32",
// "SysDateTimePick32", "SysMonthCal32", "msctls_progress32", "msctls_updown32", "SysTabControl32";
// any other name makes a plain window that a program class can subclass.
struct CDialogItemTemplate
{
    CString text;
    int id = 0;
    CString className;
    DWORD style = 0;
    DWORD exStyle = 0;
    CRect rect; // dialog units
};

struct CDialogTemplate
{
    CRect rect; // dialog units
    DWORD style = 0;
    DWORD exStyle = 0;
    CString caption;
    int fontPoints = 8;
    CString fontFace = CString(u"MS Shell Dlg");
    std::vector<CDialogItemTemplate> items;
};

// Limits on what a template may hold.
constexpr std::size_t kMaxTemplateItems = 1000;
constexpr std::size_t kMaxTemplateText = 1u << 20;

// The template of a text, or nothing (with the reason and line in *error) when the text is not one.
std::optional<CDialogTemplate> ParseDialogTemplate(std::u16string_view text, CString* error = nullptr);

// The template of this resource id: one registered at run time, else res/dialogs/<id>.dlg compiled into
// the program. Null when there is none or it does not parse.
const CDialogTemplate* FindDialogTemplate(UINT id);
// A template by name: a number in the text is the id.
const CDialogTemplate* FindDialogTemplate(LPCTSTR name);
// Registers (or replaces) the template of an id, as tests and run-time pages do.
void RegisterDialogTemplate(UINT id, CDialogTemplate dialogTemplate);

// The value of a style or id name ("WS_CHILD", "IDOK"); false when the name is unknown.
bool LookUpTemplateName(std::u16string_view name, DWORD& value);

// Pixels per 4 horizontal and per 8 vertical dialog units in this font.
CSize DialogBaseUnits(const QFont& font);
// The dialog's font, as the template names it.
QFont DialogFont(const CDialogTemplate& dialogTemplate);
CRect DialogUnitsToPixels(const CRect& units, const CSize& baseUnits);

} // namespace platform::ui

#include "app/DialogTexts.h"

#include "core/lib/translate/Translate.h"
#include "gui/lib/gui/ImplTranslateDialog.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Wnd.h"

#include <string_view>
#include <vector>

namespace
{

struct SKeyText
{
    std::u16string_view key;
    const char16_t* english;
};

// The English texts of the keys in the program's dialog templates, one text per key. Misspelled keys
// stay as they are: stored and exported language files carry them so.
constexpr SKeyText kEnglishTexts[] = {
    {u"T_ALARM", u"Alarm"},
    {u"T_ALARM_LEVEL", u"Alarm level"},
    {u"T_ALARM_LEVELS", u"Alarm levels"},
    {u"T_ASSIGN", u"Assign"},
    {u"T_AUTO_ASSIGN", u"Auto assign"},
    {u"T_AXIAL_MEASUREMENT", u"Axial measurement"},
    {u"T_BEARING_CONDITION_INFO",
     u"A bearing-condition measurement is made together with a horizontal measurement."},
    {u"T_BEARING_CONDITION_LEVELS", u"Bearing condition levels"},
    {u"T_BUILDING", u"Building"},
    {u"T_CANCEL", u"Cancel"},
    {u"T_CLOSE", u"Close"},
    {u"T_COPY_SETTINGS", u"Copy settings"},
    {u"T_CRAETE_NEW_MACHINE", u"Create new machine"},
    {u"T_CREATE_FROM_TEMPLATE", u"Create from template"},
    {u"T_DANGER", u"Danger"},
    {u"T_DEPARMENT", u"Department"},
    {u"T_DESCRIPTION", u"Description"},
    {u"T_DEVICE_R4", u"R4 device"},
    {u"T_DIRECTION", u"Direction"},
    {u"T_HIGH", u"High"},
    {u"T_HORIZONTAL_MEASUREMENT", u"Horizontal measurement"},
    {u"T_INSTRUMENT_CHANNEL", u"Instrument channel"},
    {u"T_IP_NUMBER", u"IP number"},
    {u"T_LOW", u"Low"},
    {u"T_MACHINE", u"Machine"},
    {u"T_MACHINE_TEMPLATE", u"Machine template"},
    {u"T_MANUALT_CONFIGURATION", u"Manual alarm levels"},
    {u"T_MAX", u"Max"},
    {u"T_MEASURMENT_GROUP", u"Measurement group"},
    {u"T_MIN", u"Min"},
    {u"T_MOVE_DOWN", u"Move down"},
    {u"T_MOVE_UP", u"Move up"},
    {u"T_NAME", u"Name"},
    {u"T_NEW_MEASUREMENT", u"New measurement point"},
    {u"T_NEW_MEASUREMENT_TYPE", u"New measurement"},
    {u"T_OK", u"OK"},
    {u"T_ONE_TEMPERATURE_PER_DIRECTION", u"One temperature measurement for each direction"},
    {u"T_ONE_TEMPERATURE_PER_POINT", u"One temperature measurement for the point"},
    {u"T_PLANT", u"Plant"},
    {u"T_SELECT", u"Select"},
    // The node picker and the wizards' target pages share this label.
    {u"T_SELECT_TARGET_GROUP", u"Select the group to add to"},
    {u"T_SELECT_Y_SCALE", u"Select Y scale"},
    {u"T_SORT_SLOTS", u"Sort storage slots"},
    {u"T_SPEED_MEASUREMENT", u"Speed measurement"},
    {u"T_STANDARD_CONFIGURATION", u"Standard alarm levels"},
    {u"T_STORAGE_SLOT", u"Storage slot"},
    {u"T_TEMPERATURE", u"Temperature"},
    {u"T_TEMPERATURE_MEASUREMENT", u"Temperature measurement"},
    {u"T_TEMPERATURE_SLOTS", u"Temperature slots"},
    {u"T_TIMESTAMP", u"Timestamp"},
    {u"T_UNASSIGN", u"Unassign"},
    {u"T_UNIT", u"Unit"},
    {u"T_VERTICAL_MEASUREMENT", u"Vertical measurement"},
    {u"T_VIBRATION", u"Vibration"},
    {u"T_VIBRATION_MEASUREMENT", u"Vibration measurement"},
    {u"T_VIBRATION_SLOTS", u"Vibration slots"},
    {u"T_WARNING", u"Warning"},
    {u"T_WARNING_LEVEL", u"Warning level"},
};

// The template text with each bracketed key translated, as the translation pass reads it, but with
// the key's own English text as its default.
CString TranslateTemplateText(const CString& text)
{
    return TranslateKeys(text, [](const CString& key) { return FindDialogEnglish(key); });
}

void ApplyTemplateText(CWnd* window, const CString& text)
{
    if (window == nullptr || text.Find(u'[') < 0)
        return;
    window->SetWindowText(TranslateTemplateText(text));
}

// Whether a control of this template class takes part in the translation pass.
bool IsLabelClass(const CString& className)
{
    return className.CompareNoCase(u"Static") == 0 || className.CompareNoCase(u"Button") == 0;
}

// A control made from a template line without an id keeps only the low word of IDC_STATIC.
bool IsStaticId(int id)
{
    return (id & 0xFFFF) == (IDC_STATIC & 0xFFFF);
}

// The dialog's labels without an id, in the order they were made from the template.
std::vector<CWnd*> StaticLabels(const CWnd& dialog)
{
    std::vector<CWnd*> labels;
    for (CWnd* child = dialog.GetWindow(GW_CHILD); child != nullptr; child = child->GetWindow(GW_HWNDNEXT))
    {
        if (IsStaticId(child->GetDlgCtrlID()) && lib::translate::IsTranslatableWindow(child->m_hWnd))
            labels.push_back(child);
    }
    return labels;
}

// The control of a listed text; a label without an id is the dialog's first one.
CWnd* FindListedControl(const CWnd& dialog, int id)
{
    if (!IsStaticId(id))
        return dialog.GetDlgItem(id);
    const std::vector<CWnd*> labels = StaticLabels(dialog);
    return labels.empty() ? nullptr : labels.front();
}

} // namespace

const char16_t* FindDialogEnglish(const CString& key)
{
    const std::u16string_view wanted(key.GetString(), static_cast<std::size_t>(key.GetLength()));
    for (const SKeyText& entry : kEnglishTexts)
    {
        if (entry.key == wanted)
            return entry.english;
    }
    return nullptr;
}

void ApplyDialogTexts(CWnd& dialog, UINT templateId)
{
    const platform::ui::CDialogTemplate* dialogTemplate = platform::ui::FindDialogTemplate(templateId);
    if (dialogTemplate == nullptr)
        return;
    ApplyTemplateText(&dialog, dialogTemplate->caption);
    // Labels without an id are told apart by their order alone.
    const std::vector<CWnd*> labels = StaticLabels(dialog);
    std::size_t nextLabel = 0;
    for (const platform::ui::CDialogItemTemplate& item : dialogTemplate->items)
    {
        CWnd* control = nullptr;
        if (!IsStaticId(item.id))
            control = dialog.GetDlgItem(item.id);
        else if (IsLabelClass(item.className) && nextLabel < labels.size())
            control = labels[nextLabel++];
        // Edits and lists hold the user's data, which the translation pass leaves alone as well.
        if (control != nullptr && lib::translate::IsTranslatableWindow(control->m_hWnd))
            ApplyTemplateText(control, item.text);
    }
}

void ApplyDialogTexts(CWnd& dialog, std::initializer_list<SDialogText> texts)
{
    for (const SDialogText& text : texts)
    {
        const CString translated = TranslateKey(text.key, text.english);
        if (text.id == 0)
        {
            dialog.SetWindowText(translated);
            continue;
        }
        if (CWnd* control = FindListedControl(dialog, text.id))
            control->SetWindowText(translated);
    }
}

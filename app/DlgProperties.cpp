/*
 * Turns levels, slots and data sets into dialog text and back, and checks typed names and slots
 * against the project. Free functions do the conversions, and the CDlgProperties methods wrap them
 * with control access, message boxes and the project lock. ShowLevelText and ReadLevel work as a
 * pair through m_shownLevels, which remembers the exact value behind each text shown.
 */
#include "app/DlgProperties.h"

#include "app/LumivaneApp.h"
#include "model/Project.h"
#include "model/TemperatureMeasurementNode.h"
#include "model/VibrationMeasurementNode.h"
#include "platform/base/CriticalSection.h"
#include "platform/base/Numbers.h"
#include "platform/base/Prompt.h"

#include <cmath>

namespace
{

// ParseLevelText and ParseSlotText compare with this same text, so an unset value that was
// formatted reads back as unset.
constexpr const char16_t* kNotSet = u"Not set";
constexpr const char16_t* kStorageSlotCaption = u"Storage slot";

// The count and the first and last timestamps of a measurement's data set.
template <class Node>
CString SummaryOf(const Node& node)
{
    const int count = node.GetSize();
    if (count == 0)
        return u"No data saved";
    CString text = FormatString(u"Measurements %d \r\n", count);
    // First and last go by position in the data set; the timestamps themselves are not compared.
    const auto* first = node.GetAt(0);
    const auto* last = node.GetAt(count - 1);
    const CString from = first != nullptr ? FormatTimestamp(first->m_timestamp) : CString();
    const CString to = last != nullptr ? FormatTimestamp(last->m_timestamp) : CString();
    if (count == 1)
    {
        text += u"Measurement timestamp \r\n";
        text += u"   At: " + from + u"\r\n";
        return text;
    }
    text += u"Measurement timestamp interval: \r\n";
    text += u"   From: " + from + u"\r\n";
    text += u"   To:   " + to + u"\r\n";
    return text;
}

} // namespace

CString FormatLevel(double value)
{
    if (value == LEVEL_NOT_SET)
        return kNotSet;
    return FormatString(u"%.1f", value);
}

double ParseLevelText(const CString& text)
{
    if (text.IsEmpty() || text == kNotSet)
        return LEVEL_NOT_SET;
    // "7.5" gives 7.5 and 17.5, so whole is 10 and the value is accepted; "abc" gives 0 and 1, so
    // whole is 1 and the level counts as not set. "-3" and ".5" are turned down as well, since
    // neither begins with a digit.
    const double x = _wtof(text);
    const double y = _wtof(CString(u"1") + text);
    // A text that begins with a digit gains a power of ten from the leading 1; anything else does not.
    const double whole = std::trunc(std::fabs(y - x + 0.5));
    if (std::fmod(whole, 10.0) != 0.0)
        return LEVEL_NOT_SET;
    return x;
}

CString FormatSlot(int slot)
{
    if (slot < 0)
        return kNotSet;
    // Slots 5 and 1005 both show as "5", so code that reads the text back has to add the base
    // again.
    return FormatString(u"%d", slot >= 1000 ? slot - 1000 : slot);
}

int ParseSlotText(const CString& text)
{
    if (text.IsEmpty() || text == kNotSet)
        return -1;
    // Text without a leading number yields 0 here, not the -1 that stands for no slot.
    return _wtoi(text);
}

CString FormatDataSummary(const CMeasurementNode* node)
{
    if (node == nullptr)
        return u"No measurementpoint selected";
    if (const auto* vibration = dynamic_cast<const CVibrationMeasurementNode*>(node))
        return SummaryOf(*vibration);
    if (const auto* temperature = dynamic_cast<const CTemperatureMeasurementNode*>(node))
        return SummaryOf(*temperature);
    return u"No data saved";
}

double CDlgProperties::GetLevel(int control) const
{
    return ParseLevelText(GetControlText(control));
}

// Only siblings are compared. A null node or one without a parent passes, and so does a node that
// keeps its own name.
bool CDlgProperties::CheckNameUnique(const CString& name, CMeasurementNode* node)
{
    const CMeasurementNode* parent = node != nullptr ? node->GetParent() : nullptr;
    if (parent == nullptr)
        return true;
    const CMeasurementNode* holder = parent->FindChildByName(name);
    if (holder == nullptr || holder == node)
        return true;
    MessageBox(FormatString(u"Selected name [%s] is already in use", name), kStorageSlotCaption,
               MB_OK | MB_ICONWARNING);
    return false;
}

bool CDlgProperties::CheckSlotFree(int slot, CMeasurementNode* node)
{
    if (slot < 1)
        return true;
    CProject* project = GetProject();
    if (project == nullptr)
        return true;
    SMatchChannel match;
    match.wanted = slot;
    {
        // The lock covers only the walk over the nodes and is released before the message box
        // waits for the user.
        CSingleLock lock(*project, true);
        (void)project->ForEach(&MatchChannelCallback, &match, true);
    }
    if (match.found == nullptr || match.found == node)
        return true;
    // The user sees the number without the temperature base: 12 stays 12 and 1012 is shown as 12.
    const int shown = slot < 1001 ? slot : slot % 1000;
    MessageBox(
        FormatString(u"Selected Storage slot [%d] is already in use by %s", shown, match.found->GetName()),
        kStorageSlotCaption, MB_OK | MB_ICONWARNING);
    return false;
}

// An empty result means that the user has already been told why. The slot is returned as typed and
// the base is added only for the check: 5 with a slotBase of 1000 is checked as 1005.
std::optional<CDlgProperties::SNameAndSlot>
CDlgProperties::ReadNameAndSlot(int nameId, int slotId, int slotBase, CMeasurementNode* node)
{
    SNameAndSlot typed{GetControlText(nameId), ParseSlotText(GetControlText(slotId))};
    if (!CheckNameUnique(typed.name, node))
        return std::nullopt;
    if (typed.slot >= 0 && !CheckSlotFree(typed.slot + slotBase, node))
        return std::nullopt;
    return typed;
}

void CDlgProperties::StoreSlotLocked(CMeasurementNode& node, int slot)
{
    CProject* project = GetProject();
    // Without a project no lock is taken, and the slot is stored all the same.
    CSingleLock lock(project, project != nullptr);
    node.SetStorageSlot(slot);
}

CString CDlgProperties::GetControlText(int id) const
{
    CString text;
    GetDlgItemText(id, text);
    return text;
}

CProject* CDlgProperties::GetProject()
{
    CLumivaneApp* app = GetLumivaneApp();
    return app != nullptr ? app->GetCurrentProject() : nullptr;
}

void CDlgProperties::ShowLevel(int id, double value)
{
    ShowLevelText(id, FormatLevel(value), value);
}

void CDlgProperties::ShowLevelText(int id, const CString& text, double value)
{
    SetDlgItemText(id, text);
    m_shownLevels[id] = {text, value};
}

double CDlgProperties::ReadLevel(int id) const
{
    const CString text = GetControlText(id);
    // A level of 3.14 is shown as "3.1". As long as the text is unchanged, 3.14 comes back, so
    // reading an untouched control does not round the value; an edited text is parsed.
    if (const auto shown = m_shownLevels.find(id); shown != m_shownLevels.end() && shown->second.text == text)
        return shown->second.value;
    return ParseLevelText(text);
}

void CDlgProperties::ShowDataSummary(int id, const CMeasurementNode* node)
{
    CString text;
    if (CProject* project = GetProject())
    {
        // The data set is read under the project's lock, which is released before the text goes to
        // the control.
        CSingleLock lock(*project, true);
        text = FormatDataSummary(node);
    }
    else
    {
        text = FormatDataSummary(node);
    }
    SetDlgItemText(id, text);
}

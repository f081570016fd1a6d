#pragma once

#include "app/BaseDialog.h"
#include "core/lib/utils/StringUtils.h"

#include <map>
#include <optional>

class CMeasurementNode;
class CProject;

// "Not set" for LEVEL_NOT_SET, else "%.1f".
[[nodiscard]] CString FormatLevel(double value);
// A level text as the dialogs read it: empty and "Not set" are not set; otherwise the leading number,
// which must begin with a digit (a sign, a blank, a point or a letter first gives not set).
[[nodiscard]] double ParseLevelText(const CString& text);
// "Not set" below 0; else the slot, less 1000 from 1000 on.
[[nodiscard]] CString FormatSlot(int slot);
// -1 for an empty text and "Not set"; else the leading integer (0 without one).
[[nodiscard]] int ParseSlotText(const CString& text);
// The read-only summary of a measurement's data points; the caller holds the project's lock.
[[nodiscard]] CString FormatDataSummary(const CMeasurementNode* node);

// printf-style formatting into a string.
template <std::size_t N, class... Args>
[[nodiscard]] CString FormatText(const char16_t (&format)[N], const Args&... args)
{
    return FormatString(format, args...);
}

// printf-style formatting into a control; an empty text when the format is null.
template <class... Args>
void SetDlgItemTextFormat(CWnd& dialog, int id, const char16_t* format, const Args&... args)
{
    CString text;
    if (format != nullptr)
        text.Format(format, args...);
    dialog.SetDlgItemText(id, text);
}

// The shared part of the property dialogs: the unique-name and free-slot checks, the level texts and the
// data summary.
class CDlgProperties : public CBaseDialog
{
public:
    using CBaseDialog::CBaseDialog;

    // The level of a control's text (ParseLevelText).
    [[nodiscard]] double GetLevel(int control) const;
    // True for a node without parent, or when the first sibling bearing the name (in any letter case) is
    // none or the node itself; otherwise the user is warned.
    [[nodiscard]] bool CheckNameUnique(const CString& name, CMeasurementNode* node);
    // True for a slot below 1, or when the last holder of the slot in the project is none or the node
    // itself; otherwise the user is warned.
    [[nodiscard]] bool CheckSlotFree(int slot, CMeasurementNode* node);
    [[nodiscard]] CString GetControlText(int id) const;

protected:
    [[nodiscard]] static CProject* GetProject();
    // Shows a level and remembers its exact value beside the text shown.
    void ShowLevel(int id, double value);
    void ShowLevelText(int id, const CString& text, double value);
    // The level of a control: the exact value shown while its text is unchanged, so that an untouched
    // level keeps its decimals; else GetLevel.
    [[nodiscard]] double ReadLevel(int id) const;
    // Writes the summary of the node's data into the control, under the project's lock.
    void ShowDataSummary(int id, const CMeasurementNode* node);

    struct SNameAndSlot
    {
        CString name;
        int slot = -1;
    };
    // The typed name and storage slot (ParseSlotText) of the node; none once the user was warned of the
    // name or of the slot (plus slotBase) being in use.
    [[nodiscard]] std::optional<SNameAndSlot> ReadNameAndSlot(int nameId, int slotId, int slotBase,
                                                              CMeasurementNode* node);
    // The instrument's data callback reads the slots under the project's lock.
    static void StoreSlotLocked(CMeasurementNode& node, int slot);

private:
    struct SShownLevel
    {
        CString text;
        double value = 0.0;
    };
    std::map<int, SShownLevel> m_shownLevels;
};

/*
 * Lists one kind of downloaded record in a grid and writes the edited timestamp and target back on
 * commit. The first activation builds the rows from the connector in the wizard context and stores
 * a raw record pointer in column 0 of each row; filling texts and CommitRow reach the record
 * through that pointer, so the records must outlive the rows. A change of unit rewrites texts
 * only. Derived pages supply the value columns, and the number shown in column 0 is what
 * FindNextRow searches by.
 */
#include "app/ImportDataPage.h"

#include "app/ComboBoxItems.h"
#include "app/DlgImportWizard.h"
#include "app/LumivaneApp.h"
#include "app/SelectDateTimeCell.h"
#include "app/SelectTargetButton.h"
#include "core/lib/utils/StringUtils.h"
#include "model/Project.h"
#include "model/Units.h"
#include "model/api/IComboBox.h"
#include "platform/base/Numbers.h"
#include "platform/ui/ComboBox.h"

#include <cmath>

namespace
{

using lib::mfcgridctrl::GVIS_READONLY;

constexpr int kVibrationUnit = 0x2102;
constexpr int kNoValue = -1;
constexpr int kMaxVibrationRecords = 100;
constexpr int kLastTemperaturePosition = 1100;
constexpr int kBalancingRecords = 100;
constexpr int kWeightKey = 15;
constexpr int kAngleKey = 16;
constexpr int kImprovementKey = 17;

// The entry whose text begins with the unit's name.
void SelectUnit(CComboBox& combo, int unit)
{
    // Only the start of an entry is compared, so it may carry more text after the name. The first
    // match wins; without a match the selection stays as it was.
    const CString name = GetUnitName(unit);
    for (int i = 0; i < combo.GetCount(); ++i)
    {
        CString text;
        combo.GetLBText(i, text);
        // Left(0) of any entry equals an empty name, so without this check a unit that has no name
        // would select entry 0.
        if (!name.IsEmpty() && text.Left(name.GetLength()) == name)
        {
            combo.SetCurSel(i);
            return;
        }
    }
}

// Carries the search criteria into the project walk and the result out of it; found stays null
// when nothing matches.
struct STargetMatch
{
    int32_t slot = -1;
    int32_t nodeType = -1;
    CMeasurementNode* found = nullptr;
};

// Only measurements of the page's own type: the commit files nothing under any other.
int MatchTargetCallback(CMeasurementNode* node, void* user)
{
    auto* match = static_cast<STargetMatch*>(user);
    // A match does not end the search: a later node with the same slot and type replaces an
    // earlier one.
    if (node->GetStorageSlot() == match->slot && node->GetNodeType() == match->nodeType)
        match->found = node;
    return 1;
}

CMeasurmentData* RecordOf(const lib::gui::CGridCtrlEx& grid, int row)
{
    // Column 0 carries the pointer BuildRows put there; a null result means the row has no record.
    return reinterpret_cast<CMeasurmentData*>(grid.GetItemData(row, 0));
}

int ReadNumber(const CString& text)
{
    // Text that does not begin with a number gives 0, so such a row counts as number 0 in
    // FindNextRow.
    return _wtoi(text);
}

} // namespace

CImportDataPage::CImportDataPage(UINT templateId, int kind, int unit)
    : Base(templateId)
    , m_kind(kind)
    , m_unit(unit)
{
}

BOOL CImportDataPage::OnInitDialog()
{
    Base::OnInitDialog();
    CRect client;
    GetClientRect(&client);
    client.DeflateRect(kMargin, kMargin);
    // A failed grid leaves the page open but empty; OnSize and OnActivatePage test the window
    // handle for this case.
    if (!m_grid.Create(client, this, IDC_GRID))
        return TRUE;
    m_grid.SetRowCount(1);
    m_grid.SetColumnCount(4);
    m_grid.SetFixedRowCount(1);
    m_grid.SetFixedColumnCount(1);
    m_grid.SetColumnWidth(0, 25);
    m_grid.SetColumnWidth(1, 180);
    m_grid.SetItemText(0, 0, u"");
    m_grid.SetItemText(0, 1, u"Timestamp");
    // Comes after the common columns exist, because the derived page writes into columns 2 and up
    // and may add one.
    SetUpColumns();
    return TRUE;
}

void CImportDataPage::OnSize(int cx, int cy)
{
    // WM_SIZE can arrive before OnInitDialog has made the grid. A client area of 400 by 300 gives
    // a grid at (8, 32), 384 wide and 260 high.
    if (m_grid.GetSafeHwnd() != nullptr)
        m_grid.MoveWindow(kMargin, kGridTop, cx - 2 * kMargin, cy - kGridTop - kMargin);
}

LRESULT CImportDataPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = Base::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE)
        OnSize(LOWORD(lParam), HIWORD(lParam));
    else if (message == WM_COMMAND && LOWORD(wParam) == IDC_UNITS && HIWORD(wParam) == CBN_SELENDOK)
        OnUnitChange();
    return result;
}

bool CImportDataPage::IsListed(int kind, const CMeasurmentData& record)
{
    // -1.0 counts as no value. The vibration test uses one fixed key whatever unit is shown, so a
    // unit change cannot alter which records are listed; a balancing record needs both of its
    // values.
    switch (kind)
    {
    case IMPORT_VIBRATION:
        return record.GetValueByKey(0x1000) != -1.0;
    case IMPORT_TEMPERATURE:
        return record.GetValueByKey(0x5000) != -1.0;
    case IMPORT_BALANCING:
        return record.GetValueAt(0) != -1.0 && record.GetValueByKey(kWeightKey) != -1.0;
    default:
        return false;
    }
}

std::vector<CMeasurmentData*> CImportDataPage::ListedRecords() const
{
    std::vector<CMeasurmentData*> records;
    const ImportContext* context = GetContext();
    if (context == nullptr || !context->connector)
        return records;
    const CInstrumentConnector& connector = *context->connector;
    int first = 0;
    int last = 0;
    switch (m_kind)
    {
    case IMPORT_VIBRATION:
        first = 0;
        // last is inclusive: 40 buffers give 39, 250 give 99, and none gives -1, so the loop below
        // does not run.
        last = std::min(connector.GetBufferCount(), kMaxVibrationRecords) - 1;
        break;
    case IMPORT_TEMPERATURE:
        first = CInstrumentConnector::kSlotsPerKind;
        // An inclusive position, unlike the two record limits, which are counts and need the - 1.
        last = kLastTemperaturePosition;
        break;
    default:
        first = 2 * CInstrumentConnector::kSlotsPerKind;
        last = first + kBalancingRecords - 1;
        break;
    }
    // A position without a record holds nothing to list: none is made for it.
    for (int index = first; index <= last; ++index)
    {
        if (CMeasurmentData* record = connector.FindBuffer(index);
            record != nullptr && IsListed(m_kind, *record))
            records.push_back(record);
    }
    return records;
}

void CImportDataPage::OnActivatePage(bool first)
{
    Base::OnActivatePage(first);
    // Built once: going back and forth between the grid pages keeps the user's edits.
    if (GetContext() == nullptr || m_filled || m_grid.GetSafeHwnd() == nullptr)
        return;
    BuildRows();
    // Set even when no record was listed. The early return above leaves it false, so a later
    // activation tries again.
    m_filled = true;
}

void CImportDataPage::BuildRows()
{
    // The context is used unchecked; OnActivatePage has already ruled out null.
    const ImportContext& context = *GetContext();
    m_grid.SetRowCount(1);
    const bool measurement = m_kind != IMPORT_BALANCING;
    auto* page = dynamic_cast<CImportMeasurementPage*>(this);
    // Taken once, so all rows start with the same time even if building them passes a second
    // boundary.
    const CString now = COleDateTime::GetCurrentTime().Format(u"%Y-%m-%d %H:%M:%S");
    for (CMeasurmentData* record : ListedRecords())
    {
        const int row = m_grid.AppendRow();
        if (row < 0)
            break;
        // Must be set before FillTexts at the end, which skips rows whose pointer is null.
        m_grid.SetItemData(row, 0, reinterpret_cast<LPARAM>(record));
        m_grid.SetCellType(row, 1, RUNTIME_CLASS(CSelectDateTimeCell));
        // With one timestamp for all, the cell is locked and FillCommonTexts writes its text.
        // Otherwise the row starts at the current time, not at the record's own timestamp.
        if (context.oneTimestamp != 0)
            m_grid.SetItemState(row, 1, m_grid.GetItemState(row, 1) | GVIS_READONLY);
        else if (auto* cell = dynamic_cast<CSelectDateTimeCell*>(m_grid.GetCell(row, 1)))
            cell->ParseText(now);
        // The values are the instrument's: an edit would reach nothing.
        for (int col = 2; col < m_grid.GetColumnCount(); ++col)
            m_grid.SetItemState(row, col, m_grid.GetItemState(row, col) | GVIS_READONLY);
        if (!measurement || page == nullptr)
            continue;
        const CRuntimeClass* targetClass = m_kind == IMPORT_VIBRATION
                                               ? RUNTIME_CLASS(CSelectTargetButton)
                                               : RUNTIME_CLASS(CSelectTemperatureTargetButton);
        m_grid.SetCellType(row, 3, targetClass);
        // Reopens the target cell, which the loop over columns 2 and up has just locked along with
        // the value.
        m_grid.SetItemState(row, 3, m_grid.GetItemState(row, 3) & ~static_cast<UINT>(GVIS_READONLY));
        // Targets are proposed here only: a change of the shown unit keeps what the user picked.
        if (auto* target = dynamic_cast<CSelectTargetButton*>(m_grid.GetCell(row, 3)))
            target->SetNode(page->ProposeTarget(*record));
    }
    FillTexts();
}

void CImportDataPage::FillCommonTexts(int row, CMeasurmentData& record)
{
    // FindNextRow parses this text back into a number, so it must stay a plain decimal slot.
    m_grid.SetItemText(row, 0, FormatString(u"%d", record.m_slot));
    m_grid.SetItemData(row, 0, reinterpret_cast<LPARAM>(&record));
    const ImportContext* context = GetContext();
    if (context == nullptr || context->oneTimestamp == 0)
        return;
    if (auto* cell = dynamic_cast<CSelectDateTimeCell*>(m_grid.GetCell(row, 1)))
        cell->ParseText(FormatTimestamp(context->timestamp));
    else
        m_grid.SetItemText(row, 1, FormatTimestamp(context->timestamp));
}

int CImportDataPage::FindNextRow(int& cursor) const
{
    // Takes the first fitting row in grid order, not the smallest number. With rows numbered 3, 7
    // and 9 and a cursor of 4, it returns the row of 7 and sets the cursor to 7; the caller must
    // step past 7 or it gets the same row again.
    for (int row = m_grid.GetFixedRowCount(); row < m_grid.GetRowCount(); ++row)
    {
        const int number = ReadNumber(m_grid.GetItemText(row, 0));
        if (number >= cursor)
        {
            cursor = number;
            return row;
        }
    }
    return -1;
}

bool CImportDataPage::CommitRow(int row)
{
    // The lower bound keeps the header row out.
    if (row < m_grid.GetFixedRowCount() || row >= m_grid.GetRowCount())
        return false;
    CMeasurmentData* record = RecordOf(m_grid, row);
    if (record == nullptr)
        return false;
    COleDateTime parsed;
    const bool parses = parsed.ParseDateTime(m_grid.GetItemText(row, 1).GetString());
    // A text that is no date keeps the record's own timestamp: a reading is never filed without a time.
    if (parses)
    {
        const COleDateTime& old = record->m_timestamp;
        const bool bothValid =
            old.GetStatus() == COleDateTime::valid && parsed.GetStatus() == COleDateTime::valid;
        const bool bothNull =
            old.GetStatus() == COleDateTime::null && parsed.GetStatus() == COleDateTime::null;
        // m_dt counts days, so the tolerance is 0.5 / 86400. A record time of 10:00:00.3 shown as
        // 10:00:00 differs by 0.3 s and keeps its fraction; a pick of 10:00:01 replaces it.
        const bool same = bothValid && std::fabs(old.m_dt - parsed.m_dt) < kSameTimestamp;
        if (!same && !bothNull)
            record->m_timestamp = parsed;
    }
    // Runs even when the timestamp did not parse, so a false result can still come with a newly
    // written target.
    if (m_kind != IMPORT_BALANCING)
    {
        // A row without a chosen node leaves the record's earlier target in place rather than
        // clearing it.
        if (const auto* target = dynamic_cast<const CSelectTargetButton*>(m_grid.GetCell(row, 3));
            target != nullptr && target->GetNode() != nullptr)
            record->m_target = target->GetNode();
    }
    return parses;
}

// --- vibration and temperature pages ---------------------------------------------------------------------

void CImportMeasurementPage::SetUpColumns()
{
    m_grid.SetColumnWidth(2, 160);
    m_grid.SetColumnWidth(3, 200);
    // Stands only until the rows are first filled; FillTexts then writes a header with the current
    // unit.
    m_grid.SetItemText(0, 2, InitialHeader());
    m_grid.SetItemText(0, 3, u"Target");
    FillUnits();
}

void CImportMeasurementPage::SetUnit(int unit)
{
    // Must precede FillTexts, which reads the unit for both the header and the values.
    m_unit = unit;
    FillTexts();
}

void CImportMeasurementPage::FillTexts()
{
    m_grid.SetItemText(0, 2, FormatString(u"Measurement (%s)", GetUnitName(m_unit)));
    m_grid.SetFixedColumnCount(1);
    for (int row = m_grid.GetFixedRowCount(); row < m_grid.GetRowCount(); ++row)
    {
        CMeasurmentData* record = RecordOf(m_grid, row);
        if (record == nullptr)
            continue;
        FillCommonTexts(row, *record);
        m_grid.SetItemText(row, 2, FormatValue(*record));
    }
    m_grid.Refresh();
}

void CImportMeasurementPage::OnUnitChange()
{
    auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_UNITS));
    // GetCurSel gives a negative index when nothing is selected, which must not reach GetItemData.
    if (combo == nullptr || combo->GetCurSel() < 0)
        return;
    // The item data holds the unit id, so the entry's position in the list does not matter.
    const int unit = static_cast<int>(combo->GetItemData(combo->GetCurSel()));
    if (unit != m_unit)
        SetUnit(unit);
}

CMeasurementNode* CImportMeasurementPage::ProposeTarget(const CMeasurmentData& record) const
{
    CProject* project = GetLumivaneApp() != nullptr ? GetLumivaneApp()->GetCurrentProject() : nullptr;
    if (project == nullptr)
        return nullptr;
    STargetMatch match;
    // Temperature measurements are looked up 1000 above the record's slot: slot 5 searches for
    // 1005 on the temperature page and for 5 on the vibration page.
    match.slot = m_kind == IMPORT_TEMPERATURE ? record.m_slot + 1000 : record.m_slot;
    match.nodeType = m_kind == IMPORT_TEMPERATURE ? NODE_TEMPERATURE : NODE_VIBRATION;
    (void)project->ForEach(&MatchTargetCallback, &match, true);
    return match.found;
}

CImportDataPage4::CImportDataPage4()
    : CImportMeasurementPage(IDD, IMPORT_VIBRATION, kVibrationUnit)
{
}

CString CImportDataPage4::FormatValue(const CMeasurmentData& record) const
{
    // m_unit serves twice, as the key the value is read under and as the unit whose factor is
    // applied, so a unit offered in the combo must also work as a record key.
    return FormatString(u"%f", ApplyUnitFactor(m_unit, record.GetValueByKey(m_unit)));
}

void CImportDataPage4::FillUnits()
{
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_UNITS)))
    {
        CComboBoxItems fill(*combo);
        FillUnitCombo(fill, m_unit);
        // The entries must be in place first, since SelectUnit searches their texts.
        SelectUnit(*combo, m_unit);
    }
}

CImportDataPage5::CImportDataPage5()
    : CImportMeasurementPage(IDD, IMPORT_TEMPERATURE, UNIT_CELSIUS)
{
}

CString CImportDataPage5::FormatValue(const CMeasurmentData& record) const
{
    // Stored in °C; the header names the shown unit, so the values follow it.
    double value = record.GetValueAt(0);
    // The conversion is linear: with a factor of 1.8 and an offset of 32, 25.0 becomes 25 * 1.8 +
    // 32 = 77.0. A unit id that is not found leaves the value in °C.
    if (const SUnitInfo* unit = FindUnitById(m_unit); unit != nullptr && m_unit != UNIT_CELSIUS)
        value = value * unit->factor + unit->offset;
    return FormatString(u"%.1f", value);
}

void CImportDataPage5::FillUnits()
{
    if (auto* combo = dynamic_cast<CComboBox*>(GetDlgItem(IDC_UNITS)))
    {
        CComboBoxItems fill(*combo);
        FillTemperatureUnitCombo(fill, m_unit);
        SelectUnit(*combo, m_unit);
    }
}

// --- balancing page -----------------------------------------------------------------------------------

CImportDataPage6::CImportDataPage6()
    : CImportDataPage(IDD, IMPORT_BALANCING, 0)
{
}

void CImportDataPage6::SetUpColumns()
{
    // The base page made four columns; the fifth must exist before the loop writes its header.
    m_grid.SetColumnCount(5);
    const char16_t* headers[] = {u"Weight", u"Angle", u"Improvement"};
    for (int col = 2; col < 5; ++col)
    {
        m_grid.SetColumnWidth(col, 90);
        m_grid.SetItemText(0, col, headers[col - 2]);
    }
}

void CImportDataPage6::FillGrid()
{
    for (int row = m_grid.GetFixedRowCount(); row < m_grid.GetRowCount(); ++row)
    {
        CMeasurmentData* record = RecordOf(m_grid, row);
        if (record == nullptr)
            continue;
        FillCommonTexts(row, *record);
        // The order must match the headers in SetUpColumns: column 2 takes the first key, column 4
        // the last.
        const int keys[] = {kWeightKey, kAngleKey, kImprovementKey};
        for (int col = 2; col < 5; ++col)
            m_grid.SetItemText(row, col, FormatString(u"%f", record->GetValueByKey(keys[col - 2])));
    }
    m_grid.Refresh();
}

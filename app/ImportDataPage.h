#pragma once

#include "gui/lib/grid/GridCtrlEx.h"
#include "gui/lib/gui/DialogEx.h"
#include "gui/lib/pageset/ImplPage.h"
#include "gui/lib/pageset/ImplWizardPage.h"

#include <vector>

class CMeasurmentData;
class CMeasurementNode;
struct ImportContext;

// A grid page of the import wizard: one row per downloaded reading of one kind, with its timestamp, its
// value and (vibration, temperature) the measurement it is filed under. Edits stay in the grid until the
// commit page writes each row back into its record.
class CImportDataPage
    : public lib::pageset::CImplWizardPage<lib::pageset::CImplDialogPage<lib::gui::CDialogEx>>
{
    using Base = lib::pageset::CImplWizardPage<lib::pageset::CImplDialogPage<lib::gui::CDialogEx>>;

public:
    static constexpr int IDC_UNITS = 1009;
    static constexpr int IDC_GRID = 1020;
    static constexpr int kMargin = 8;
    static constexpr int kGridTop = 32;
    // The half second within which a picked timestamp counts as the record's own.
    static constexpr double kSameTimestamp = 5.787037037037037e-6;

    CImportDataPage(UINT templateId, int kind, int unit);

    BOOL OnInitDialog() override;
    void OnSize(int cx, int cy);
    void OnActivatePage(bool first) override;
    // The first data row whose number is at least the cursor, which takes that number; -1 when none.
    [[nodiscard]] int FindNextRow(int& cursor) const;
    // Writes the row's timestamp and target into its record; false for a row without record or a
    // timestamp text that does not parse.
    bool CommitRow(int row);

    // The records this page lists, in buffer order.
    [[nodiscard]] std::vector<CMeasurmentData*> ListedRecords() const;
    [[nodiscard]] static bool IsListed(int kind, const CMeasurmentData& record);
    [[nodiscard]] lib::gui::CGridCtrlEx& GetGrid() { return m_grid; }
    [[nodiscard]] ImportContext* GetContext() const { return static_cast<ImportContext*>(GetWizardData()); }
    [[nodiscard]] int GetKind() const { return m_kind; }
    [[nodiscard]] int GetUnit() const { return m_unit; }
    [[nodiscard]] bool IsFilled() const { return m_filled; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The value columns' headers and widths, after the common ones.
    virtual void SetUpColumns() = 0;
    // The texts of every row.
    virtual void FillTexts() = 0;
    // Row and record column and, with one timestamp for all, the timestamp column.
    void FillCommonTexts(int row, CMeasurmentData& record);
    virtual void OnUnitChange() {}

    lib::gui::CGridCtrlEx m_grid;
    bool m_filled = false;
    int m_kind;
    int m_unit;

private:
    void BuildRows();
};

// Shows a value column in a unit of its own and a target column of measurements of one type.
class CImportMeasurementPage : public CImportDataPage
{
public:
    using CImportDataPage::CImportDataPage;

    // Shows the values in the unit; the targets stay as they are.
    virtual void SetUnit(int unit);
    // The measurement of the page's type whose slot is the record's; the last one in the walk.
    [[nodiscard]] CMeasurementNode* ProposeTarget(const CMeasurmentData& record) const;

protected:
    void SetUpColumns() override;
    void FillTexts() override;
    void OnUnitChange() override;
    [[nodiscard]] virtual CString FormatValue(const CMeasurmentData& record) const = 0;
    [[nodiscard]] virtual CString InitialHeader() const = 0;
    virtual void FillUnits() = 0;
};

class CImportDataPage4 : public CImportMeasurementPage
{
public:
    static constexpr UINT IDD = 324;
    CImportDataPage4();

protected:
    [[nodiscard]] CString FormatValue(const CMeasurmentData& record) const override;
    [[nodiscard]] CString InitialHeader() const override { return u"Measurment (mm/s)"; }
    void FillUnits() override;
};

class CImportDataPage5 : public CImportMeasurementPage
{
public:
    static constexpr UINT IDD = 353;
    CImportDataPage5();

protected:
    [[nodiscard]] CString FormatValue(const CMeasurmentData& record) const override;
    [[nodiscard]] CString InitialHeader() const override { return u"Measurment (°C)"; }
    void FillUnits() override;
};

class CImportDataPage6 : public CImportDataPage
{
public:
    static constexpr UINT IDD = 352;
    CImportDataPage6();

    void FillGrid();

protected:
    void SetUpColumns() override;
    void FillTexts() override { FillGrid(); }
};

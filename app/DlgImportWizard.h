#pragma once

#include "app/instrument/InstrumentConnector.h"
#include "core/lib/utils/RefPtr.h"
#include "gui/lib/pageset/ImplPageSetWizard.h"
#include "gui/shared/BaseDialog.h"
#include "platform/base/OleDateTime.h"
#include "platform/base/String.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class CImportDataPage4;
class CImportDataPage5;
class CImportDataPage6;
class CImportDataPage;

// What the download worker needs, shared with it: the worker may outlive a wizard whose driver ignores
// the abort, and must not find its connector freed.
struct ImportWorkerState
{
    std::shared_ptr<CInstrumentConnector> connector;
    CString port;
    bool wanted[3] = {true, true, false};
    // Lines of failures that the library did not log; read only after the worker has ended.
    std::vector<CString> failures;
    std::atomic<bool> done{false};
};

// The import wizard's data block, handed to every page.
struct ImportContext
{
    CString port;
    std::shared_ptr<CInstrumentConnector> connector;
    int oneTimestamp = 0;
    COleDateTime timestamp;
    std::thread worker;
    std::shared_ptr<ImportWorkerState> workerState;
    int ticks = 0;
    CImportDataPage4* vibrationPage = nullptr;
    CImportDataPage5* temperaturePage = nullptr;
    CImportDataPage6* balancingPage = nullptr;
    int commitCursor = 0;
    int commitKind = -1;
    bool wantVibration = true;
    bool wantTemperature = true;
    bool wantBalancing = false;
};

// The kind written back after `kind` (-1: the first wanted one); -1 when none remains.
[[nodiscard]] int NextImportKind(const ImportContext& context, int kind);
// The "COMn" names among the system's device names, sorted as strings; duplicates stay.
[[nodiscard]] std::vector<CString> FilterSerialPortNames(const std::vector<CString>& deviceNames);
// The serial ports of the machine by the filter above.
void EnumerateSerialPorts(std::vector<CString>& list);
// The text before the first " [", or the whole text.
[[nodiscard]] CString StripPortDescription(const CString& text);
// The download: open, the wanted reads in kind order, close.
void ImportReaderThread(ImportWorkerState& state);

// Downloads the instrument's readings, shows them in grids and files them into the project on Finish.
class CDlgImportWizard : public lib::pageset::CImplPageSetWizard<shared::CBaseDialog>
{
    using Base = lib::pageset::CImplPageSetWizard<shared::CBaseDialog>;

public:
    static constexpr UINT kTemplateId = 319;
    static constexpr int kIntroPage = 320;
    static constexpr int kPortPage = 321;
    static constexpr int kDownloadPage = 322;
    static constexpr int kTimestampPage = 323;
    static constexpr int kVibrationPage = 324;
    static constexpr int kTemperaturePage = 353;
    static constexpr int kBalancingPage = 352;
    static constexpr int kCommitPage = 325;
    static constexpr UINT_PTR kDownloadTimer = 100;
    static constexpr UINT_PTR kCommitTimer = 0;
    static constexpr int kTimeoutTicks = 600;

    explicit CDlgImportWizard(CWnd* parent = nullptr, const CString& driverName = u"InstrumentZ6.dll");
    ~CDlgImportWizard() override;
    CDlgImportWizard(const CDlgImportWizard&) = delete;
    CDlgImportWizard& operator=(const CDlgImportWizard&) = delete;

    BOOL OnInitDialog() override;
    LRESULT OnPageCallback(HWND page, int pageId, UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnOK() override;
    void OnCancel() override;

    [[nodiscard]] ImportContext& GetContext() { return m_context; }
    [[nodiscard]] CImportDataPage* GetGridPage(int kind) const;
    [[nodiscard]] bool IsWorkerRunning() const;
    // Whether any row was written back on the commit page.
    [[nodiscard]] bool HasCommittedRows() const { return m_rowsWritten > 0; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnPortPage(CWnd& page, UINT message, WPARAM wParam, LPARAM lParam);
    void OnDownloadPage(CWnd& page, UINT message, WPARAM wParam, LPARAM lParam);
    void OnDownloadTick(CWnd& page);
    void OnTimestampPage(CWnd& page, UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommitPage(CWnd& page, UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommitTick(CWnd& page);
    void StartWorker();
    // Asks the driver to abort and waits for the worker, handling the messages it sends meanwhile.
    void StopWorker();
    // Ends the worker thread that has finished.
    void JoinWorker();
    [[nodiscard]] int NextGridPage(int after) const;
    void UpdatePortButtons(CWnd& page);

    ImportContext m_context;
    std::vector<CRefPtr<CImportDataPage>> m_gridPages;
    int m_rowsWritten = 0;
    bool m_commitDone = false;
    bool m_recordsCommitted = false;
};

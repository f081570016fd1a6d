/*
 * Leads an instrument import through its pages. The port page collects the port and the kinds
 * wanted, the download page runs a worker thread and polls it by timer, the timestamp page may set
 * one common time, and a grid page follows for each wanted kind. The commit page then writes the
 * rows back one per tick, and Finish files the records in the project. The pages share m_context,
 * while the worker has its own ImportWorkerState; its done flag must be set before the dialog
 * reads the connector's log or the failures.
 */
#include "app/DlgImportWizard.h"

#include "app/AboutDlg.h"
#include "app/DlgError.h"
#include "app/DlgPickTimestamp.h"
#include "app/ImportDataPage.h"
#include "app/LumivaneApp.h"
#include "core/lib/utils/StringUtils.h"
#include "platform/base/Prompt.h"
#include "platform/base/SerialPorts.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/DateTimeCtrl.h"
#include "platform/ui/MessageQueue.h"
#include "platform/ui/ProgressCtrl.h"

#include <algorithm>
#include <cwctype>
#include <iterator>
#include <utility>

namespace
{

// These ids are unique only within a page: 1012 is the monitoring box on the port page and the
// individual choice on the timestamp page. Controls are therefore looked up through their page.
constexpr int IDC_PORTS = 1009;
constexpr int IDC_BALANCING = 1011;
constexpr int IDC_MONITORING = 1012;
constexpr int IDC_PROGRESS = 1010;
constexpr int IDC_INDIVIDUAL = 1012;
constexpr int IDC_ONE_TIMESTAMP = 1013;
constexpr int IDC_DATE = 1014;
constexpr int IDC_TIME = 1015;
constexpr int kLastRecordNumber = 100;
constexpr int kAbortRepeatMs = 200;

constexpr const char16_t* kTimeoutLine = u"Timeout..";
constexpr const char16_t* kTimeoutOpenLine =
    u"Timeout.. Failed to open port. Make sure the serial port is not inuse by another application";

CProgressCtrl* Progress(CWnd& page)
{
    return dynamic_cast<CProgressCtrl*>(page.GetDlgItem(IDC_PROGRESS));
}

void SetProgress(CWnd& page, int position)
{
    if (CProgressCtrl* progress = Progress(page))
        progress->SetPos(position);
}

void ResetProgress(CWnd& page)
{
    if (CProgressCtrl* progress = Progress(page))
    {
        progress->SetPos(0);
        progress->SetRange(0, 100);
    }
}

CString ComboText(const CWnd& page, int maxChars)
{
    CString text;
    page.GetDlgItemText(IDC_PORTS, text);
    return text.GetLength() > maxChars ? text.Left(maxChars) : text;
}

// Replaces the whole button mask that lParam points to, whereas ClearButtons takes away single
// bits and leaves the others. A null lParam is ignored by both.
void SetButtons(LPARAM lParam, unsigned mask)
{
    if (auto* buttons = reinterpret_cast<int*>(lParam))
        *buttons = static_cast<int>(mask);
}

void ClearButtons(LPARAM lParam, unsigned mask)
{
    if (auto* buttons = reinterpret_cast<int*>(lParam))
        *buttons &= ~static_cast<int>(mask);
}

void SetNextPage(LPARAM lParam, int id)
{
    if (auto* next = reinterpret_cast<int*>(lParam))
        *next = id;
}

} // namespace

// Walks the wanted kinds in the order vibration, temperature, balancing. -1 is both the start and
// the end: with only balancing wanted, -1 leads to balancing and balancing leads back to -1.
int NextImportKind(const ImportContext& context, int kind)
{
    switch (kind)
    {
    case -1:
        if (context.wantVibration)
            return IMPORT_VIBRATION;
        // A kind that is not wanted falls into the next case, which tests the kind after it.
        [[fallthrough]];
    case IMPORT_VIBRATION:
        if (context.wantTemperature)
            return IMPORT_TEMPERATURE;
        [[fallthrough]];
    case IMPORT_TEMPERATURE:
        return context.wantBalancing ? IMPORT_BALANCING : -1;
    default:
        return -1;
    }
}

// Keeps names that begin with COM in any case followed by a digit, and rebuilds them from the
// number: "com07 x" becomes "COM7", while "COM" and "COMX" are dropped. Equal results are not
// merged.
std::vector<CString> FilterSerialPortNames(const std::vector<CString>& deviceNames)
{
    std::vector<CString> ports;
    for (const CString& name : deviceNames)
    {
        if (name.GetLength() <= 3 || name.Left(3).CompareNoCase(u"COM") != 0 ||
            !std::iswdigit(static_cast<wint_t>(name[3])))
            continue;
        int number = 0;
        // The bound stops the number before it can overflow an int: the largest value still
        // extended is 99999999, which gives at most 999999999.
        for (int i = 3;
             i < name.GetLength() && std::iswdigit(static_cast<wint_t>(name[i])) && number < 100000000; ++i)
            number = number * 10 + (name[i] - u'0');
        ports.push_back(FormatString(u"COM%d", number));
    }
    // This is text order, not number order, so COM10 comes before COM2.
    std::sort(ports.begin(), ports.end(),
              [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
    return ports;
}

void EnumerateSerialPorts(std::vector<CString>& list)
{
    std::vector<CString> names;
    for (const platform::SSerialPort& port : platform::EnumerateSerialPorts())
        names.push_back(port.name);
    list = FilterSerialPortNames(names);
}

CString StripPortDescription(const CString& text)
{
    // "COM3 [Adapter]" gives "COM3"; a text without the bracket is returned whole.
    const int at = text.Find(u" [");
    return at < 0 ? text : text.Left(at);
}

// Runs on the worker thread and touches only the state and its connector, never the dialog's
// context. Every path reaches the end, where done is set, because StopWorker waits for that flag
// without a time limit.
void ImportReaderThread(ImportWorkerState& state)
{
    CInstrumentConnector& connector = *state.connector;
    state.port = StripPortDescription(state.port);
    // A library that was not loaded has told the user already; one without the open entry cannot download.
    if (connector.IsLoaded() && connector.HasOpenEntry())
    {
        // The log's length before the work shows later whether the library has reported a failure
        // itself. A line is added to the failures only if the log has not grown, so that one
        // failure is not listed twice.
        const size_t logged = connector.GetLog().size();
        if (connector.OpenInstrument(state.port) == 0)
        {
            for (int kind = IMPORT_VIBRATION; kind <= IMPORT_BALANCING; ++kind)
            {
                if (!state.wanted[kind])
                    continue;
                if (!connector.ReadInstrumentData(kind))
                {
                    // Failures the library does not log would otherwise pass as a download without readings.
                    if (connector.GetLog().size() == logged)
                        state.failures.push_back(u"Failed to read measurements from instrument");
                    // The first kind that fails ends the download; the kinds after it are not
                    // tried, but the instrument is still closed below.
                    break;
                }
            }
        }
        else if (connector.GetLog().size() == logged)
        {
            state.failures.push_back(FormatString(u"Failed to open port %s", state.port));
        }
        connector.CloseInstrument();
    }
    else if (connector.IsLoaded())
    {
        state.failures.push_back(u"Instrument driver file not valid. You need to reinstall the application.");
    }
    // This must stay the last write to the state: once the flag is set, the dialog's thread reads
    // the failures and the log. The wake-up follows it, so that a waiting StopWorker finds the
    // flag already set.
    state.done.store(true);
    platform::ui::WakeSentMessageWait();
}

CDlgImportWizard::CDlgImportWizard(CWnd* parent, const CString& driverName)
    : Base(kTemplateId, parent)
{
    // The connector is shared, as the worker's state holds a reference to it as well.
    m_context.connector = std::make_shared<CInstrumentConnector>(driverName);
    m_context.timestamp = COleDateTime::GetCurrentTime();
    SetWizardData(&m_context);
}

CDlgImportWizard::~CDlgImportWizard()
{
    // The records and the library go with the connector: never while the worker is inside it.
    StopWorker();
    if (m_context.connector)
        m_context.connector->SetNotifyWindow(nullptr);
}

BOOL CDlgImportWizard::OnInitDialog()
{
    m_context.port.Empty();
    m_context.oneTimestamp = 0;
    m_context.timestamp = COleDateTime::GetCurrentTime();
    m_gridPages.clear();
    auto* vibration = new CImportDataPage4;
    auto* temperature = new CImportDataPage5;
    auto* balancing = new CImportDataPage6;
    m_gridPages = {vibration, temperature, balancing};
    m_context.vibrationPage = vibration;
    m_context.temperaturePage = temperature;
    m_context.balancingPage = balancing;
    // All the pages are added, whatever is wanted later. The grid pages of unwanted kinds are
    // passed over by NextGridPage when a page asks for its successor.
    AddDialogPage(u"1", kIntroPage);
    AddDialogPage(u"2", kPortPage);
    AddDialogPage(u"3", kDownloadPage);
    AddDialogPage(u"4", kTimestampPage);
    AddPage(u"5", vibration);
    AddPage(u"6", temperature);
    AddPage(u"7", balancing);
    AddDialogPage(u"8", kCommitPage);
    Start();
    return Base::OnInitDialog();
}

// Gives null for -1 or an unknown kind, which OnCommitTick treats as a page without rows.
CImportDataPage* CDlgImportWizard::GetGridPage(int kind) const
{
    switch (kind)
    {
    case IMPORT_VIBRATION:
        return m_context.vibrationPage;
    case IMPORT_TEMPERATURE:
        return m_context.temperaturePage;
    case IMPORT_BALANCING:
        return m_context.balancingPage;
    default:
        return nullptr;
    }
}

bool CDlgImportWizard::IsWorkerRunning() const
{
    // A finished thread stays joinable until it is joined, so the done flag has to be checked too.
    return m_context.worker.joinable() && m_context.workerState && !m_context.workerState->done.load();
}

LRESULT CDlgImportWizard::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The connector sends its progress to the download page; one reaching the wizard itself does nothing.
    if (message == WM_INSTRUMENT_PROGRESS)
        return 0;
    return Base::WindowProc(message, wParam, lParam);
}

// Sends each page's messages to its handler by page id. The return value is always 0; answers such
// as the button mask or the next page's id are written through the pointer in lParam.
LRESULT CDlgImportWizard::OnPageCallback(HWND pageWindow, int pageId, UINT message, WPARAM wParam,
                                         LPARAM lParam)
{
    CWnd* page = CWnd::FromHandle(pageWindow);
    if (page == nullptr)
        return 0;
    const bool nextPage = message == WM_PAGESET && wParam == PSC_NEXTPAGE;
    switch (pageId)
    {
    case kPortPage:
        OnPortPage(*page, message, wParam, lParam);
        break;
    case kDownloadPage:
        OnDownloadPage(*page, message, wParam, lParam);
        break;
    case kTimestampPage:
        OnTimestampPage(*page, message, wParam, lParam);
        break;
    case kVibrationPage:
    case kTemperaturePage:
    case kBalancingPage:
        if (nextPage)
            SetNextPage(lParam, NextGridPage(pageId));
        break;
    case kCommitPage:
        OnCommitPage(*page, message, wParam, lParam);
        break;
    default:
        break;
    }
    return 0;
}

// With vibration and balancing wanted, the timestamp page leads to the vibration page, that one to
// the balancing page, and that one to the commit page.
int CDlgImportWizard::NextGridPage(int after) const
{
    // The grid pages follow the order of the kinds wanted, the commit page after the last.
    constexpr std::pair<int, int> kGridPages[] = {
        {IMPORT_VIBRATION, kVibrationPage},
        {IMPORT_TEMPERATURE, kTemperaturePage},
        {IMPORT_BALANCING, kBalancingPage},
    };
    int kind = -1;
    // The timestamp page stands before all grids, so the search starts at -1. A page that is
    // neither this one nor a grid leads straight to the commit page.
    if (after != kTimestampPage)
    {
        const auto* found = std::find_if(std::begin(kGridPages), std::end(kGridPages),
                                         [after](const auto& grid) { return grid.second == after; });
        if (found == std::end(kGridPages))
            return kCommitPage;
        kind = found->first;
    }
    const int next = NextImportKind(m_context, kind);
    for (const auto& [gridKind, page] : kGridPages)
    {
        if (gridKind == next)
            return page;
    }
    return kCommitPage;
}

// --- port page -----------------------------------------------------------------------------------------

void CDlgImportWizard::UpdatePortButtons(CWnd& page)
{
    m_context.port = ComboText(page, 1023);
    const bool wanted =
        page.IsDlgButtonChecked(IDC_BALANCING) != 0 || page.IsDlgButtonChecked(IDC_MONITORING) != 0;
    // Next needs both a port text and at least one ticked box.
    ChangeEnabledButtons(WB_NEXT, !m_context.port.IsEmpty() && wanted ? static_cast<unsigned>(WB_NEXT) : 0U);
}

void CDlgImportWizard::OnPortPage(CWnd& page, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* ports = dynamic_cast<CComboBox*>(page.GetDlgItem(IDC_PORTS));
    switch (message)
    {
    case WM_INITDIALOG:
    {
        std::vector<CString> names;
        EnumerateSerialPorts(names);
        if (ports != nullptr)
        {
            for (const CString& name : names)
                ports->AddString(name);
            ports->SetCurSel(0);
        }
        if (names.empty())
        {
            CString text(u"No serial port available. Make sure USB adapter is installed. \r\n Go to ");
            text += CAboutDlg::kMakerAddress;
            text += u" for more information";
            (void)platform::GetPrompt().MessageBox(text, u"Serial port..", MB_ICONERROR);
            return;
        }
        // Matches the list entry selected above, so the context holds a port even if the user
        // never touches the list.
        m_context.port = names.front();
        return;
    }
    case WM_COMMAND:
    {
        const UINT id = LOWORD(wParam);
        const UINT code = HIWORD(wParam);
        if (((id == IDC_BALANCING || id == IDC_MONITORING) && code == BN_CLICKED) ||
            (id == IDC_PORTS && code == CBN_SELENDOK))
            UpdatePortButtons(page);
        return;
    }
    case WM_PAGESET:
        break;
    default:
        return;
    }
    switch (wParam)
    {
    case PSC_ACTIVATE:
        // SelectString matches by prefix from the top of the list. In text order COM1 stands ahead
        // of COM10, so looking for COM1 finds the right entry.
        if (!m_context.port.IsEmpty() && ports != nullptr)
            (void)ports->SelectString(-1, m_context.port);
        break;
    case PSC_BUTTONS:
        // Next starts out disabled; UpdatePortButtons enables it after a click on a box or a
        // choice of port.
        ClearButtons(lParam, WB_NEXT);
        break;
    case PSC_LEAVE:
        m_context.port = ComboText(page, 126);
        // One box stands for both monitoring kinds, so vibration and temperature are wanted
        // together or not at all.
        m_context.wantVibration = m_context.wantTemperature = page.IsDlgButtonChecked(IDC_MONITORING) != 0;
        m_context.wantBalancing = page.IsDlgButtonChecked(IDC_BALANCING) != 0;
        break;
    default:
        break;
    }
}

// --- download page -------------------------------------------------------------------------------------

void CDlgImportWizard::StartWorker()
{
    // Assigning to a thread that is still joinable would terminate the program.
    if (m_context.worker.joinable())
        return;
    // The worker gets copies of the port and the choices, so it shares no plain fields with the
    // pages. The lambda holds the state by shared pointer, which keeps it alive until the thread
    // ends.
    auto state = std::make_shared<ImportWorkerState>();
    state->connector = m_context.connector;
    state->port = m_context.port;
    state->wanted[IMPORT_VIBRATION] = m_context.wantVibration;
    state->wanted[IMPORT_TEMPERATURE] = m_context.wantTemperature;
    state->wanted[IMPORT_BALANCING] = m_context.wantBalancing;
    m_context.workerState = state;
    m_context.ticks = 0;
    m_context.worker = std::thread([state] { ImportReaderThread(*state); });
}

// Blocks without handling messages, so call it only once done is set. A worker still sending its
// progress to the page would wait for this thread while this thread waits for it.
void CDlgImportWizard::JoinWorker()
{
    if (m_context.worker.joinable())
        m_context.worker.join();
}

void CDlgImportWizard::StopWorker()
{
    // Nothing to do when the worker never started or was joined earlier, so OnCancel and the
    // destructor can both call this.
    if (!m_context.worker.joinable())
        return;
    const std::shared_ptr<ImportWorkerState> state = m_context.workerState;
    // The worker may be blocked sending its progress to the page: its messages are handled meanwhile. An
    // abort that came while the driver was still opening the port is lost, so it is repeated.
    while (!state->done.load())
    {
        m_context.connector->AbortInstrument();
        (void)platform::ui::WaitHandlingSentMessages([&state] { return state->done.load(); }, kAbortRepeatMs);
    }
    JoinWorker();
}

void CDlgImportWizard::OnDownloadPage(CWnd& page, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        ResetProgress(page);
        return;
    case WM_TIMER:
        if (wParam == kDownloadTimer)
            OnDownloadTick(page);
        return;
    case WM_INSTRUMENT_PROGRESS:
        switch (wParam)
        {
        case INSTRUMENT_PROGRESS_SHOW:
            if (CProgressCtrl* progress = Progress(page))
                progress->ShowWindow(SW_SHOW);
            SetProgress(page, 20);
            break;
        case INSTRUMENT_PROGRESS_FULL:
            SetProgress(page, 100);
            break;
        case INSTRUMENT_PROGRESS_POSITION:
            SetProgress(page, static_cast<int>(lParam));
            break;
        default:
            break;
        }
        return;
    case WM_PAGESET:
        break;
    default:
        return;
    }
    switch (wParam)
    {
    case PSC_BUTTONS:
        // Cancel is the only button during the download; OnDownloadTick moves the wizard on by
        // itself when the worker succeeds.
        SetButtons(lParam, WB_CANCEL);
        break;
    case PSC_ACTIVATE:
        // The worker runs once per wizard.
        if (m_context.worker.joinable())
            break;
        page.SetTimer(kDownloadTimer, 100);
        // Set before the worker starts, so that its first progress messages already have a window
        // to go to.
        m_context.connector->SetNotifyWindow(&page);
        StartWorker();
        break;
    default:
        break;
    }
}

void CDlgImportWizard::OnDownloadTick(CWnd& page)
{
    if (!m_context.workerState)
        return;
    if (!m_context.workerState->done.load())
    {
        ++m_context.ticks;
        // The timer runs at 100 ms, so ten ticks make about one second. The count covers the whole
        // download and does not start again when progress arrives.
        if (m_context.ticks <= kTimeoutTicks)
            return;
        // The timer goes first, because the error dialog below runs its own message loop and
        // further ticks would enter this function again.
        page.KillTimer(kDownloadTimer);
        // The log is read only once the worker has left the library.
        StopWorker();
        std::vector<CString> lines = m_context.connector->GetLog();
        // An empty log means the library reported nothing, so the line about opening the port is
        // used; otherwise the short line follows what was logged.
        lines.emplace_back(lines.empty() ? kTimeoutOpenLine : kTimeoutLine);
        (void)ShowErrorList(lines);
        // Posted, not sent, so that this timer handler has returned before the wizard is
        // cancelled.
        PostMessage(WM_COMMAND, IDCANCEL);
        return;
    }
    page.KillTimer(kDownloadTimer);
    JoinWorker();
    std::vector<CString> lines = m_context.connector->GetLog();
    lines.insert(lines.end(), m_context.workerState->failures.begin(), m_context.workerState->failures.end());
    // A single line in the log or the failures is enough to end the import, even if some kinds
    // were read.
    if (lines.empty())
    {
        SendMessage(WM_COMMAND, lib::pageset::kWizardNextId);
        return;
    }
    (void)ShowErrorList(lines);
    PostMessage(WM_COMMAND, IDCANCEL);
}

// --- timestamp page ------------------------------------------------------------------------------------

void CDlgImportWizard::OnTimestampPage(CWnd& page, UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto enablePickers = [&page](bool enable)
    {
        for (const int id : {IDC_DATE, IDC_TIME})
        {
            if (CWnd* picker = page.GetDlgItem(id))
                picker->EnableWindow(enable ? TRUE : FALSE);
        }
    };
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED)
    {
        if (LOWORD(wParam) == IDC_INDIVIDUAL)
            enablePickers(false);
        else if (LOWORD(wParam) == IDC_ONE_TIMESTAMP)
            enablePickers(true);
        return;
    }
    if (message != WM_PAGESET)
        return;
    switch (wParam)
    {
    case PSC_ACTIVATE:
        // The download cannot be gone back to.
        ClearHistory();
        // The choice comes from the context, so it survives leaving the page and returning to it.
        page.CheckRadioButton(IDC_INDIVIDUAL, IDC_ONE_TIMESTAMP,
                              m_context.oneTimestamp != 0 ? IDC_ONE_TIMESTAMP : IDC_INDIVIDUAL);
        enablePickers(m_context.oneTimestamp != 0);
        break;
    case PSC_BUTTONS:
        ClearButtons(lParam, WB_PREVIOUS);
        break;
    case PSC_LEAVE:
    {
        m_context.oneTimestamp = page.IsDlgButtonChecked(IDC_ONE_TIMESTAMP) != 0 ? 1 : 0;
        if (m_context.oneTimestamp == 0)
            break;
        const auto* date = dynamic_cast<CDateTimeCtrl*>(page.GetDlgItem(IDC_DATE));
        const auto* time = dynamic_cast<CDateTimeCtrl*>(page.GetDlgItem(IDC_TIME));
        COleDateTime day;
        COleDateTime clock;
        // Both pickers must hold a valid value; otherwise the timestamp keeps the time taken when
        // the wizard opened, or the one set on an earlier leave.
        if (date != nullptr && time != nullptr && date->GetTime(day) == GDT_VALID &&
            time->GetTime(clock) == GDT_VALID)
            m_context.timestamp = CombineDateAndTime(day, clock);
        break;
    }
    case PSC_NEXTPAGE:
        SetNextPage(lParam, NextGridPage(kTimestampPage));
        break;
    default:
        break;
    }
}

// --- commit page ---------------------------------------------------------------------------------------

void CDlgImportWizard::OnCommitPage(CWnd& page, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        ResetProgress(page);
        // Starts with the first wanted kind. If none is wanted this is -1, and the first tick goes
        // straight to the end.
        m_context.commitKind = NextImportKind(m_context, -1);
        m_context.commitCursor = 0;
        m_rowsWritten = 0;
        m_commitDone = false;
        page.SetTimer(kCommitTimer, 100);
        return;
    case WM_TIMER:
        if (wParam == kCommitTimer)
            OnCommitTick(page);
        return;
    case WM_PAGESET:
        // No button is offered while rows are being written; OnCommitTick enables one when it is
        // done.
        if (wParam == PSC_BUTTONS)
            SetButtons(lParam, 0);
        return;
    default:
        return;
    }
}

// Writes at most one row and returns, which lets the dialog handle messages and redraw the
// progress between rows. The position is kept in commitKind and commitCursor from tick to tick.
void CDlgImportWizard::OnCommitTick(CWnd& page)
{
    // A timer message that was already queued can still arrive after KillTimer.
    if (m_commitDone)
        return;
    while (m_context.commitKind != -1)
    {
        CImportDataPage* grid = GetGridPage(m_context.commitKind);
        int cursor = m_context.commitCursor;
        const int row = grid != nullptr ? grid->FindNextRow(cursor) : -1;
        if (row != -1)
        {
            (void)grid->CommitRow(row);
            ++m_rowsWritten;
            // Every listed row is written back, the temperature record numbered 100 included.
            m_context.commitCursor = cursor + 1;
            // Cursor 100 would give 101, so the position is capped at 100, the end of the bar's
            // range.
            SetProgress(page, std::min(cursor + 1, kLastRecordNumber));
            return;
        }
        // No row is left for this kind. The loop goes on with the next kind in the same tick, so a
        // kind without rows costs no extra wait.
        m_context.commitKind = NextImportKind(m_context, m_context.commitKind);
        m_context.commitCursor = 0;
    }
    page.KillTimer(kCommitTimer);
    m_commitDone = true;
    // Without a written row there is nothing to file, so only Cancel is offered and OnOK refuses
    // as well.
    if (m_rowsWritten > 0)
    {
        SetProgress(page, 100);
        SetEnabledButtons(WB_FINISH);
    }
    else
    {
        SetEnabledButtons(WB_CANCEL);
    }
}

void CDlgImportWizard::OnOK()
{
    // Finish exists only once the commit page has written rows back; the records are filed only once.
    if (!m_commitDone || m_rowsWritten == 0 || (GetEnabledButtons() & WB_FINISH) == 0)
        return;
    if (!m_recordsCommitted)
    {
        // Set before the loop, so that another OK arriving during the filing does not file the
        // records a second time.
        m_recordsCommitted = true;
        CProject* project = GetLumivaneApp() != nullptr ? GetLumivaneApp()->GetCurrentProject() : nullptr;
        CInstrumentConnector& connector = *m_context.connector;
        for (int index = 0; index < connector.GetBufferCount(); ++index)
        {
            // Indexes without a record are skipped.
            if (CMeasurmentData* record = connector.FindBuffer(index))
                (void)record->Commit(project);
        }
    }
    Base::OnOK();
}

void CDlgImportWizard::OnCancel()
{
    // Nothing downloaded reaches the project; the worker leaves the library before the dialog ends.
    StopWorker();
    Base::OnCancel();
}

#pragma once

#include "app/instrument/InstrumentDriver.h"
#include "app/instrument/MeasurmentData.h"
#include "platform/base/Module.h"
#include "platform/base/String.h"

#include <memory>
#include <vector>

class CWnd;

// Binds the program to the instrument driver library: loads it from the program's folder, hands it the two
// callback faces, collects every delivered value into one record per kind and storage slot, and keeps the
// library's log. The callbacks run on the import worker; the user-interface thread reads records and log
// only after the worker has ended, and calls nothing but AbortInstrument while it runs.
class CInstrumentConnector : public IDataHandler, public ICallbackHandler
{
public:
    static constexpr int kSlotsPerKind = 1000;
    static constexpr int kKinds = 3;

    // Loads the library at once; `libraryName` is the library's "Name.dll" form.
    explicit CInstrumentConnector(const CString& libraryName = u"InstrumentZ6.dll");
    ~CInstrumentConnector() override;
    CInstrumentConnector(const CInstrumentConnector&) = delete;
    CInstrumentConnector& operator=(const CInstrumentConnector&) = delete;

    int OnValue(int kind, int slot, int valueIndex, const double* values, int count) override;
    int OnRecord(int kind, int slot, int ignored, int valueIndex, double value) override;
    // True when the abort and read entries exist; tells the user otherwise.
    virtual bool Load();
    // False when nothing was loaded.
    virtual bool Unload();
    int OnProgress(int code, int value) override;
    int OnLogMessage(const char16_t* text) override;

    // False without the read entry, on a non-zero result and on any exception.
    [[nodiscard]] bool ReadInstrumentData(int kind);
    // The driver's result; -1 when the library has no such entry.
    [[nodiscard]] int OpenInstrument(const CString& port);
    void CloseInstrument();
    // The one call allowed while the worker is inside the library.
    void AbortInstrument();
    [[nodiscard]] bool HasOpenEntry() const { return m_openInstrument != nullptr; }
    [[nodiscard]] bool IsLoaded() const { return m_library.IsLoaded(); }

    // The record at kind * 1000 + slot, made on first use; null for an index outside 0 to 2999.
    [[nodiscard]] CMeasurmentData* GetBuffer(int index);
    // The record at that index when one exists; never makes one.
    [[nodiscard]] CMeasurmentData* FindBuffer(int index) const;
    [[nodiscard]] int GetBufferCount() const { return static_cast<int>(m_buffers.size()); }
    void FreeBuffers();
    void DeleteBuffers();

    void SetNotifyWindow(CWnd* window) { m_notifyWindow = window; }
    [[nodiscard]] CWnd* GetNotifyWindow() const { return m_notifyWindow; }
    [[nodiscard]] const std::vector<CString>& GetLog() const { return m_log; }

private:
    // The record of a callback, or null (with the log line) when kind, slot or position is out of range.
    CMeasurmentData* RecordFor(int kind, int slot, int valueIndex);
    void AddLog(const CString& line) { m_log.push_back(line); }
    void ClearEntries();

    CWnd* m_notifyWindow = nullptr;
    CString m_libraryName;
    platform::CModule m_library;
    AbortInstrumentFn m_abortInstrument = nullptr;
    ReadInstrumentDataFn m_readInstrumentData = nullptr;
    OpenInstrumentFn m_openInstrument = nullptr;
    CloseInstrumentFn m_closeInstrument = nullptr;
    std::vector<std::unique_ptr<CMeasurmentData>> m_buffers;
    std::vector<CString> m_log;
};

/*
 * Binds the driver library's entry points to function pointers and forwards calls to them, while
 * the library calls back into the same object. During ReadInstrumentData the values arrive through
 * OnValue and OnRecord, which find or make a record in m_buffers by kind and slot and store into
 * it. Wrappers test their own entry for null, so a driver that did not load turns calls into
 * failures or no-ops. Unload does not call closeInstrument, so an open connection has to be closed
 * first.
 */
#include "app/instrument/InstrumentConnector.h"

#include "core/lib/utils/StringUtils.h"
#include "platform/base/Prompt.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Wnd.h"

namespace
{

// Null when the library exports no such name. The cast checks nothing, so F must match the
// signature that InstrumentDriver.h declares for that name.
template <class F>
F Entry(const platform::CModule& library, const char* name)
{
    return reinterpret_cast<F>(library.GetProcAddress(name));
}

} // namespace

// A failed Load shows its message but does not stop construction. Called from here, Load runs this
// class's version even for a derived object.
CInstrumentConnector::CInstrumentConnector(const CString& libraryName)
    : m_libraryName(libraryName)
{
    Load();
}

CInstrumentConnector::~CInstrumentConnector()
{
    Unload();
}

bool CInstrumentConnector::Load()
{
    Unload();
    // Only the program's own folder: a library found through a search path could be anyone's.
    const CString path = platform::ModulePathInProgramFolder(m_libraryName);
    if (path.IsEmpty() || !m_library.Load(path))
    {
        platform::GetPrompt().MessageBox(
            u"Failed to find instrument driver\r\nMake sure InstrumentZ6.dll is place "
            u"in the same\r\ndirectory as this application",
            u"Instrument driver Z6..", MB_ICONERROR);
        return false;
    }
    m_readInstrumentData = Entry<ReadInstrumentDataFn>(m_library, "readInstrumentData");
    m_abortInstrument = Entry<AbortInstrumentFn>(m_library, "abortInstrument");
    m_openInstrument = Entry<OpenInstrumentFn>(m_library, "openInstrument");
    m_closeInstrument = Entry<CloseInstrumentFn>(m_library, "closeInstrument");
    // Looked up for completeness; this library is never configured.
    (void)Entry<ConfigureInstrumentFn>(m_library, "configureInstrument");
    // Only these two entries are required. Without the other two, OpenInstrument returns -1 and
    // CloseInstrument does nothing. The library stays loaded after this failure, until Unload.
    if (m_abortInstrument == nullptr || m_readInstrumentData == nullptr)
    {
        platform::GetPrompt().MessageBox(
            u"Instrument driver file not valid. You need to reinstall the application.", u"Instrument driver",
            MB_ICONERROR);
        return false;
    }
    return true;
}

void CInstrumentConnector::ClearEntries()
{
    m_abortInstrument = nullptr;
    m_readInstrumentData = nullptr;
    m_openInstrument = nullptr;
    m_closeInstrument = nullptr;
}

bool CInstrumentConnector::Unload()
{
    // Every entry goes with the library, so none is left pointing into freed code.
    ClearEntries();
    if (!m_library.IsLoaded())
        return false;
    m_library.Free();
    return true;
}

bool CInstrumentConnector::ReadInstrumentData(int kind)
{
    if (m_readInstrumentData == nullptr)
        return false;
    try
    {
        // The driver delivers through OnValue and OnRecord before this call returns, on the
        // calling thread.
        return m_readInstrumentData(kind, static_cast<IDataHandler*>(this)) == 0;
    }
    catch (...)
    {
        return false;
    }
}

int CInstrumentConnector::OpenInstrument(const CString& port)
{
    if (m_openInstrument == nullptr)
        return -1;
    // The driver uses the callback for as long as the connection is open, so this object must
    // outlive the connection.
    return m_openInstrument(port.GetString(), static_cast<ICallbackHandler*>(this));
}

void CInstrumentConnector::CloseInstrument()
{
    if (m_closeInstrument != nullptr)
        m_closeInstrument();
}

void CInstrumentConnector::AbortInstrument()
{
    if (m_abortInstrument != nullptr)
        m_abortInstrument();
}

CMeasurmentData* CInstrumentConnector::GetBuffer(int index)
{
    if (index < 0 || index >= kKinds * kSlotsPerKind)
        return nullptr;
    const auto position = static_cast<size_t>(index);
    // Temperature slot 5 has index 1005 and grows the vector to 1006 places, the unused ones null.
    // Growing moves only the owning pointers, so records handed out earlier keep their addresses.
    if (position >= m_buffers.size())
        m_buffers.resize(position + 1);
    if (!m_buffers[position])
        m_buffers[position] = std::make_unique<CMeasurmentData>();
    return m_buffers[position].get();
}

CMeasurmentData* CInstrumentConnector::FindBuffer(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_buffers.size())
        return nullptr;
    return m_buffers[static_cast<size_t>(index)].get();
}

// Destroys the records, which invalidates pointers from GetBuffer and FindBuffer, and asks the
// vector to return its memory; DeleteBuffers keeps that capacity.
void CInstrumentConnector::FreeBuffers()
{
    m_buffers.clear();
    m_buffers.shrink_to_fit();
}

void CInstrumentConnector::DeleteBuffers()
{
    m_buffers.clear();
}

CMeasurmentData* CInstrumentConnector::RecordFor(int kind, int slot, int valueIndex)
{
    CMeasurmentData* record = nullptr;
    // Each part is checked by itself: slot 1000 of kind 0 would otherwise give index 1000, the
    // first temperature record.
    if (kind >= 0 && kind < kKinds && slot >= 0 && slot < kSlotsPerKind && valueIndex >= 0)
        record = GetBuffer(kind * kSlotsPerKind + slot);
    if (record == nullptr)
    {
        AddLog(u"Internal error. Can't allocate buffer");
        return nullptr;
    }
    record->m_kind = kind;
    record->m_slot = slot;
    return record;
}

int CInstrumentConnector::OnValue(int kind, int slot, int valueIndex, const double* values, int count)
{
    CMeasurmentData* record = RecordFor(kind, slot, valueIndex);
    if (record == nullptr)
        return -1;
    if (count != 1 || values == nullptr)
    {
        AddLog(u"Internal error. Only single value data supported");
        return -2;
    }
    // Positions past the vibration range fold onto position 4; the driver sends those through OnRecord.
    record->SetValueAt(values[0], valueIndex + kind * kSlotsPerKind);
    return 0;
}

int CInstrumentConnector::OnRecord(int kind, int slot, int /*ignored*/, int valueIndex, double value)
{
    CMeasurmentData* record = RecordFor(kind, slot, valueIndex);
    if (record == nullptr)
        return -1;
    record->SetValue(valueIndex, value);
    return 1;
}

int CInstrumentConnector::OnProgress(int code, int value)
{
    // SendMessage returns only after the window has handled the message, so the window's thread
    // must not be blocked waiting for the worker.
    if (m_notifyWindow != nullptr)
        m_notifyWindow->SendMessage(WM_INSTRUMENT_PROGRESS, static_cast<WPARAM>(code),
                                    static_cast<LPARAM>(value));
    return 0;
}

int CInstrumentConnector::OnLogMessage(const char16_t* text)
{
    AddLog(
        FormatString(u"%s: %s", FormatTimestamp(COleDateTime::GetCurrentTime()), CString(text ? text : u"")));
    return 0;
}

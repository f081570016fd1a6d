#pragma once

// The contract between the program and the instrument driver library: the two callback interfaces that the
// driver calls through the pointers it is given, and the exported entry points. Both sides are built from
// this header, so the interfaces' operation order is shared by construction.

// The driver's channel number, and the first factor of a reading's buffer index (kind * 1000 + slot).
enum ImportKind : int
{
    IMPORT_VIBRATION = 0,
    IMPORT_TEMPERATURE = 1,
    IMPORT_BALANCING = 2,
};

// Receives the readings of one readInstrumentData call, on the thread that made the call.
class IDataHandler
{
public:
    virtual ~IDataHandler() = default;
    // `count` values for one position of the reading of `kind` and `slot`; 0 when stored.
    virtual int OnValue(int kind, int slot, int valueIndex, const double* values, int count) = 0;
    // One value for one position; 1 when stored.
    virtual int OnRecord(int kind, int slot, int ignored, int valueIndex, double value) = 0;
};

// Receives progress and log lines for the life of an open connection.
class ICallbackHandler
{
public:
    virtual ~ICallbackHandler() = default;
    virtual int OnProgress(int code, int value) = 0;
    // A null-terminated UTF-16 text.
    virtual int OnLogMessage(const char16_t* text) = 0;
};

// Progress codes: the download is shown, the download is complete, the position in percent.
constexpr int INSTRUMENT_PROGRESS_SHOW = 10;
constexpr int INSTRUMENT_PROGRESS_FULL = 11;
constexpr int INSTRUMENT_PROGRESS_POSITION = 12;

// The exported entry points, looked up by these names; 0 is success.
extern "C"
{
    using OpenInstrumentFn = int (*)(const char16_t* port, ICallbackHandler* callback);
    using ReadInstrumentDataFn = int (*)(int kind, IDataHandler* handler);
    using AbortInstrumentFn = int (*)();
    using CloseInstrumentFn = int (*)();
    using ConfigureInstrumentFn = int (*)(const char16_t* setting);
}

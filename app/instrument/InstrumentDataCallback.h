#pragma once

// The contract between the program and the R4 extension library: the data callback that the library calls
// through the pointer it is given, and its one exported entry point. Both sides are built from this header,
// so the interface's operation order is shared by construction.

// Receives the R4 device's values and the library's status texts, on any thread of the library.
class IInstrumentDataCallback
{
public:
    virtual ~IInstrumentDataCallback() = default;
    // One value of a channel; the third argument is not read. Returns 1.
    virtual int OnData(int channel, int flag, int ignored, double value) = 0;
    // A null-terminated UTF-16 text. Returns 1.
    virtual int OnStatus(const char16_t* text) = 0;
};

// Codes of configureInstrument. With the callback code, the argument is the IInstrumentDataCallback; a null
// callback stops the library's delivery and returns only once no call into the old callback is running.
constexpr int R4_CONFIGURE_CALLBACK = 0;
// The argument is the device text, a null-terminated UTF-16 IPv4 number (optionally ":port").
constexpr int R4_CONFIGURE_DEVICE = 2;

// The port an R4 device listens on when the device text names none.
constexpr int R4_DEFAULT_PORT = 4300;

extern "C"
{
    // Looked up by the name "configureInstrument"; 0 is success.
    using ConfigureR4Fn = int (*)(int code, const void* argument);
}

// The instrument driver library: opens the instrument's serial line, reads its stored readings of one kind
// and delivers them to the program through the callback interfaces. The protocol is in Protocol.h.

#include "app/instrument/InstrumentDriver.h"
#include "drivers/instrumentz6/Protocol.h"
#include "platform/base/SerialPorts.h"
#include "platform/base/String.h"

#include <atomic>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace
{

using namespace instrumentz6;

// Results of the entry points.
constexpr int kOk = 0;
constexpr int kNotOpen = 1;
constexpr int kBadArgument = 2;
constexpr int kLineFailed = 3;
constexpr int kProtocolError = 4;
// Identify asks up to 3 times and looks at up to 8 frames after each question.
constexpr int kIdentifyAttempts = 3;
constexpr int kIdentifyFrames = 8;
constexpr int kAborted = 5;
constexpr int kRefused = 6;

// One connection at a time; open, read and close come from one worker thread, abort from any thread.
int g_fd = -1;
// Not owned. Set by openInstrument and cleared by closeInstrument; Log and Progress do nothing
// while it is null.
ICallbackHandler* g_callback = nullptr;
// Set by abortInstrument and cleared only by openInstrument, so after an abort reads are turned
// away until the line is opened again.
std::atomic<bool> g_abort{false};

bool IsAborted()
{
    return g_abort.load();
}

void Log(const char16_t* text)
{
    if (g_callback != nullptr)
        g_callback->OnLogMessage(text);
}

void Progress(int code, int value)
{
    if (g_callback != nullptr)
        g_callback->OnProgress(code, value);
}

bool ConfigureLine(int fd)
{
    termios settings = {};
    if (tcgetattr(fd, &settings) != 0)
        return false;
    cfmakeraw(&settings);
    // Without CLOCAL the line would depend on the modem's carrier signal; without CREAD nothing
    // would be received.
    settings.c_cflag |= CLOCAL | CREAD;
    // With both at 0 a read returns at once, with 0 bytes when the line is empty. The waiting is
    // done by poll in CFrameReader, which reads only after poll has reported something and so can
    // take 0 bytes for a closed line.
    settings.c_cc[VMIN] = 0;
    settings.c_cc[VTIME] = 0;
    if (cfsetispeed(&settings, B115200) != 0 || cfsetospeed(&settings, B115200) != 0)
        return false;
    if (tcsetattr(fd, TCSANOW, &settings) != 0)
        return false;
    tcflush(fd, TCIOFLUSH);
    return true;
}

void CloseLine()
{
    if (g_fd >= 0)
        close(g_fd);
    g_fd = -1;
}

// Logs why an exchange ended; the result for the program.
int Failure(ReadResult why)
{
    switch (why)
    {
    // The program asked for this end itself, so there is no log message.
    case ReadResult::Aborted:
        return kAborted;
    case ReadResult::Timeout:
        Log(u"The instrument does not answer");
        return kLineFailed;
    case ReadResult::Closed:
        Log(u"The connection to the instrument was lost");
        return kLineFailed;
    default:
        Log(u"The instrument sent damaged data");
        return kProtocolError;
    }
}

void LogInstrumentError(const SFrame& frame)
{
    const std::string text(frame.payload.begin(), frame.payload.end());
    const CString message = CString(u"Instrument error: ") + CString::FromUtf8(text);
    Log(message.GetString());
}

uint16_t ReadUInt16(const uint8_t* bytes)
{
    // Low byte first: the bytes E8 03 give 0x03E8, which is 1000.
    return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

// The upper bound for one reading. Together with the lower bound of 1 in DeliverReading, a
// temperature reading has exactly one value.
size_t MaxValuesOf(int kind)
{
    switch (kind)
    {
    case IMPORT_VIBRATION:
        return 4;
    case IMPORT_TEMPERATURE:
        return 1;
    default:
        return kMaxValues;
    }
}

// Delivers one 'V' frame; a result other than kOk ends the read.
int DeliverReading(int kind, const SFrame& frame, IDataHandler* handler)
{
    // Slot and value count take the first 3 bytes, which must be there before they are read.
    if (frame.payload.size() < 3)
        return Failure(ReadResult::Damaged);
    const int slot = ReadUInt16(frame.payload.data());
    const size_t count = frame.payload[2];
    // The payload must be exactly as long as its count says: 4 values need 3 + 4 * 8 = 35 bytes.
    // The bound on count also keeps the loops below within the values array.
    if (slot > kMaxSlot || count == 0 || count > MaxValuesOf(kind) || frame.payload.size() != 3 + count * 8)
        return Failure(ReadResult::Damaged);
    double values[kMaxValues] = {};
    // Decodes and tests all values before the first one is delivered, so a frame with a NaN or an
    // infinity in it delivers nothing. The bytes are taken from the highest down, which undoes the
    // little-endian order.
    for (size_t i = 0; i < count; ++i)
    {
        uint64_t bits = 0;
        for (int b = 7; b >= 0; --b)
            bits = bits << 8 | frame.payload[3 + i * 8 + static_cast<size_t>(b)];
        std::memcpy(&values[i], &bits, sizeof bits);
        if (!std::isfinite(values[i]))
            return Failure(ReadResult::Damaged);
    }
    for (size_t i = 0; i < count; ++i)
    {
        const int position = static_cast<int>(i);
        // Vibration positions go through OnValue; every other kind through OnRecord, which stores each
        // position where it is read.
        const bool stored = kind == IMPORT_VIBRATION
                                ? handler->OnValue(kind, slot, position, &values[i], 1) == 0
                                : handler->OnRecord(kind, slot, 0, position, values[i]) == 1;
        // The two calls report success differently, OnValue with 0 and OnRecord with 1. A refusal
        // ends the read at once, but what was delivered before it stays with the handler.
        if (!stored)
            return kRefused;
    }
    return kOk;
}

int ReadReadings(int kind, IDataHandler* handler)
{
    // One reader serves the whole answer, because it may already hold bytes of the next frame; a
    // new one for each frame would lose them.
    CFrameReader reader(g_fd, &IsAborted);
    SFrame frame;
    ReadResult why = reader.Read(frame);
    if (why != ReadResult::Frame)
        return Failure(why);
    if (frame.type == kError)
    {
        LogInstrumentError(frame);
        return kRefused;
    }
    if (frame.type != kCount || frame.payload.size() != 2 || ReadUInt16(frame.payload.data()) > kMaxReadings)
        return Failure(ReadResult::Damaged);
    const int count = ReadUInt16(frame.payload.data());
    for (int i = 0; i < count; ++i)
    {
        why = reader.Read(frame);
        if (why != ReadResult::Frame)
            return Failure(why);
        if (frame.type == kError)
        {
            LogInstrumentError(frame);
            return kRefused;
        }
        if (frame.type != kValues)
            return Failure(ReadResult::Damaged);
        if (const int result = DeliverReading(kind, frame, handler); result != kOk)
            return result;
        // The readings move the position from 20 to 100: four of them give 40, 60, 80 and 100. A
        // count of 0 skips the loop, so there is no division by zero.
        Progress(INSTRUMENT_PROGRESS_POSITION, 20 + 80 * (i + 1) / count);
    }
    why = reader.Read(frame);
    if (why != ReadResult::Frame)
        return Failure(why);
    if (frame.type != kEnd || !frame.payload.empty())
        return Failure(ReadResult::Damaged);
    return kOk;
}

} // namespace

// Keeps the names of the entry points unmangled and visible outside the library, even when the
// rest is built hidden.
#define INSTRUMENT_EXPORT extern "C" __attribute__((visibility("default")))

// Compares the first two bytes only; the version byte after them may have any value or be absent.
static bool IsIdentity(const SFrame& frame)
{
    return frame.type == kIdentity && frame.payload.size() >= 2 && frame.payload[0] == 'Z' &&
           frame.payload[1] == '6';
}

// Asks the device who it is. Bytes and frames left on the line by an earlier session may come
// before the answer: what is waiting is dropped and the question asked again a few times.
static ReadResult Identify(int fd, SFrame& frame)
{
    ReadResult why = ReadResult::Closed;
    for (int attempt = 0; attempt < kIdentifyAttempts; ++attempt)
    {
        tcflush(fd, TCIFLUSH);
        // A new reader for each attempt, so bytes the last one had buffered are dropped along with
        // those in the terminal's queue.
        CFrameReader reader(fd, &IsAborted);
        if (!WriteAll(fd, EncodeFrame(kIdentify, {})))
            return ReadResult::Closed;
        for (int read = 0; read < kIdentifyFrames; ++read)
        {
            why = reader.Read(frame);
            if (why != ReadResult::Frame || IsIdentity(frame))
                break;
        }
        // Only damage or a run of other frames leads to another attempt. Silence, an abort or a
        // closed line ends the questions at once.
        if (why != ReadResult::Frame && why != ReadResult::Damaged)
            return why;
        if (why == ReadResult::Frame && IsIdentity(frame))
            return why;
    }
    // After the last attempt this can still be Frame, with some other device's message in `frame`,
    // so the caller has to test IsIdentity as well.
    return why;
}

INSTRUMENT_EXPORT int openInstrument(const char16_t* port, ICallbackHandler* callback)
{
    // Closing first keeps a second open from leaking the descriptor of the one before. The
    // callback is stored ahead of the checks so that their failures can be logged.
    CloseLine();
    g_abort.store(false);
    g_callback = callback;
    if (port == nullptr)
        return kBadArgument;
    const std::string path = platform::ResolveSerialPort(CString(port));
    if (path.empty())
    {
        Log(u"No such serial port");
        return kBadArgument;
    }
    // O_NONBLOCK keeps open from waiting for a carrier signal, and O_NOCTTY keeps the port from
    // becoming the controlling terminal of the process.
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 || !isatty(fd) || !ConfigureLine(fd))
    {
        if (fd >= 0)
            close(fd);
        Log(u"The serial port cannot be opened");
        return kLineFailed;
    }
    g_fd = fd;
    SFrame frame;
    const ReadResult why = Identify(g_fd, frame);
    if (why != ReadResult::Frame)
    {
        CloseLine();
        return Failure(why);
    }
    if (!IsIdentity(frame))
    {
        CloseLine();
        Log(u"The device on this port is not a Z6 instrument");
        return kProtocolError;
    }
    return kOk;
}

INSTRUMENT_EXPORT int readInstrumentData(int kind, IDataHandler* handler)
{
    if (g_fd < 0)
        return kNotOpen;
    if (handler == nullptr || kind < IMPORT_VIBRATION || kind > IMPORT_BALANCING)
        return kBadArgument;
    if (IsAborted())
        return kAborted;
    Progress(INSTRUMENT_PROGRESS_SHOW, 0);
    // Input left from an earlier exchange would otherwise be read as the start of this answer.
    tcflush(g_fd, TCIFLUSH);
    if (!WriteAll(g_fd, EncodeFrame(kRead, {static_cast<uint8_t>(kind)})))
        return Failure(ReadResult::Closed);
    const int result = ReadReadings(kind, handler);
    if (result == kOk)
    {
        Progress(INSTRUMENT_PROGRESS_FULL, 100);
        return kOk;
    }
    // Whatever ended the read, the instrument stops sending and what it still sends is dropped.
    (void)WriteAll(g_fd, EncodeFrame(kAbort, {}));
    tcflush(g_fd, TCIFLUSH);
    return result;
}

// Only sets the flag, which is why any thread may call it. The worker thread finds it between its
// waits for input, and itself sends the abort frame and returns kAborted.
INSTRUMENT_EXPORT int abortInstrument()
{
    g_abort.store(true);
    return kOk;
}

INSTRUMENT_EXPORT int closeInstrument()
{
    CloseLine();
    g_callback = nullptr;
    return kOk;
}

// Nothing of this instrument can be configured.
INSTRUMENT_EXPORT int configureInstrument(const char16_t* /*setting*/)
{
    return kBadArgument;
}

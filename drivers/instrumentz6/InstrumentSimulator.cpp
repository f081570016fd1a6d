/*
 * Plays the instrument's end of the line on a pseudo-terminal, so the driver can run without
 * hardware. Start opens both sides and a thread, which reads the driver's frames from the master
 * side and answers each read request from what the Set methods stored for its kind. Those answers
 * are shared with the thread under m_mutex; the stop flag, the request count and the abort mark
 * are atomics. An answer has to be set before the driver asks, since the thread copies the one in
 * force when the request comes in.
 */
#include "drivers/instrumentz6/InstrumentSimulator.h"

#include "drivers/instrumentz6/Protocol.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace instrumentz6
{

namespace
{

// A flood ends after this much at the latest, so a test cannot fill the disk or hang.
constexpr size_t kMaxFloodBytes = 8u << 20;

void PutUInt16(std::vector<uint8_t>& out, unsigned value)
{
    out.push_back(static_cast<uint8_t>(value & 0xFF));
    out.push_back(static_cast<uint8_t>(value >> 8 & 0xFF));
}

// Copies the bit pattern into an integer and shifts it out low byte first, so the order on the
// wire does not depend on the machine: 1.0 is 0x3FF0000000000000 and ends in the bytes F0 3F.
void PutDouble(std::vector<uint8_t>& out, double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

} // namespace

CInstrumentSimulator::~CInstrumentSimulator()
{
    Stop();
}

bool CInstrumentSimulator::Start()
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_master < 0)
        return false;
    char name[128] = {};
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0 || ptsname_r(m_master, name, sizeof name) != 0)
    {
        Stop();
        return false;
    }
    m_devicePath = name;
    // Holding the terminal side open keeps the line up between the driver's opens; raw, so nothing echoes.
    m_slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios settings = {};
    if (m_slave < 0 || tcgetattr(m_slave, &settings) != 0)
    {
        Stop();
        return false;
    }
    cfmakeraw(&settings);
    tcsetattr(m_slave, TCSANOW, &settings);
    // Non-blocking, so a write to a driver that has stopped reading comes back at once instead of
    // holding the thread, which Stop has to join.
    fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
    m_stop.store(false);
    m_thread = std::thread([this] { Run(); });
    return true;
}

// Joins the thread before closing the descriptors, because it uses m_master until it ends. Start
// also calls this to undo a half-done opening, and a second call does nothing: the thread is no
// longer joinable and both descriptors are -1.
void CInstrumentSimulator::Stop()
{
    m_stop.store(true);
    if (m_thread.joinable())
        m_thread.join();
    if (m_slave >= 0)
        close(m_slave);
    if (m_master >= 0)
        close(m_master);
    m_slave = m_master = -1;
}

void CInstrumentSimulator::SetReadings(int kind, std::vector<SReading> readings)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    SAnswer& answer = m_answers[kind];
    answer.mode = SAnswer::Mode::Readings;
    answer.readings = std::move(readings);
}

void CInstrumentSimulator::SetSilent(int kind)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_answers[kind].mode = SAnswer::Mode::Silent;
}

void CInstrumentSimulator::SetRawAnswer(int kind, std::vector<uint8_t> bytes, bool repeat)
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    SAnswer& answer = m_answers[kind];
    answer.mode = repeat ? SAnswer::Mode::Flood : SAnswer::Mode::Raw;
    answer.bytes = std::move(bytes);
}

void CInstrumentSimulator::Send(const std::vector<uint8_t>& bytes)
{
    (void)WriteAll(m_master, bytes);
}

void CInstrumentSimulator::Run()
{
    // The stop flag serves as the reader's abort check, so a waiting read ends soon after Stop
    // sets it.
    CFrameReader reader(m_master, [this] { return m_stop.load(); });
    while (!m_stop.load())
    {
        SFrame frame;
        const ReadResult result = reader.Read(frame, 200);
        if (result != ReadResult::Frame)
            continue;
        if (frame.type == kIdentify)
            Send(EncodeFrame(kIdentity, {'Z', '6', 1}));
        else if (frame.type == kRead && frame.payload.size() == 1)
            AnswerRead(frame.payload[0]);
        else if (frame.type == kAbort)
            m_sawAbort.store(true);
    }
}

void CInstrumentSimulator::AnswerRead(int kind)
{
    m_readRequests.fetch_add(1);
    SAnswer answer;
    {
        // Copied under the lock and sent without it, so a slow line does not hold up the Set
        // methods. A kind that was never set gets a default entry here, with no readings: its
        // answer is a count of 0 and the end frame.
        const std::lock_guard<std::mutex> lock(m_mutex);
        answer = m_answers[kind];
    }
    switch (answer.mode)
    {
    case SAnswer::Mode::Silent:
        return;
    case SAnswer::Mode::Raw:
        Send(answer.bytes);
        return;
    case SAnswer::Mode::Flood:
        Flood(answer.bytes);
        return;
    case SAnswer::Mode::Readings:
        break;
    }
    std::vector<uint8_t> count;
    PutUInt16(count, static_cast<unsigned>(answer.readings.size()));
    Send(EncodeFrame(kCount, count));
    for (const SReading& reading : answer.readings)
    {
        std::vector<uint8_t> payload;
        PutUInt16(payload, static_cast<unsigned>(reading.slot));
        payload.push_back(static_cast<uint8_t>(reading.values.size()));
        for (const double value : reading.values)
            PutDouble(payload, value);
        Send(EncodeFrame(kValues, payload));
    }
    Send(EncodeFrame(kEnd, {}));
}

void CInstrumentSimulator::Flood(const std::vector<uint8_t>& bytes)
{
    if (bytes.empty())
        return;
    size_t sent = 0;
    while (!m_stop.load() && sent < kMaxFloodBytes)
    {
        // Anything from the driver during a read is its abort: the flood ends and the frame is read as usual.
        pollfd wait = {m_master, POLLIN, 0};
        if (poll(&wait, 1, 0) > 0 && (wait.revents & POLLIN))
            return;
        const ssize_t put = write(m_master, bytes.data(), bytes.size());
        // Without progress the line is full: wait up to 10 ms, less if the driver sends something,
        // then test the stop flag again.
        if (put > 0)
            sent += static_cast<size_t>(put);
        else
            poll(&wait, 1, 10);
    }
}

} // namespace instrumentz6

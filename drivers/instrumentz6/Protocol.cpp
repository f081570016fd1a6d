/*
 * Packs messages into frames and reads them back with their checks, for the driver and the
 * simulator alike. CFrameReader::Read looks for a start byte and then takes header, payload and
 * CRC, all through ReadByte, which alone waits on the descriptor and refills the buffer. One
 * deadline covers the whole frame. Bytes that arrive beyond a frame stay in the reader for its
 * next Read, so an exchange has to keep to one reader.
 */
#include "drivers/instrumentz6/Protocol.h"

#include <cerrno>
#include <chrono>
#include <poll.h>
#include <unistd.h>

namespace instrumentz6
{

namespace
{

// Aborts are noticed within this time.
constexpr int kPollSliceMs = 50;

// The steady clock is not moved by changes of the system time, which could otherwise stretch or
// cut a deadline.
int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

// Passing the result for one block as the `crc` of the next gives the CRC of both together; Read
// joins header and payload this way.
uint16_t Crc16(const uint8_t* data, size_t size, uint16_t crc)
{
    for (size_t i = 0; i < size; ++i)
    {
        crc = static_cast<uint16_t>(crc ^ (data[i] << 8));
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

// The caller keeps the payload within kMaxPayload, as Read takes a longer frame for damaged. An
// abort has no payload and makes the shortest frame, 6 bytes: 02 41 00 00 and the CRC.
std::vector<uint8_t> EncodeFrame(uint8_t type, const std::vector<uint8_t>& payload)
{
    const auto length = static_cast<uint16_t>(payload.size());
    std::vector<uint8_t> frame;
    frame.reserve(payload.size() + 6);
    frame.push_back(kFrameStart);
    frame.push_back(type);
    frame.push_back(static_cast<uint8_t>(length & 0xFF));
    frame.push_back(static_cast<uint8_t>(length >> 8));
    frame.insert(frame.end(), payload.begin(), payload.end());
    const uint16_t crc = Crc16(frame.data() + 1, frame.size() - 1);
    frame.push_back(static_cast<uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<uint8_t>(crc >> 8));
    return frame;
}

bool CFrameReader::ReadByte(uint8_t& byte, int64_t deadlineMs, ReadResult& why)
{
    // Buffered bytes are handed out without asking for an abort or the time; both count only when
    // the line has to be read.
    while (m_next >= m_pending.size())
    {
        if (m_aborted && m_aborted())
        {
            why = ReadResult::Aborted;
            return false;
        }
        const int64_t left = deadlineMs - NowMs();
        if (left <= 0)
        {
            why = ReadResult::Timeout;
            return false;
        }
        pollfd wait = {m_fd, POLLIN, 0};
        // Waits in slices so the abort check is asked again: with 120 ms left they are 50, 50 and
        // 20 ms.
        const int ready = poll(&wait, 1, static_cast<int>(left < kPollSliceMs ? left : kPollSliceMs));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready < 0 || (ready > 0 && (wait.revents & (POLLERR | POLLNVAL))))
        {
            why = ReadResult::Closed;
            return false;
        }
        if (ready == 0)
            continue;
        uint8_t chunk[256];
        const ssize_t got = read(m_fd, chunk, sizeof chunk);
        if (got < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (got <= 0)
        {
            why = ReadResult::Closed;
            return false;
        }
        m_pending.assign(chunk, chunk + got);
        m_next = 0;
    }
    byte = m_pending[m_next++];
    return true;
}

bool CFrameReader::ReadBytes(uint8_t* data, size_t size, int64_t deadlineMs, ReadResult& why)
{
    for (size_t i = 0; i < size; ++i)
    {
        if (!ReadByte(data[i], deadlineMs, why))
            return false;
    }
    return true;
}

ReadResult CFrameReader::Read(SFrame& frame, int timeoutMs)
{
    const int64_t deadline = NowMs() + timeoutMs;
    ReadResult why = ReadResult::Timeout;
    uint8_t byte = 0;
    size_t skipped = 0;
    for (;;)
    {
        if (!ReadByte(byte, deadline, why))
            return why;
        if (byte == kFrameStart)
            break;
        // 512 bytes of noise are passed over; the next one fails the read.
        if (++skipped > kMaxSkippedBytes)
            return ReadResult::Damaged;
    }
    uint8_t header[3] = {};
    if (!ReadBytes(header, sizeof header, deadline, why))
        return why;
    const size_t length = header[1] | static_cast<size_t>(header[2]) << 8;
    // Tested before the payload is sized, so a damaged length cannot ask for more than 256 bytes.
    if (length > kMaxPayload)
        return ReadResult::Damaged;
    frame.type = header[0];
    frame.payload.assign(length, 0);
    uint8_t crcBytes[2] = {};
    if (!ReadBytes(frame.payload.data(), length, deadline, why) || !ReadBytes(crcBytes, 2, deadline, why))
        return why;
    const uint16_t crc = Crc16(frame.payload.data(), length, Crc16(header, sizeof header));
    if (crc != (crcBytes[0] | crcBytes[1] << 8))
        return ReadResult::Damaged;
    return ReadResult::Frame;
}

bool WriteAll(int fd, const std::vector<uint8_t>& bytes)
{
    size_t done = 0;
    int waits = 0;
    while (done < bytes.size())
    {
        const ssize_t put = write(fd, bytes.data() + done, bytes.size() - done);
        if (put > 0)
        {
            done += static_cast<size_t>(put);
            continue;
        }
        if (put < 0 && errno == EINTR)
            continue;
        // A full line is waited for at most 99 times in the whole call, 50 ms each, so about 5
        // seconds. Progress in between does not start the count again.
        if (put < 0 && errno == EAGAIN && ++waits < 100)
        {
            pollfd wait = {fd, POLLOUT, 0};
            poll(&wait, 1, kPollSliceMs);
            continue;
        }
        return false;
    }
    return true;
}

} // namespace instrumentz6

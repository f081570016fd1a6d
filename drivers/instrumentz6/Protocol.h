#pragma once

// The wire protocol between the instrument driver and the instrument, over a serial line (115200 baud,
// 8 data bits, no parity, 1 stop bit, raw).
//
// Every message is one frame:
//   0x02 | type (1 byte) | length (uint16, little-endian, at most kMaxPayload) | payload | CRC (uint16 LE)
// The CRC is CRC-16/CCITT-FALSE (polynomial 0x1021, start 0xFFFF) over type, length and payload.
//
// Driver to instrument:
//   'I' identify, no payload.            Answer: 'i' with the text "Z6" and a version byte.
//   'R' read, payload: kind (1 byte).     Answer: 'C' count (uint16 LE, at most kMaxReadings), then `count`
//                                         'V' frames, then 'E' with no payload.
//   'A' abort, no payload: the instrument stops sending; no answer.
// 'V' payload: slot (uint16 LE, below 1000) | n (1 byte, 1 to kMaxValues) | n doubles (IEEE 754, LE), the
// values of positions 0 to n-1 of that reading. Vibration readings carry at most 4 values (acceleration,
// velocity, displacement, bearing condition), temperature readings exactly 1, balancing readings at most 24.
// The instrument may answer any request with 'X', payload a UTF-8 text (its error), instead.
//
// The driver checks everything: a bad CRC, an unknown or misplaced frame, a length, count, slot or value
// count out of range, a value that is not finite, more than kMaxSkippedBytes bytes of noise before a frame
// and a silence of kFrameTimeoutMs inside an exchange each end the exchange with a failure.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace instrumentz6
{

constexpr uint8_t kFrameStart = 0x02;
constexpr size_t kMaxPayload = 256;
constexpr size_t kMaxReadings = 1000;
constexpr size_t kMaxValues = 24;
constexpr size_t kMaxSkippedBytes = 512;
constexpr int kFrameTimeoutMs = 3000;
constexpr int kMaxSlot = 999;

constexpr uint8_t kIdentify = 'I';
constexpr uint8_t kIdentity = 'i';
constexpr uint8_t kRead = 'R';
constexpr uint8_t kCount = 'C';
constexpr uint8_t kValues = 'V';
constexpr uint8_t kEnd = 'E';
constexpr uint8_t kAbort = 'A';
constexpr uint8_t kError = 'X';

uint16_t Crc16(const uint8_t* data, size_t size, uint16_t crc = 0xFFFF);

// The whole frame of a message.
std::vector<uint8_t> EncodeFrame(uint8_t type, const std::vector<uint8_t>& payload);

struct SFrame
{
    uint8_t type = 0;
    std::vector<uint8_t> payload;
};

enum class ReadResult
{
    Frame,
    Timeout,
    Aborted,
    Damaged,
    Closed,
};

// Reads frames from a file descriptor, within the protocol's bounds. `aborted` is asked between waits.
class CFrameReader
{
public:
    using AbortCheck = std::function<bool()>;

    CFrameReader(int fd, AbortCheck aborted)
        : m_fd(fd)
        , m_aborted(std::move(aborted))
    {
    }

    ReadResult Read(SFrame& frame, int timeoutMs = kFrameTimeoutMs);

private:
    // One byte within the time left; false on time-out, abort or a closed line (result in `why`).
    bool ReadByte(uint8_t& byte, int64_t deadlineMs, ReadResult& why);
    bool ReadBytes(uint8_t* data, size_t size, int64_t deadlineMs, ReadResult& why);

    int m_fd;
    AbortCheck m_aborted;
    std::vector<uint8_t> m_pending;
    size_t m_next = 0;
};

// Writes all of `bytes`; false when the line fails.
bool WriteAll(int fd, const std::vector<uint8_t>& bytes);

} // namespace instrumentz6

#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace instrumentz6
{

// A simulated instrument on a pseudo-terminal: it answers the driver's frames from readings set up front.
// For tests it can also stay silent on a read, or answer it with raw bytes, once or repeated until the
// driver sends anything (its abort).
class CInstrumentSimulator
{
public:
    struct SReading
    {
        int slot = 0;
        std::vector<double> values;
    };

    CInstrumentSimulator() = default;
    ~CInstrumentSimulator();
    CInstrumentSimulator(const CInstrumentSimulator&) = delete;
    CInstrumentSimulator& operator=(const CInstrumentSimulator&) = delete;

    // False when the machine has no pseudo-terminals.
    [[nodiscard]] bool Start();
    void Stop();
    // The device path of the terminal's driver side.
    [[nodiscard]] const std::string& GetDevicePath() const { return m_devicePath; }

    void SetReadings(int kind, std::vector<SReading> readings);
    void SetSilent(int kind);
    void SetRawAnswer(int kind, std::vector<uint8_t> bytes, bool repeat);
    // Read requests seen so far.
    [[nodiscard]] int GetReadRequests() const { return m_readRequests.load(); }
    [[nodiscard]] bool SawAbort() const { return m_sawAbort.load(); }

private:
    struct SAnswer
    {
        enum class Mode
        {
            Readings,
            Silent,
            Raw,
            Flood
        } mode = Mode::Readings;
        std::vector<SReading> readings;
        std::vector<uint8_t> bytes;
    };

    void Run();
    void AnswerRead(int kind);
    void Flood(const std::vector<uint8_t>& bytes);
    void Send(const std::vector<uint8_t>& bytes);

    int m_master = -1;
    int m_slave = -1;
    std::string m_devicePath;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_readRequests{0};
    std::atomic<bool> m_sawAbort{false};
    std::mutex m_mutex;
    std::map<int, SAnswer> m_answers;
};

} // namespace instrumentz6

#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

namespace instrumentr4
{

// A simulated R4 device on a local TCP port: it takes one connection at a time and sends it the lines it
// is given, in order. Tests point the library at "127.0.0.1:<GetPort()>".
class CR4DeviceSimulator
{
public:
    CR4DeviceSimulator() = default;
    ~CR4DeviceSimulator();
    CR4DeviceSimulator(const CR4DeviceSimulator&) = delete;
    CR4DeviceSimulator& operator=(const CR4DeviceSimulator&) = delete;

    // Listens on 127.0.0.1 at a free port; false when no socket could be had.
    [[nodiscard]] bool Start();
    void Stop();
    [[nodiscard]] int GetPort() const { return m_port; }
    [[nodiscard]] std::string GetDevice() const { return "127.0.0.1:" + std::to_string(m_port); }

    // Queues bytes for the connected library (or the next one to connect).
    void Send(const std::string& bytes);
    void SendData(int channel, int flag, double value);
    void SendStatus(const std::string& text);
    // Ends the current connection once the queued bytes are sent.
    void Disconnect();

    [[nodiscard]] int GetConnections() const { return m_connections.load(); }
    [[nodiscard]] bool WaitForConnections(int count, int timeoutMs) const;

private:
    void Run();
    void Serve(int client);

    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_connections{0};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::deque<std::string> m_outgoing;
    bool m_disconnect = false;
};

} // namespace instrumentr4

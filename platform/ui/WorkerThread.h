#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace platform::ui
{

// A worker thread that the user-interface thread can wait for while the worker sends it messages.
class CWorkerThread
{
public:
    CWorkerThread() = default;
    ~CWorkerThread();
    CWorkerThread(const CWorkerThread&) = delete;
    CWorkerThread& operator=(const CWorkerThread&) = delete;

    // False when a worker is still running.
    [[nodiscard]] bool Start(std::function<void()> work);
    bool IsRunning() const;
    bool IsFinished() const { return m_finished.load(); }
    // Waits for the work to end, handling the messages it sends meanwhile; joins it when it ended.
    // True when it ended within timeoutMs (-1: no limit).
    [[nodiscard]] bool WaitHandlingSentMessages(int timeoutMs = -1);

private:
    std::thread m_thread;
    std::atomic<bool> m_finished{true};
};

} // namespace platform::ui

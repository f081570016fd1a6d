/*
 * Lets other threads send window messages synchronously and lets the user-interface thread wait
 * for a worker without a deadlock. SendFromOtherThread queues a record that lives on its own stack
 * and blocks; ProcessSentMessages takes records off in order, delivers them and wakes the senders.
 * WaitHandlingSentMessages empties the same queue between checks of its condition, and
 * CWorkerThread relies on it to end a thread. One mutex guards the queue and its flags.
 */
#include "platform/ui/MessageQueue.h"

#include "platform/ui/Wnd.h"
#include "platform/ui/WndHook.h"
#include "platform/ui/WorkerThread.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

namespace platform::ui
{

namespace
{

struct CSentMessage
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0;
    bool done = false;
};

struct CSentQueue
{
    std::mutex mutex;
    std::condition_variable answered;
    std::condition_variable arrived;
    std::deque<CSentMessage*> pending;
    // Remembers a wake-up that comes while nobody is waiting yet.
    bool wake = false;
};

CSentQueue& Queue()
{
    static CSentQueue queue;
    return queue;
}

} // namespace

bool IsUserInterfaceThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app == nullptr || app->thread() == QThread::currentThread();
}

void ProcessSentMessages()
{
    CSentQueue& queue = Queue();
    for (;;)
    {
        CSentMessage* item = nullptr;
        {
            // Held only while an item is taken off: a handler may come back to this queue, and the
            // mutex isn't recursive.
            const std::lock_guard lock(queue.mutex);
            if (queue.pending.empty())
            {
                return;
            }
            item = queue.pending.front();
            queue.pending.pop_front();
        }
        LRESULT result = 0;
        if (IsKnownWindow(item->hwnd))
        {
            const CLoopDispatchScope scope;
            result = ::SendMessage(item->hwnd, item->message, item->wParam, item->lParam);
        }
        {
            // Once done is set and the lock released, the sender may return and its item cease to
            // exist, so nothing touches item after this block.
            const std::lock_guard lock(queue.mutex);
            item->result = result;
            item->done = true;
        }
        queue.answered.notify_all();
    }
}

LRESULT SendFromOtherThread(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
    {
        return 0;
    }
    CSentQueue& queue = Queue();
    CSentMessage item{hwnd, message, wParam, lParam};
    {
        const std::lock_guard lock(queue.mutex);
        queue.pending.push_back(&item);
    }
    // Reaches a user-interface thread that sits in WaitHandlingSentMessages; the queued call below
    // reaches one that runs its normal loop. Whichever comes second finds the queue empty.
    queue.arrived.notify_all();
    QMetaObject::invokeMethod(
        app, [] { ProcessSentMessages(); }, Qt::QueuedConnection);
    std::unique_lock lock(queue.mutex);
    queue.answered.wait(lock, [&] { return item.done; });
    return item.result;
}

void WakeSentMessageWait()
{
    CSentQueue& queue = Queue();
    {
        const std::lock_guard lock(queue.mutex);
        queue.wake = true;
    }
    queue.arrived.notify_all();
}

bool WaitHandlingSentMessages(const std::function<bool()>& done, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    CSentQueue& queue = Queue();
    for (;;)
    {
        ProcessSentMessages();
        if (done())
        {
            return true;
        }
        const auto now = Clock::now();
        // Tested after done(), so a timeout of 0 still checks the condition once.
        if (timeoutMs >= 0 && now >= deadline)
        {
            return false;
        }
        // Wake on a sent message or a wake-up; a short slice also covers conditions nobody announces.
        auto until = now + std::chrono::milliseconds(20);
        if (timeoutMs >= 0 && until > deadline)
        {
            until = deadline;
        }
        std::unique_lock lock(queue.mutex);
        queue.arrived.wait_until(lock, until, [&] { return !queue.pending.empty() || queue.wake; });
        queue.wake = false;
    }
}

CWorkerThread::~CWorkerThread()
{
    if (!m_thread.joinable())
    {
        return;
    }
    // A plain join here would hang if the worker were blocked in SendMessage.
    if (IsUserInterfaceThread())
    {
        (void)WaitHandlingSentMessages(-1);
    }
    else
    {
        m_thread.join();
    }
}

bool CWorkerThread::Start(std::function<void()> work)
{
    if (IsRunning())
    {
        return false;
    }
    // A finished thread stays joinable, and assigning over a joinable std::thread ends the
    // program.
    if (m_thread.joinable())
    {
        m_thread.join();
    }
    m_finished = false;
    m_thread = std::thread(
        [this, work = std::move(work)]
        {
            work();
            // Set before the wake-up, so that the woken wait finds it true.
            m_finished = true;
            WakeSentMessageWait();
        });
    return true;
}

bool CWorkerThread::IsRunning() const
{
    return m_thread.joinable() && !m_finished.load();
}

bool CWorkerThread::WaitHandlingSentMessages(int timeoutMs)
{
    if (!m_thread.joinable())
    {
        return true;
    }
    if (!platform::ui::WaitHandlingSentMessages([this] { return m_finished.load(); }, timeoutMs))
    {
        return false;
    }
    m_thread.join();
    return true;
}

} // namespace platform::ui

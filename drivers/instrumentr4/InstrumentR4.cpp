// The R4 extension library: connects to the R4 device given by its IPv4 number, reads its line records on a
// thread of its own and delivers them through the program's data callback. The protocol is in Protocol.h.

#include "app/instrument/InstrumentDataCallback.h"
#include "drivers/instrumentr4/Protocol.h"
#include "platform/base/String.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace
{

using namespace instrumentr4;

constexpr int kOk = 0;
constexpr int kBadArgument = 1;
constexpr int kUnknownCode = 2;
constexpr int kWaitMs = 100;
constexpr int kConnectTimeoutMs = 5000;

// A socket closed when its holder goes.
class CSocket
{
public:
    explicit CSocket(int fd)
        : m_fd(fd)
    {
    }
    ~CSocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    CSocket(const CSocket&) = delete;
    CSocket& operator=(const CSocket&) = delete;
    [[nodiscard]] int Get() const { return m_fd; }

private:
    int m_fd;
};

// One device connection at a time. Configuration comes from the program's threads; the delivery runs on
// the reader thread, which Stop joins.
class CR4Link
{
public:
    ~CR4Link() { Stop(); }

    void SetDevice(const CString& device)
    {
        const std::lock_guard lock(m_mutex);
        m_device = device;
    }

    void Start(IInstrumentDataCallback* callback)
    {
        Stop();
        const std::lock_guard lock(m_mutex);
        m_stop = false;
        m_thread = std::thread([this, callback, device = m_device] { Run(*callback, device); });
    }

    void Stop()
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
        if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
            m_thread.join();
        else if (m_thread.joinable())
            m_thread.detach();
    }

private:
    static void Status(IInstrumentDataCallback& callback, const CString& text)
    {
        (void)callback.OnStatus(text.GetString());
    }

    void Run(IInstrumentDataCallback& callback, const CString& device)
    {
        const std::optional<SAddress> address = ParseAddress(device.ToUtf8(), R4_DEFAULT_PORT);
        if (!address)
        {
            Status(callback, u"R4 device address not valid: " + device);
            return;
        }
        const CSocket socket(Connect(*address));
        if (socket.Get() < 0)
        {
            if (!m_stop)
                Status(callback, u"R4 device not reachable: " + device);
            return;
        }
        Read(callback, socket.Get());
        if (!m_stop)
            Status(callback, u"R4 device connection closed: " + device);
    }

    // A connected socket, or -1; gives up after the time-out or when told to stop.
    int Connect(const SAddress& address) const
    {
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(static_cast<uint16_t>(address.port));
        if (::inet_pton(AF_INET, address.host.c_str(), &target.sin_addr) != 1)
            return -1;
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (fd < 0)
            return -1;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&target), sizeof(target)) == 0)
            return fd;
        if (errno != EINPROGRESS)
        {
            ::close(fd);
            return -1;
        }
        for (int waited = 0; waited < kConnectTimeoutMs && !m_stop; waited += kWaitMs)
        {
            pollfd p{fd, POLLOUT, 0};
            const int ready = ::poll(&p, 1, kWaitMs);
            if (ready < 0 && errno != EINTR)
                break;
            if (ready <= 0)
                continue;
            int error = 0;
            socklen_t length = sizeof(error);
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0)
                return fd;
            break;
        }
        ::close(fd);
        return -1;
    }

    void Read(IInstrumentDataCallback& callback, int fd) const
    {
        std::string line;
        bool overlong = false;
        char buffer[1024];
        while (!m_stop)
        {
            pollfd p{fd, POLLIN, 0};
            const int ready = ::poll(&p, 1, kWaitMs);
            if (ready < 0 && errno != EINTR)
                return;
            if (ready <= 0)
                continue;
            const ssize_t count = ::recv(fd, buffer, sizeof(buffer), 0);
            if (count == 0 || (count < 0 && errno != EINTR && errno != EAGAIN))
                return;
            for (ssize_t i = 0; i < count && !m_stop; ++i)
            {
                const char c = buffer[i];
                if (c != '\n')
                {
                    // A line longer than the protocol allows is skipped up to its end.
                    overlong = overlong || line.size() >= kMaxLine;
                    if (!overlong)
                        line.push_back(c);
                    continue;
                }
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                if (!overlong)
                    Deliver(callback, line);
                line.clear();
                overlong = false;
            }
        }
    }

    static void Deliver(IInstrumentDataCallback& callback, const std::string& line)
    {
        const std::optional<SRecord> record = ParseLine(line);
        if (!record)
            return;
        if (record->kind == SRecord::Kind::Status)
            Status(callback, CString::FromUtf8(record->text));
        else
            (void)callback.OnData(record->channel, record->flag, 0, record->value);
    }

    std::mutex m_mutex;
    CString m_device;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

CR4Link& Link()
{
    static CR4Link link;
    return link;
}

} // namespace

#define R4_EXPORT extern "C" __attribute__((visibility("default")))

// Code 2 takes the device text; code 0 takes the data callback and starts the delivery (a null callback
// stops it and returns once no callback runs).
R4_EXPORT int configureInstrument(int code, const void* argument)
{
    switch (code)
    {
    case R4_CONFIGURE_DEVICE:
        if (argument == nullptr)
            return kBadArgument;
        Link().SetDevice(CString(static_cast<const char16_t*>(argument)));
        return kOk;
    case R4_CONFIGURE_CALLBACK:
        if (argument == nullptr)
            Link().Stop();
        else
            Link().Start(static_cast<IInstrumentDataCallback*>(const_cast<void*>(argument)));
        return kOk;
    default:
        return kUnknownCode;
    }
}

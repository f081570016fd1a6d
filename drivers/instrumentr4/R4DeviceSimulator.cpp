/*
 * Plays the device on a loopback port: one thread accepts a client, serves it until it ends, then
 * waits for the next. Send and Disconnect only leave work under the mutex and wake that thread,
 * which does the sending. Records queued while nobody is connected wait for the next client. The
 * thread's polls and waits last at most 20 ms, so when idle it notices Stop soon.
 */
#include "drivers/instrumentr4/R4DeviceSimulator.h"

#include "drivers/instrumentr4/Protocol.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace instrumentr4
{

namespace
{

constexpr int kWaitMs = 20;

bool SendAll(int fd, const std::string& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size())
    {
        // send may take only part of the bytes, and MSG_NOSIGNAL turns a closed peer into an error
        // result instead of a SIGPIPE.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

CR4DeviceSimulator::~CR4DeviceSimulator()
{
    Stop();
}

bool CR4DeviceSimulator::Start()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(m_listener, 4) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        ::close(m_listener);
        m_listener = -1;
        return false;
    }
    m_port = ntohs(address.sin_port);
    m_stop = false;
    m_thread = std::thread([this] { Run(); });
    return true;
}

void CR4DeviceSimulator::Stop()
{
    m_stop = true;
    m_changed.notify_all();
    // The thread still polls the listener, so it is joined before the descriptor is closed.
    if (m_thread.joinable())
        m_thread.join();
    if (m_listener >= 0)
        ::close(m_listener);
    m_listener = -1;
}

void CR4DeviceSimulator::Send(const std::string& bytes)
{
    {
        const std::lock_guard lock(m_mutex);
        m_outgoing.push_back(bytes);
    }
    m_changed.notify_all();
}

void CR4DeviceSimulator::SendData(int channel, int flag, double value)
{
    Send(DataLine(channel, flag, value));
}

void CR4DeviceSimulator::SendStatus(const std::string& text)
{
    Send(StatusLine(text));
}

void CR4DeviceSimulator::Disconnect()
{
    {
        const std::lock_guard lock(m_mutex);
        m_disconnect = true;
    }
    m_changed.notify_all();
}

bool CR4DeviceSimulator::WaitForConnections(int count, int timeoutMs) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return m_connections.load() >= count; });
}

void CR4DeviceSimulator::Run()
{
    while (!m_stop)
    {
        pollfd p{m_listener, POLLIN, 0};
        if (::poll(&p, 1, kWaitMs) <= 0)
            continue;
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        {
            // Counted under the mutex WaitForConnections waits with, so the wake-up cannot fall
            // between its test and its sleep.
            const std::lock_guard lock(m_mutex);
            ++m_connections;
        }
        m_changed.notify_all();
        Serve(client);
        ::close(client);
    }
}

void CR4DeviceSimulator::Serve(int client)
{
    std::unique_lock lock(m_mutex);
    while (!m_stop)
    {
        m_changed.wait_for(lock, std::chrono::milliseconds(kWaitMs),
                           [&] { return m_stop || m_disconnect || !m_outgoing.empty(); });
        while (!m_outgoing.empty())
        {
            // Copied and removed before unlocking, so Send can add to the queue during the
            // transfer; a record whose sending fails is not sent again.
            const std::string bytes = m_outgoing.front();
            m_outgoing.pop_front();
            lock.unlock();
            const bool sent = SendAll(client, bytes);
            lock.lock();
            if (!sent)
                return;
        }
        // Looked at only once the queue is empty, so records sent before Disconnect still go out
        // ahead of the close.
        if (m_disconnect)
        {
            m_disconnect = false;
            return;
        }
        // A library that went away ends the connection.
        pollfd p{client, POLLIN, 0};
        char byte = 0;
        // The time-out is zero because the mutex is held here. recv gives 0 when the peer has
        // closed; a byte that did arrive is discarded.
        if (::poll(&p, 1, 0) > 0 && ::recv(client, &byte, 1, MSG_DONTWAIT) == 0)
            return;
    }
}

} // namespace instrumentr4

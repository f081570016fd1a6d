#pragma once

#include "platform/base/Types.h"

#include <atomic>
#include <mutex>
#include <type_traits>

// A re-entrant lock: the owning thread may lock it again.
class CCriticalSection
{
public:
    CCriticalSection() = default;
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;

    bool Lock()
    {
        m_mutex.lock();
        return true;
    }
    bool Unlock()
    {
        m_mutex.unlock();
        return true;
    }

    // So that std::lock_guard and std::scoped_lock work on it.
    void lock() { m_mutex.lock(); }
    void unlock() { m_mutex.unlock(); }
    bool try_lock() { return m_mutex.try_lock(); }

private:
    std::recursive_mutex m_mutex;
};

// Holds a critical section for its lifetime; Lock on a held lock and Unlock on a free one do nothing.
class CSingleLock
{
public:
    explicit CSingleLock(CCriticalSection* section, bool initialLock = false);
    explicit CSingleLock(CCriticalSection& section, bool initialLock = false)
        : CSingleLock(&section, initialLock)
    {
    }
    ~CSingleLock();
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    bool Lock();
    bool Unlock();
    bool IsLocked() const { return m_locked; }

private:
    CCriticalSection* m_section = nullptr;
    bool m_locked = false;
};

// The interlocked counts return the new value; they wrap like the 32-bit originals instead of overflowing.
template <class T>
T InterlockedIncrement(std::atomic<T>& value)
{
    static_assert(std::is_integral_v<T>);
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(value.fetch_add(1)) + 1u);
}

template <class T>
T InterlockedDecrement(std::atomic<T>& value)
{
    static_assert(std::is_integral_v<T>);
    using U = std::make_unsigned_t<T>;
    return static_cast<T>(static_cast<U>(value.fetch_sub(1)) - 1u);
}

// Returns the previous value.
template <class T>
T InterlockedExchange(std::atomic<T>& value, T newValue)
{
    return value.exchange(newValue);
}

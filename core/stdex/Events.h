#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <vector>

namespace stdex
{

// One raised event: its type and up to five pointer-sized arguments.
struct event_record
{
    int count = 0;
    int type = 0;
    std::array<std::uintptr_t, 5> args{};
};

// A listener of raised events; an answer of 1 stops the event from reaching later listeners.
class ievent
{
public:
    virtual ~ievent() = default;
    virtual int on_event(const event_record& record) = 0;
};

// An ordered list of listeners of kind E (an ievent).
template <class E>
class events
{
public:
    void Subscribe(E* listener)
    {
        if (listener != nullptr)
            m_listeners.push_back(listener);
    }
    void Unsubscribe(E* listener) { std::erase(m_listeners, listener); }
    [[nodiscard]] bool IsSubscribed(const E* listener) const
    {
        return std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
    }

protected:
    // The answer of the listener that stopped the event (1), the last answer, 0 without listener, and -1
    // when a listener threw.
    template <class... Args>
    int Raise(int type, Args... args)
    {
        static_assert(sizeof...(Args) <= 5);
        event_record record;
        record.count = static_cast<int>(sizeof...(Args));
        record.type = type;
        std::size_t i = 0;
        ((record.args[i++] = ToArgument(args)), ...);
        return Offer(record);
    }

private:
    template <class T>
    static std::uintptr_t ToArgument(T value)
    {
        if constexpr (std::is_pointer_v<T>)
            return reinterpret_cast<std::uintptr_t>(value);
        else
            return static_cast<std::uintptr_t>(value);
    }

    int Offer(const event_record& record)
    {
        int answer = 0;
        // A copy: a listener may unsubscribe while it is told.
        const std::vector<E*> listeners = m_listeners;
        for (E* listener : listeners)
        {
            try
            {
                answer = static_cast<ievent*>(listener)->on_event(record);
            }
            catch (...)
            {
                return -1;
            }
            if (answer == 1)
                break;
        }
        return answer;
    }

    std::vector<E*> m_listeners;
};

} // namespace stdex

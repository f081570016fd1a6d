/*
 * Checks the re-entrant CCriticalSection with its CSingleLock holder, and the Interlocked
 * functions on std::atomic. Whether a section is held is asked from a second thread, because the
 * owning thread can always take it again. The counting tests let eight threads work on one shared
 * counter and look at it after all have been joined.
 */
#include "platform/base/CriticalSection.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <future>
#include <thread>
#include <vector>

namespace
{

// Returns whether another thread could take the section at this moment. It waits for the answer
// and releases what it took, so the section is left as it was.
bool FreeForAnotherThread(CCriticalSection& section)
{
    return std::async(std::launch::async,
                      [&section]
                      {
                          const bool got = section.try_lock();
                          if (got)
                              section.unlock();
                          return got;
                      })
        .get();
}

TEST(CriticalSection, SingleLocksNestOnOneThread)
{
    CCriticalSection section;
    {
        CSingleLock outer(&section, true);
        EXPECT_TRUE(outer.IsLocked());
        {
            // Without the second argument the lock is only tied to the section and does not take
            // it.
            CSingleLock inner(section);
            EXPECT_FALSE(inner.IsLocked());
            EXPECT_TRUE(inner.Lock()); // re-entrant: the owning thread takes it again
            // If this counted as a second acquisition, the single release in the destructor would
            // leave the section held, and the check after outer.Unlock() would fail.
            EXPECT_TRUE(inner.Lock()); // a held lock is not taken twice
            EXPECT_TRUE(inner.IsLocked());
        }
        EXPECT_FALSE(FreeForAnotherThread(section)); // the outer lock still holds it
        EXPECT_TRUE(outer.Unlock());
        EXPECT_FALSE(outer.IsLocked());
        EXPECT_TRUE(outer.Unlock()); // unlocking a free lock does nothing
        EXPECT_TRUE(FreeForAnotherThread(section));
        // Taken once more so that the destructor has something to release.
        EXPECT_TRUE(outer.Lock());
    }
    EXPECT_TRUE(FreeForAnotherThread(section));
}

TEST(CriticalSection, InterlockedCountsAcrossThreads)
{
    std::atomic<long> count{0};
    std::atomic<long> peak{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 100000; ++i)
                {
                    const long now = InterlockedIncrement(count);
                    long seen = peak.load();
                    // Raises the peak to `now` unless another thread has already stored more. A
                    // failed exchange reloads `seen`, so the loop body can stay empty.
                    while (now > seen && !peak.compare_exchange_weak(seen, now))
                    {
                    }
                    InterlockedDecrement(count);
                }
            });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(count.load(), 0);
    // The threads may happen to run one after another, so no higher peak than 1 can be demanded.
    EXPECT_GE(peak.load(), 1);

    std::atomic<long> total{0};
    threads.clear();
    for (int t = 0; t < 8; ++t)
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 100000; ++i)
                    InterlockedIncrement(total);
            });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(total.load(), 800000);
}

TEST(CriticalSection, InterlockedReturnsTheNewValueAndWraps)
{
    std::atomic<std::int32_t> v{INT32_MAX};
    // Increment and decrement return the new value and wrap around at the ends of the range,
    // whereas the exchange returns the old one.
    EXPECT_EQ(InterlockedIncrement(v), INT32_MIN);
    EXPECT_EQ(InterlockedDecrement(v), INT32_MAX);
    EXPECT_EQ(InterlockedExchange(v, 5), INT32_MAX);
    EXPECT_EQ(v.load(), 5);
}

} // namespace

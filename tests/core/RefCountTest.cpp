/*
 * Checks the life cycle of reference-counted objects, first by hand and then through the holder. A
 * new object starts at 0, the first reference makes it 1, and the release that returns it to 0
 * destroys it. The probe types add one to a counter owned by the test, so destruction can be seen
 * after the object is gone.
 */
#include "core/api/RefCounted.h"
#include "core/lib/utils/ImplRefCount.h"
#include "core/lib/utils/RefPtr.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace
{

struct CProbe : CImplRefCount<api::IRefCounted>
{
    explicit CProbe(int& destroyed)
        : m_destroyed(destroyed)
    {
    }
    ~CProbe() override { ++m_destroyed; }
    int& m_destroyed;
};

// The counted base behind another base, as the translation classes have it.
struct IOther
{
    virtual ~IOther() = default;
    virtual int Value() const { return 7; }
};
// IOther comes first, so the counted base does not sit at the start of the object. Deleting
// through that base must still run the whole destructor.
struct CMixed : IOther, CImplRefCount<api::IRefCounted>
{
    explicit CMixed(int& destroyed)
        : m_destroyed(destroyed)
    {
    }
    ~CMixed() override { ++m_destroyed; }
    int& m_destroyed;
};

TEST(RefCount, FirstAddRefGivesOneAndMatchingReleaseDestroys)
{
    int destroyed = 0;
    auto* probe = new CProbe(destroyed);
    EXPECT_EQ(probe->GetRefCount(), 0);
    EXPECT_EQ(probe->AddRef(), 1);
    EXPECT_EQ(probe->AddRef(), 2);
    probe->Release();
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(probe->GetRefCount(), 1);
    probe->Release();
    EXPECT_EQ(destroyed, 1);
}

TEST(RefCount, HolderReleasesOldTakesNewAndIgnoresSelfAssignment)
{
    int destroyedA = 0;
    int destroyedB = 0;
    CRefPtr<CProbe> holder(new CProbe(destroyedA));
    CProbe* a = holder.Get();
    holder = a; // the same object: count stays 1, object stays alive
    EXPECT_EQ(a->GetRefCount(), 1);
    holder = holder;
    EXPECT_EQ(destroyedA, 0);

    CRefPtr<CProbe> copy = holder;
    EXPECT_EQ(a->GetRefCount(), 2);
    // The holder drops the first probe and takes the second, but the first survives on the
    // reference in copy until Reset.
    holder = new CProbe(destroyedB);
    EXPECT_EQ(destroyedA, 0);
    copy.Reset();
    EXPECT_EQ(destroyedA, 1);

    CRefPtr<CProbe> moved = std::move(holder);
    EXPECT_FALSE(holder);
    EXPECT_EQ(moved->GetRefCount(), 1);
    moved = nullptr;
    EXPECT_EQ(destroyedB, 1);
}

TEST(RefCount, CountedBaseBehindAnotherBaseDestroysWholeObject)
{
    int destroyed = 0;
    {
        CRefPtr<CMixed> mixed(new CMixed(destroyed));
        // Converting to a holder of the base type takes a second reference on the same count. Both
        // holders end with the block, and the object must be destroyed once, not twice.
        CRefPtr<api::IRefCounted> base = mixed;
        EXPECT_EQ(mixed->GetRefCount(), 2);
        EXPECT_EQ(mixed->Value(), 7);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(RefCount, ReferencesTakenAndGivenUpOnManyThreads)
{
    int destroyed = 0;
    CRefPtr<CProbe> holder(new CProbe(destroyed));
    std::vector<std::thread> threads;
    // The threads share a raw pointer, and the holder's own reference keeps the count at 1 or
    // more, so no Release inside the loop can destroy the object. Lost updates from a non-atomic
    // counter would show as a wrong final count.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back(
            [object = holder.Get()]
            {
                for (int i = 0; i < 100000; ++i)
                {
                    object->AddRef();
                    object->Release();
                }
            });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(holder->GetRefCount(), 1);
    EXPECT_EQ(destroyed, 0);
    holder.Reset();
    EXPECT_EQ(destroyed, 1);
}

} // namespace

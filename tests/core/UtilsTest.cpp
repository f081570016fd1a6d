/*
 * Checks that the library holder frees its module when it is destroyed, and that the display scale
 * leaves sizes unchanged.
 */
#include "core/lib/utils/DLLExtension.h"
#include "core/lib/utils/Display.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace
{

TEST(DLLExtension, FreesItsLibraryWhenDestroyed)
{
    const CString path = CString::FromUtf8(ONDALIS_UTILS_TEST_MODULE);
    {
        lib::utils::CDLLExtension empty; // never loaded: nothing to free
        EXPECT_FALSE(empty.IsLoaded());
    }
    {
        lib::utils::CDLLExtension holder;
        ASSERT_TRUE(holder.GetModule().Load(path)) << holder.GetModule().GetLastError();
        EXPECT_TRUE(holder.IsLoaded());
        auto* answer =
            reinterpret_cast<int (*)()>(holder.GetModule().GetProcAddress("OndalisUtilsTestAnswer"));
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer(), 42);
    }
    // RTLD_NOLOAD loads nothing and gives a handle only if the library is still in memory. Null
    // here shows that the holder's destructor let go of the last reference.
    EXPECT_EQ(dlopen(ONDALIS_UTILS_TEST_MODULE, RTLD_NOW | RTLD_NOLOAD), nullptr);
}

TEST(Display, ScaleIsOneHundredPercent)
{
    const lib::utils::CDisplay& display = lib::utils::CDisplay::Instance();
    EXPECT_EQ(&display, &lib::utils::CDisplay::Instance());
    EXPECT_EQ(display.GetScalePercent(), 100);
    for (int v : {-75, 0, 1, 24, 75})
        EXPECT_EQ(display.Scale(v), v);
}

} // namespace

#include "gfx/VEXLODll.h"

#include <gtest/gtest.h>

// This program lives in a folder without the PDF library.
TEST(VexloLoader, MissingLibraryIsReportedAndDisablesPdf)
{
    CVEXLODll dll;
    EXPECT_FALSE(dll.Load());
    EXPECT_FALSE(dll.IsLoaded());
    EXPECT_EQ(dll.GetVexlo(), nullptr);
    EXPECT_FALSE(dll.Unload());
}

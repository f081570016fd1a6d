/*
 * Checks loading of shared libraries through CModule, using a small probe library whose path the
 * build supplies as a macro. StillLoaded asks the dynamic loader itself, so unloading is confirmed
 * independently of what the holder reports.
 */
#include "platform/base/Module.h"
#include "platform/base/Folders.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <unistd.h>

namespace
{

using platform::CModule;

using ProbeFunction = int (*)();

const char* const kProbe = ONDALIS_PROBE_MODULE;

bool StillLoaded(const char* path)
{
    // RTLD_NOLOAD yields a handle only when the library is already in the process. That handle
    // adds a reference, so it must be closed again, or the check itself would keep the library
    // loaded.
    void* handle = ::dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return false;
    ::dlclose(handle);
    return true;
}

TEST(Module, LoadsByAbsolutePathAndUnloadsWithTheHolder)
{
    {
        CModule module;
        ASSERT_TRUE(module.Load(CString::FromUtf8(kProbe))) << module.GetLastError();
        EXPECT_TRUE(module.IsLoaded());
        const auto answer = reinterpret_cast<ProbeFunction>(module.GetProcAddress("OndalisProbeAnswer"));
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(answer(), 42);
        EXPECT_EQ(module.GetProcAddress("NoSuchEntry"), nullptr);
        EXPECT_TRUE(StillLoaded(kProbe));

        // After the move only the new holder owns the library. Both objects end with this block,
        // which has to close before the unload is checked.
        CModule moved(std::move(module));
        EXPECT_FALSE(module.IsLoaded());
        EXPECT_TRUE(moved.IsLoaded());
    }
    EXPECT_FALSE(StillLoaded(kProbe));

    CModule never;
    EXPECT_FALSE(never.IsLoaded());
    EXPECT_EQ(never.GetProcAddress("OndalisProbeAnswer"), nullptr);
}

TEST(Module, RefusesRelativeNames)
{
    const std::filesystem::path probe(kProbe);
    // The current folder belongs to the whole process, so it is put back before the results are
    // examined.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(probe.parent_path()); // the file is right here, and still refused
    CModule module;
    const bool byName = module.Load(CString::FromUtf8(probe.filename().string()));
    const bool byDotPath = module.Load(CString::FromUtf8("./" + probe.filename().string()));
    std::filesystem::current_path(previous);
    EXPECT_FALSE(byName);
    EXPECT_FALSE(byDotPath);
    EXPECT_FALSE(module.IsLoaded());
    EXPECT_FALSE(module.Load(u"/no/such/libThing.so"));
    EXPECT_FALSE(module.GetLastError().empty());
}

TEST(Module, DllNamesMapIntoTheProgramFolder)
{
    const CString folder = platform::GetProgramFolder();
    // The .dll ending is removed whatever its case, then "lib" and ".so" are added. A name with a
    // separator of either kind, or an empty one, gives an empty path.
    EXPECT_EQ(platform::ModulePathInProgramFolder(u"InstrumentZ6.dll"), folder + u"/libInstrumentZ6.so");
    EXPECT_EQ(platform::ModulePathInProgramFolder(u"vexlo.DLL"), folder + u"/libvexlo.so");
    EXPECT_EQ(platform::ModulePathInProgramFolder(u"..\\evil.dll"), u"");
    EXPECT_EQ(platform::ModulePathInProgramFolder(u"sub/x.dll"), u"");
    EXPECT_EQ(platform::ModulePathInProgramFolder(u""), u"");

    // The probe is built into the program folder, so its "dll" name finds it.
    CModule module;
    EXPECT_TRUE(module.Load(platform::ModulePathInProgramFolder(u"platform_base_probe.dll")))
        << module.GetLastError();
}

} // namespace

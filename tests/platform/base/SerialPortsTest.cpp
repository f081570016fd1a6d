/*
 * Checks the list of serial ports and the lookup from a COM name back to a device path. A
 * pseudo-terminal plays the part of an extra device, and results are compared with the machine's
 * own list, so the tests do not depend on the hardware present.
 */
#include "platform/base/SerialPorts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace
{

using platform::EnumerateSerialPorts;
using platform::ResolveSerialPort;

// A pseudo-terminal that stands in for an added serial device.
struct SPseudoTerminal
{
    // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process.
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    std::string path;

    SPseudoTerminal()
    {
        char name[128] = {};
        // If a step fails the path stays empty, and the first test uses that to skip itself.
        if (master >= 0 && grantpt(master) == 0 && unlockpt(master) == 0 &&
            ptsname_r(master, name, sizeof name) == 0)
            path = name;
    }
    ~SPseudoTerminal()
    {
        if (master >= 0)
            close(master);
    }
};

TEST(SerialPortsTest, AddedDeviceComesLastAndResolvesBack)
{
    const SPseudoTerminal pty;
    if (pty.path.empty())
        GTEST_SKIP() << "no pseudo-terminal on this machine";
    // A path that does not exist adds nothing, so this is the baseline count.
    const auto machine = EnumerateSerialPorts("/nonexistent/tty");
    const auto ports = EnumerateSerialPorts(pty.path);
    ASSERT_EQ(ports.size(), machine.size() + 1);
    for (size_t i = 0; i < ports.size(); ++i)
    {
        // Names are numbered from COM1 without gaps, in list order.
        CString expected;
        expected.Format(u"COM%d", static_cast<int>(i + 1));
        EXPECT_EQ(ports[i].name, expected);
    }
    EXPECT_EQ(ports.back().path, pty.path);
    EXPECT_EQ(ResolveSerialPort(ports.back().name, pty.path), pty.path);

    // The environment variable stands in when no setting is given.
    setenv(platform::kSerialDeviceVariable, pty.path.c_str(), 1);
    EXPECT_EQ(EnumerateSerialPorts().back().path, pty.path);
    unsetenv(platform::kSerialDeviceVariable);
}

TEST(SerialPortsTest, OnlyListedNamesResolve)
{
    const SPseudoTerminal pty;
    // A name must match a listed one exactly, case included. A device path is refused even though
    // /dev/null exists.
    for (const char16_t* name : {u"COM0", u"COM", u"com1", u"COM99999", u"/dev/null", u"", u"COM1/../x"})
        EXPECT_TRUE(ResolveSerialPort(name, pty.path).empty()) << CString(name).ToUtf8();
}

TEST(SerialPortsTest, AddedPathMustBeAnAbsoluteCharacterDevice)
{
    const auto machine = EnumerateSerialPorts("/nonexistent/tty");
    // mkstemp replaces the X characters in place, so this must be a writable array.
    char file[] = "/tmp/serialportsXXXXXX";
    const int fd = mkstemp(file);
    ASSERT_GE(fd, 0);
    close(fd);
    // Each entry breaks one condition: a regular file, a folder, and a relative path.
    for (const std::string& added : {std::string(file), std::string("/tmp"), std::string("dev/null")})
        EXPECT_EQ(EnumerateSerialPorts(added).size(), machine.size()) << added;
    unlink(file);
}

} // namespace

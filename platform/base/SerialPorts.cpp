/*
 * Lists the machine's serial devices and gives them "COMn" names by their position in the list.
 * EnumerateSerialPorts scans the device folder once for each name family, probes the on-board
 * ports and appends the added device. ResolveSerialPort builds the same list afresh on each call,
 * so a name means whatever device holds that position at that moment.
 */
#include "platform/base/SerialPorts.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace platform
{

namespace
{

constexpr const char* kDeviceFolder = "/dev";

// The number after `prefix` in a device name, or -1 when the rest is not all digits.
long DeviceNumber(const std::string& name, const std::string& prefix)
{
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return -1;
    const std::string digits = name.substr(prefix.size());
    // Six digits at most keep strtol within range. With the prefix "ttyS", "ttyS4" gives 4, while
    // "ttyS" and "ttySAC0" give -1.
    if (digits.size() > 6 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return std::strtol(digits.c_str(), nullptr, 10);
}

std::vector<std::string> DevicesOfFamily(const std::string& prefix)
{
    std::vector<std::pair<long, std::string>> found;
    DIR* folder = opendir(kDeviceFolder);
    if (folder == nullptr)
        return {};
    while (const dirent* entry = readdir(folder))
    {
        const std::string name = entry->d_name;
        const long number = DeviceNumber(name, prefix);
        if (number >= 0)
            found.emplace_back(number, std::string(kDeviceFolder) + "/" + name);
    }
    closedir(folder);
    // The pairs sort by number first, so ttyUSB2 comes before ttyUSB10; sorting by name would swap
    // them.
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& [number, path] : found)
        paths.push_back(std::move(path));
    return paths;
}

bool IsCharacterDevice(const std::string& path)
{
    struct stat info = {};
    return stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

// The kernel lists every possible on-board port; only those with a UART behind them answer.
bool OnBoardPortAnswers(const std::string& path)
{
    // O_NOCTTY keeps the port from becoming the controlling terminal, and O_NONBLOCK keeps open
    // from waiting for a carrier.
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    termios settings = {};
    serial_struct info = {};
    // The port must accept terminal settings. A driver that does not support TIOCGSERIAL then
    // still counts as answering; one that does must report a known UART type.
    const bool answers =
        tcgetattr(fd, &settings) == 0 && (ioctl(fd, TIOCGSERIAL, &info) != 0 || info.type != PORT_UNKNOWN);
    close(fd);
    return answers;
}

std::string AddedDevice(const std::string& addedDevice)
{
    if (!addedDevice.empty())
        return addedDevice;
    const char* variable = std::getenv(kSerialDeviceVariable);
    return variable != nullptr ? std::string(variable) : std::string();
}

} // namespace

std::vector<SSerialPort> EnumerateSerialPorts(const std::string& addedDevice)
{
    std::vector<std::string> paths = DevicesOfFamily("ttyUSB");
    for (std::string& path : DevicesOfFamily("ttyACM"))
        paths.push_back(std::move(path));
    for (std::string& path : DevicesOfFamily("ttyS"))
    {
        if (OnBoardPortAnswers(path))
            paths.push_back(std::move(path));
    }
    const std::string added = AddedDevice(addedDevice);
    // stat follows links, so a symbolic link to a device passes. The search keeps a path the scan
    // already found from getting a second name.
    if (!added.empty() && added.front() == '/' && IsCharacterDevice(added) &&
        std::find(paths.begin(), paths.end(), added) == paths.end())
        paths.push_back(added);

    std::vector<SSerialPort> ports;
    for (std::string& path : paths)
    {
        CString name;
        // Numbered after filtering, so a silent ttyS port leaves no gap, and a newly plugged
        // ttyUSB device shifts the names after it.
        name.Format(u"COM%d", static_cast<int>(ports.size() + 1));
        ports.push_back({name, std::move(path)});
    }
    return ports;
}

std::string ResolveSerialPort(const CString& name, const std::string& addedDevice)
{
    for (const SSerialPort& port : EnumerateSerialPorts(addedDevice))
    {
        if (port.name == name)
            return port.path;
    }
    return {};
}

} // namespace platform

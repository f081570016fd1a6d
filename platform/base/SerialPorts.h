#pragma once

#include "platform/base/String.h"

#include <string>
#include <vector>

namespace platform
{

// A serial device of the machine under its "COMn" name.
struct SSerialPort
{
    CString name;
    std::string path;
};

// The environment variable that adds one device path (a simulator's pseudo-terminal, for one).
constexpr const char* kSerialDeviceVariable = "ONDALIS_SERIAL_DEVICE";

// Every serial device as "COM1", "COM2" ... in a stable order: /dev/ttyUSB*, /dev/ttyACM*, then the
// /dev/ttyS* that answer, each by number; then the added device, when it is an existing character device
// given by an absolute path. `addedDevice` (a setting) stands before the environment variable.
std::vector<SSerialPort> EnumerateSerialPorts(const std::string& addedDevice = {});

// The device path of a "COMn" name from the same list; empty for any other name. A name never becomes a
// path by itself.
std::string ResolveSerialPort(const CString& name, const std::string& addedDevice = {});

} // namespace platform

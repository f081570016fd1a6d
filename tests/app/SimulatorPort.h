#pragma once

#include "drivers/instrumentz6/InstrumentSimulator.h"
#include "platform/base/SerialPorts.h"

#include <cstdlib>

// Offers the simulator's pseudo-terminal in the port list; the name the list gives it, empty when the list
// does not show it.
inline CString OfferSimulatorPort(const instrumentz6::CInstrumentSimulator& simulator)
{
    setenv(platform::kSerialDeviceVariable, simulator.GetDevicePath().c_str(), 1);
    CString name;
    for (const platform::SSerialPort& port : platform::EnumerateSerialPorts())
    {
        if (port.path == simulator.GetDevicePath())
            name = port.name;
    }
    return name;
}

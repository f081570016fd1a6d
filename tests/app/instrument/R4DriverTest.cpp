/*
 * Runs the R4 driver library end to end: the fixture loads it at run time, looks up its configure
 * function and connects it to a device simulator started by the test. Text sent by the simulator
 * reaches the library, which turns the lines it accepts into calls on a recording callback, and
 * the tests wait on that callback before they compare what it stored. Connect sets the device
 * before the callback, and a null callback ends the delivery. The last test checks the address
 * parser by itself.
 */
#include "app/instrument/InstrumentDataCallback.h"
#include "drivers/instrumentr4/Protocol.h"
#include "drivers/instrumentr4/R4DeviceSimulator.h"
#include "platform/base/Module.h"
#include "platform/base/String.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

using instrumentr4::CR4DeviceSimulator;

// Records what the library delivers, on whichever thread it calls.
class CRecordingCallback : public IInstrumentDataCallback
{
public:
    struct SData
    {
        int channel;
        int flag;
        double value;
    };

    int OnData(int channel, int flag, int, double value) override
    {
        const std::lock_guard lock(m_mutex);
        m_data.push_back({channel, flag, value});
        m_changed.notify_all();
        return 1;
    }
    int OnStatus(const char16_t* text) override
    {
        const std::lock_guard lock(m_mutex);
        m_status.push_back(CString(text).ToUtf8());
        m_changed.notify_all();
        return 1;
    }

    // Waits until the totals since the start of the test reach both counts, or returns false after
    // the timeout. The totals never go down, so a caller that waits for something new has to ask
    // for more than before.
    bool WaitFor(size_t data, size_t status, int timeoutMs = 5000)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                  [&] { return m_data.size() >= data && m_status.size() >= status; });
    }
    std::vector<SData> Data()
    {
        const std::lock_guard lock(m_mutex);
        return m_data;
    }
    std::vector<std::string> Status()
    {
        const std::lock_guard lock(m_mutex);
        return m_status;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<SData> m_data;
    std::vector<std::string> m_status;
};

class R4DriverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_library.Load(CString::FromUtf8(ONDALIS_R4_FOLDER "/libInstrumentR4.so")))
            << m_library.GetLastError();
        m_configure = reinterpret_cast<ConfigureR4Fn>(m_library.GetProcAddress("configureInstrument"));
        ASSERT_NE(m_configure, nullptr);
        ASSERT_TRUE(m_device.Start());
    }

    // GoogleTest also calls this after a failed SetUp, when the function may still be null. The
    // callback has to be cleared here because m_callback is the first member destroyed, and the
    // library would be left with a pointer to it.
    void TearDown() override
    {
        if (m_configure != nullptr)
            (void)m_configure(R4_CONFIGURE_CALLBACK, nullptr);
    }

    // Both calls are expected to return 0 even for a bad or closed address; such a problem comes
    // later, as a status text.
    void Connect(const std::string& device)
    {
        const CString text = CString::FromUtf8(device);
        EXPECT_EQ(m_configure(R4_CONFIGURE_DEVICE, text.GetString()), 0);
        EXPECT_EQ(m_configure(R4_CONFIGURE_CALLBACK, &m_callback), 0);
    }

    platform::CModule m_library;
    ConfigureR4Fn m_configure = nullptr;
    CR4DeviceSimulator m_device;
    CRecordingCallback m_callback;
};

TEST_F(R4DriverTest, DeliversTheDeviceRecordsInOrderAndSkipsTheRest)
{
    Connect(m_device.GetDevice());
    ASSERT_TRUE(m_device.WaitForConnections(1, 5000));
    // Written from the protocol's description: a sweep of two channels, a status, and lines to skip.
    m_device.Send("D 0 0 1.5\n");
    m_device.Send("D 1 1 -0.25\r\n");
    // One reason to skip per line: an unknown letter, a missing value, text for a number, a value
    // that is not finite, one too large for a double, a channel with a fraction, and text after
    // the value.
    m_device.Send("X 1 2 3\nD 2 0\nD 2 0 abc\nD 2 0 nan\nD 2 0 1e999\nD 2.5 0 1\nD 3 0 1 extra\n");
    // Besides its length, this number of 600 digits is beyond the largest double, about 1.8e308.
    m_device.Send("D 4 0 " + std::string(600, '7') + "\n");
    m_device.Send("S Gain set to 10\n");
    // Not UTF-8: told all the same, whatever the bytes turn into.
    m_device.Send("S \xC3\x28\xFF end\n");
    // A record split over two writes.
    m_device.Send("D 9 1 4");
    m_device.Send(".2\n");
    ASSERT_TRUE(m_callback.WaitFor(3, 2));

    const std::vector<CRecordingCallback::SData> data = m_callback.Data();
    ASSERT_EQ(data.size(), 3u);
    EXPECT_EQ(data[0].channel, 0);
    EXPECT_EQ(data[0].flag, 0);
    EXPECT_EQ(data[0].value, 1.5);
    EXPECT_EQ(data[1].channel, 1);
    EXPECT_EQ(data[1].flag, 1);
    EXPECT_EQ(data[1].value, -0.25);
    EXPECT_EQ(data[2].channel, 9);
    EXPECT_EQ(data[2].value, 4.2);
    const std::vector<std::string> status = m_callback.Status();
    ASSERT_EQ(status.size(), 2u);
    EXPECT_EQ(status[0], "Gain set to 10");
    EXPECT_NE(status[1].find(" end"), std::string::npos);
}

TEST_F(R4DriverTest, StopEndsTheDeliveryBeforeItReturns)
{
    Connect(m_device.GetDevice());
    ASSERT_TRUE(m_device.WaitForConnections(1, 5000));
    m_device.SendData(0, 0, 1.0);
    ASSERT_TRUE(m_callback.WaitFor(1, 0));
    EXPECT_EQ(m_configure(R4_CONFIGURE_CALLBACK, nullptr), 0);
    m_device.SendData(0, 0, 2.0);
    // Absence can only be seen by waiting: a late record gets 200 ms to turn up.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(m_callback.Data().size(), 1u);
    // Stopping tells nothing: no status about a closed connection.
    EXPECT_TRUE(m_callback.Status().empty());
}

TEST_F(R4DriverTest, ConnectionProblemsAreToldThroughTheStatus)
{
    struct SCase
    {
        std::string device;
        std::string status;
    };
    // Starting a simulator and stopping it again gives a well-formed address on which it no longer
    // listens.
    CR4DeviceSimulator closed;
    ASSERT_TRUE(closed.Start());
    const std::string closedDevice = closed.GetDevice();
    closed.Stop();
    const SCase cases[] = {
        {"device.example", "R4 device address not valid: device.example"},
        {"10.0.0.1:99999", "R4 device address not valid: 10.0.0.1:99999"},
        {"", "R4 device address not valid: "},
        {closedDevice, "R4 device not reachable: " + closedDevice},
    };
    size_t seen = 0;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.device);
        Connect(c.device);
        // Each case adds one status, so the awaited total goes from 1 to 4 and the newest text is
        // the one to compare.
        ASSERT_TRUE(m_callback.WaitFor(0, ++seen));
        EXPECT_EQ(m_callback.Status().back(), c.status);
    }

    Connect(m_device.GetDevice());
    ASSERT_TRUE(m_device.WaitForConnections(1, 5000));
    m_device.Disconnect();
    ASSERT_TRUE(m_callback.WaitFor(0, ++seen));
    EXPECT_EQ(m_callback.Status().back(), "R4 device connection closed: " + m_device.GetDevice());
    EXPECT_TRUE(m_callback.Data().empty());
}

TEST(R4ProtocolTest, AddressesAreIpv4NumbersWithAnOptionalPort)
{
    const auto plain = instrumentr4::ParseAddress("192.168.1.100", R4_DEFAULT_PORT);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->host, "192.168.1.100");
    EXPECT_EQ(plain->port, R4_DEFAULT_PORT);
    const auto withPort = instrumentr4::ParseAddress("127.0.0.1:8080", R4_DEFAULT_PORT);
    ASSERT_TRUE(withPort);
    EXPECT_EQ(withPort->port, 8080);
    // Refused are a host name, an address of three parts, an empty, zero or non-numeric port, an
    // IPv6 address and a trailing blank.
    for (const char* bad : {"localhost", "1.2.3", "1.2.3.4:", "1.2.3.4:0", "1.2.3.4:x", "::1", "1.2.3.4 "})
    {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(instrumentr4::ParseAddress(bad, R4_DEFAULT_PORT));
    }
}

} // namespace

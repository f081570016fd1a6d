/*
 * Runs the connector and the driver library against a simulated instrument and checks what reaches
 * the connector's buffers and log. The fixture starts the simulator, opens its port before each
 * test and closes it afterwards. A read files its values in buffers addressed by kind and slot; a
 * failed read returns false and adds one log line, while an aborted one returns false and logs
 * nothing. After an abort the port has to be opened again before another read can succeed. For
 * broken answers, a small frame writer produces the raw bytes that the simulator sends.
 */
#include "app/instrument/InstrumentConnector.h"
#include "drivers/instrumentz6/InstrumentSimulator.h"
#include "platform/base/Prompt.h"
#include "platform/base/SerialPorts.h"
#include "tests/app/SimulatorPort.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <thread>

namespace
{

using instrumentz6::CInstrumentSimulator;

// Frames written by the test from the protocol's description, not by the driver's code.
struct SFrameWriter
{
    // Each call appends its frame here and returns the writer, so a whole answer can be chained in
    // one expression.
    std::vector<uint8_t> bytes;

    // A 16-bit CRC that starts at 0xFFFF, uses polynomial 0x1021, takes the highest bit of each
    // byte first and applies no final inversion.
    static uint16_t Crc(const std::vector<uint8_t>& data)
    {
        unsigned crc = 0xFFFF;
        for (const uint8_t byte : data)
        {
            for (int bit = 7; bit >= 0; --bit)
            {
                // The polynomial is applied when the register's top bit and the incoming bit
                // differ. This must be worked out before the shift, which drops that top bit.
                const bool top = ((crc >> 15) & 1) != (((byte >> bit) & 1) != 0);
                // The register is kept in a wider integer, so bits shifted past the sixteenth have
                // to be cut off by hand.
                crc = (crc << 1) & 0xFFFF;
                if (top)
                    crc ^= 0x1021;
            }
        }
        return static_cast<uint16_t>(crc);
    }

    // Lays out a frame as 0x02, type, payload length, payload and CRC, with both 16-bit numbers
    // low byte first. The CRC covers type, length and payload but not the leading 0x02. Count(1)
    // thus begins 02 43 02 00 01 00, followed by two CRC bytes. A crcDelta other than zero makes a
    // frame that is right except for its CRC.
    SFrameWriter& Frame(char type, const std::vector<uint8_t>& payload, int crcDelta = 0)
    {
        std::vector<uint8_t> body = {static_cast<uint8_t>(type), static_cast<uint8_t>(payload.size() & 0xFF),
                                     static_cast<uint8_t>(payload.size() >> 8)};
        body.insert(body.end(), payload.begin(), payload.end());
        const auto crc = static_cast<uint16_t>(Crc(body) + crcDelta);
        bytes.push_back(0x02);
        bytes.insert(bytes.end(), body.begin(), body.end());
        bytes.push_back(static_cast<uint8_t>(crc & 0xFF));
        bytes.push_back(static_cast<uint8_t>(crc >> 8));
        return *this;
    }
    SFrameWriter& Count(unsigned count) { return Frame('C', {uint8_t(count & 0xFF), uint8_t(count >> 8)}); }
    // The payload is the slot in two bytes, the value count in one and then eight bytes per value,
    // lowest first. A declared count of zero or more replaces the true one: one value declared as
    // 200 claims 1600 bytes where 8 follow.
    SFrameWriter& Reading(unsigned slot, const std::vector<double>& values, int declared = -1)
    {
        std::vector<uint8_t> payload = {uint8_t(slot & 0xFF), uint8_t(slot >> 8),
                                        uint8_t(declared < 0 ? values.size() : size_t(declared))};
        for (const double value : values)
        {
            uint64_t bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            for (int i = 0; i < 8; ++i)
                payload.push_back(uint8_t(bits >> (8 * i)));
        }
        return Frame('V', payload);
    }
    SFrameWriter& End() { return Frame('E', {}); }
};

TEST(DriverProtocolTest, TestCrcIsTheStandardOne)
{
    const std::string check = "123456789";
    // 0x29B1 is the well-known check value of this CRC for the digits 1 to 9. If the writer's own
    // CRC were wrong, the cases below would all fail as damaged frames and prove nothing about
    // their contents.
    EXPECT_EQ(SFrameWriter::Crc(std::vector<uint8_t>(check.begin(), check.end())), 0x29B1);
}

// The real driver library, talking to a simulated instrument on a pseudo-terminal.
class DriverTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!simulator.Start())
            GTEST_SKIP() << "no pseudo-terminal on this machine";
        // The simulator has to be running before its port is offered, and the open below needs the
        // name that comes back.
        portName = OfferSimulatorPort(simulator);
        ASSERT_FALSE(portName.IsEmpty());
        ASSERT_TRUE(connector.IsLoaded());
        ASSERT_TRUE(connector.HasOpenEntry());
        ASSERT_EQ(connector.OpenInstrument(portName), 0);
    }
    // Runs after a skipped or failed SetUp too, so the close may find nothing open. The variable
    // belongs to the process and would otherwise carry over into later tests.
    void TearDown() override
    {
        connector.CloseInstrument();
        unsetenv(platform::kSerialDeviceVariable);
    }

    platform::CScriptedPrompt prompt;
    // Members are built in this order, so the prompt is in place before the connector, whose
    // constructor may raise a message box. They are destroyed in reverse, so the connector goes
    // before the simulator.
    platform::CPromptScope scope{&prompt};
    CInstrumentSimulator simulator;
    CInstrumentConnector connector;
    CString portName;
};

TEST_F(DriverTest, CollectsReadingsByKindAndSlot)
{
    simulator.SetReadings(IMPORT_VIBRATION, {{1, {0.5, 2.5, 30.0, 0.125}}, {12, {0.25, 1.5, 10.0}}});
    simulator.SetReadings(IMPORT_TEMPERATURE, {{3, {21.5}}});
    std::vector<double> balancing(24);
    for (size_t i = 0; i < balancing.size(); ++i)
        balancing[i] = static_cast<double>(i) + 0.5;
    simulator.SetReadings(IMPORT_BALANCING, {{2, balancing}});

    for (const int kind : {IMPORT_VIBRATION, IMPORT_TEMPERATURE, IMPORT_BALANCING})
        EXPECT_TRUE(connector.ReadInstrumentData(kind)) << kind;
    EXPECT_TRUE(connector.GetLog().empty());

    // Buffers are numbered by kind and slot: vibration slots start at 0, temperature at 1000 and
    // balancing at 2000. Temperature slot 3 is therefore buffer 1003 and balancing slot 2 is
    // buffer 2002.
    const CMeasurmentData* first = connector.FindBuffer(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->m_kind, IMPORT_VIBRATION);
    EXPECT_EQ(first->m_slot, 1);
    EXPECT_EQ(first->GetValueAt(0), 0.5);
    EXPECT_EQ(first->GetValueAt(1), 2.5);
    EXPECT_EQ(first->GetValueAt(2), 30.0);
    EXPECT_EQ(first->GetValueAt(3), 0.125);
    // The unit code 0x2102 leads to position 1, so it reads the same value as GetValueAt(1).
    EXPECT_EQ(first->GetValueByKey(0x2102), 2.5);
    ASSERT_NE(connector.FindBuffer(12), nullptr);
    EXPECT_EQ(connector.FindBuffer(12)->GetValueAt(2), 10.0);

    const CMeasurmentData* temperature = connector.FindBuffer(1003);
    ASSERT_NE(temperature, nullptr);
    EXPECT_EQ(temperature->m_kind, IMPORT_TEMPERATURE);
    EXPECT_EQ(temperature->GetValueAt(0), 21.5);

    const CMeasurmentData* run = connector.FindBuffer(2002);
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->GetValueCount(), 24);
    EXPECT_EQ(run->GetValueAt(0), 0.5);
    EXPECT_EQ(run->GetValueAt(23), 23.5);
    // Slot 1 sent no balancing run, so its place below buffer 2002 stays null.
    EXPECT_EQ(connector.FindBuffer(2001), nullptr);
}

TEST_F(DriverTest, AbortFromAnotherThreadEndsARead)
{
    simulator.SetSilent(IMPORT_VIBRATION);
    bool result = true;
    const auto start = std::chrono::steady_clock::now();
    std::thread worker([&] { result = connector.ReadInstrumentData(IMPORT_VIBRATION); });
    // Waits until the instrument has seen the request, so that the abort hits a read in progress
    // and not one yet to start. The two-second limit keeps a lost request from hanging the test.
    while (simulator.GetReadRequests() == 0 &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(2))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    connector.AbortInstrument();
    // The worker writes result without a lock, so it may be read only after this join.
    worker.join();
    // Well before the driver's own time-out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
    EXPECT_FALSE(result);
    // An abort is the user's choice, not a failure to report.
    EXPECT_TRUE(connector.GetLog().empty());
    // Stays aborted until the next open.
    EXPECT_FALSE(connector.ReadInstrumentData(IMPORT_TEMPERATURE));
}

TEST_F(DriverTest, HostileDeviceDataEndsTheReadWithinBounds)
{
    struct SCase
    {
        const char* what;
        std::vector<uint8_t> bytes;
        bool repeat;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<uint8_t> noise(4096, 0x55);
    // Lengths are low byte first, so 0x60, 0xEA announces 60000 bytes where three follow. Five
    // values are one more than a vibration reading has. The truncated answer promises two
    // readings, sends one and never ends.
    const std::vector<SCase> cases = {
        {"endless noise", noise, true},
        {"huge length", {0x02, 'C', 0x60, 0xEA, 1, 2, 3}, false},
        {"damaged crc", SFrameWriter().Frame('C', {1, 0}, 1).bytes, false},
        {"too many readings", SFrameWriter().Count(65535).bytes, false},
        {"slot out of range", SFrameWriter().Count(1).Reading(5000, {1.0}).End().bytes, false},
        {"too many values", SFrameWriter().Count(1).Reading(1, {1, 2, 3, 4, 5}).End().bytes, false},
        {"declared count beyond the payload", SFrameWriter().Count(1).Reading(1, {1.0}, 200).End().bytes,
         false},
        {"value not a number", SFrameWriter().Count(1).Reading(1, {nan}).End().bytes, false},
        {"endless readings", SFrameWriter().Count(1).Reading(1, {1.0}).Reading(2, {1.0}).bytes, true},
        {"wrong frame", SFrameWriter().Frame('i', {'Z', '6'}).bytes, false},
        {"truncated", SFrameWriter().Count(2).Reading(1, {1.0}).bytes, false},
        {"instrument error", SFrameWriter().Frame('X', {'M', 'e', 'm', 'o', 'r', 'y'}).bytes, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        simulator.SetRawAnswer(IMPORT_VIBRATION, c.bytes, c.repeat);
        // Starts each case with no buffers, so the count checked below comes from this case alone.
        connector.DeleteBuffers();
        const size_t logBefore = connector.GetLog().size();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(connector.ReadInstrumentData(IMPORT_VIBRATION));
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_EQ(connector.GetLog().size(), logBefore + 1);
        // The highest valid slot used in these cases is 2, which makes at most three buffers, 0 to
        // 2. Slot 5000 must not make the list grow.
        EXPECT_LE(connector.GetBufferCount(), 3);
        // A fresh connection for the next case, whatever this one left on the line.
        connector.CloseInstrument();
        ASSERT_EQ(connector.OpenInstrument(portName), 0);
    }
    // Depends on the instrument error being the last case: the text sent by the device has to
    // appear in the newest log line.
    EXPECT_NE(connector.GetLog().back().Find(u"Memory"), -1);
}

TEST_F(DriverTest, UnknownPortNamesAreRefused)
{
    connector.CloseInstrument();
    for (const char16_t* name : {u"COM0", u"COM999", u"/dev/null", u"", u"../COM1"})
        EXPECT_NE(connector.OpenInstrument(name), 0) << CString(name).ToUtf8();
    // None of the refused names may leave a port open behind it, so a read still has to fail.
    EXPECT_FALSE(connector.ReadInstrumentData(IMPORT_VIBRATION));
}

} // namespace

/*
 * Exercises the connector without a complete driver: most tests name a library that cannot be
 * loaded and call the connector's callbacks directly, and the last one loads a library that lacks
 * an entry. Accepted callback values land in records found by kind and slot. Rejected ones return
 * a negative code, add a log line and leave the stored records as they were.
 */
#include "app/instrument/InstrumentConnector.h"
#include "platform/base/Prompt.h"

#include <gtest/gtest.h>

#include <regex>

namespace
{

using platform::CScriptedPrompt;

// A connector without a library, whose callbacks are driven by the test.
struct ConnectorWithoutLibrary : testing::Test
{
    CScriptedPrompt prompt;
    // Has to stand before the connector, because members are built in order and the connector
    // reports a missing library from its constructor.
    platform::CPromptScope scope{&prompt};
    CInstrumentConnector connector{u"InstrumentMissing.dll"};
};

TEST_F(ConnectorWithoutLibrary, MissingLibraryIsReportedAndReadsFail)
{
    const auto asked = prompt.GetAsked();
    ASSERT_EQ(asked.size(), 1u);
    // The text is fixed: it names InstrumentZ6.dll even though the connector was asked for another
    // file.
    EXPECT_EQ(asked[0].text,
              CString(u"Failed to find instrument driver\r\nMake sure InstrumentZ6.dll is place in "
                      u"the same\r\ndirectory as this application"));
    EXPECT_EQ(asked[0].caption, CString(u"Instrument driver Z6.."));
    EXPECT_EQ(asked[0].flags, MB_ICONERROR);
    EXPECT_FALSE(connector.IsLoaded());
    EXPECT_FALSE(connector.ReadInstrumentData(IMPORT_VIBRATION));
    EXPECT_EQ(connector.OpenInstrument(u"COM1"), -1);
    // Has no result to check; the point is that it can be called with no library loaded.
    connector.AbortInstrument();
    EXPECT_FALSE(connector.Unload());
}

TEST_F(ConnectorWithoutLibrary, ValuesLandByKindSlotAndPosition)
{
    const double velocity = 2.5;
    EXPECT_EQ(connector.OnValue(IMPORT_VIBRATION, 7, 1, &velocity, 1), 0);
    // The third argument plays no part in where the value goes: with 99 and then with 0, both
    // calls write position 0 of slot 7, and the later 0.75 replaces 0.5. Success is 1 here but 0
    // for OnValue.
    EXPECT_EQ(connector.OnRecord(IMPORT_VIBRATION, 7, 99, 0, 0.5), 1);
    EXPECT_EQ(connector.OnRecord(IMPORT_VIBRATION, 7, 0, 0, 0.75), 1);
    const CMeasurmentData* vib = connector.FindBuffer(7);
    ASSERT_NE(vib, nullptr);
    EXPECT_EQ(vib->m_kind, IMPORT_VIBRATION);
    EXPECT_EQ(vib->m_slot, 7);
    EXPECT_EQ(vib->GetValueAt(0), 0.75);
    EXPECT_EQ(vib->GetValueAt(1), 2.5);

    EXPECT_EQ(connector.OnRecord(IMPORT_BALANCING, 3, 0, 23, 1000.0), 1);
    ASSERT_NE(connector.FindBuffer(2003), nullptr);
    EXPECT_EQ(connector.FindBuffer(2003)->GetValueAt(23), 1000.0);
    // The count is the highest buffer number plus one, 2003 + 1, and includes the empty places,
    // which read as null.
    EXPECT_EQ(connector.GetBufferCount(), 2004);
    EXPECT_EQ(connector.FindBuffer(1003), nullptr);

    // A temperature through OnValue folds onto position 4.
    const double temperature = 21.0;
    EXPECT_EQ(connector.OnValue(IMPORT_TEMPERATURE, 3, 0, &temperature, 1), 0);
    const CMeasurmentData* temp = connector.FindBuffer(1003);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->GetValueAt(4), 21.0);
    // The call passed index 0, yet positions 0 to 3 hold just the zeros that fill the gap below
    // position 4.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(temp->GetValueAt(i), 0.0);
    EXPECT_TRUE(connector.GetLog().empty());

    connector.DeleteBuffers();
    EXPECT_EQ(connector.GetBufferCount(), 0);
    EXPECT_EQ(connector.FindBuffer(7), nullptr);
}

TEST_F(ConnectorWithoutLibrary, BadCallbacksAreLoggedAndLeaveRecordsAlone)
{
    const double values[2] = {1.0, 2.0};
    ASSERT_EQ(connector.OnValue(IMPORT_VIBRATION, 1, 0, values, 1), 0);
    // A count other than one is refused before anything is stored, so the 1.0 from the first call
    // survives.
    EXPECT_EQ(connector.OnValue(IMPORT_VIBRATION, 1, 0, values + 1, 2), -2);
    ASSERT_EQ(connector.GetLog().size(), 1u);
    EXPECT_EQ(connector.GetLog()[0], CString(u"Internal error. Only single value data supported"));
    EXPECT_EQ(connector.FindBuffer(1)->GetValueAt(0), 1.0);

    struct SCase
    {
        int kind, slot, valueIndex;
    };
    // Kinds run from 0 to 2 and slots from 0 to 999. Without the slot limits numbers would spill
    // into another kind: vibration slot 1000 would be temperature slot 0, and temperature slot -1
    // would be vibration slot 999.
    for (const SCase c :
         {SCase{3, 1, 0}, SCase{-1, 1, 0}, SCase{0, 1000, 0}, SCase{1, -1, 0}, SCase{0, 1, -1}})
    {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.slot << " " << c.valueIndex);
        const size_t before = connector.GetLog().size();
        EXPECT_EQ(connector.OnValue(c.kind, c.slot, c.valueIndex, values, 1), -1);
        EXPECT_EQ(connector.OnRecord(c.kind, c.slot, 0, c.valueIndex, 1.0), -1);
        // One line from each of the two callbacks.
        ASSERT_EQ(connector.GetLog().size(), before + 2);
        EXPECT_EQ(connector.GetLog().back(), CString(u"Internal error. Can't allocate buffer"));
    }
    // Still only buffers 0 and 1, from the one good call, so the refused calls did not enlarge the
    // list.
    EXPECT_EQ(connector.GetBufferCount(), 2);
    EXPECT_EQ(connector.FindBuffer(1)->GetValueCount(), 1);
}

TEST_F(ConnectorWithoutLibrary, LogLinesCarryTheLocalTime)
{
    EXPECT_EQ(connector.OnLogMessage(u"Port busy: try again"), 0);
    // Progress is accepted but not logged, so the log holds just the message before it.
    EXPECT_EQ(connector.OnProgress(12, 50), 0);
    ASSERT_EQ(connector.GetLog().size(), 1u);
    const std::string line = connector.GetLog()[0].ToUtf8();
    EXPECT_TRUE(std::regex_match(line, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d: Port busy: try again)")))
        << line;
}

TEST(InstrumentConnectorTest, LibraryWithoutAbortEntryIsNotValid)
{
    CScriptedPrompt prompt;
    const platform::CPromptScope scope(&prompt);
    CInstrumentConnector connector(u"InstrumentZ6Partial.dll");
    const auto asked = prompt.GetAsked();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text,
              CString(u"Instrument driver file not valid. You need to reinstall the application."));
    EXPECT_EQ(asked[0].caption, CString(u"Instrument driver"));
    // The library stays loaded with what was found.
    EXPECT_TRUE(connector.IsLoaded());
    // The entry that was found returns 0, which the connector takes as success. Reading works here
    // with no open entry and no opened port.
    EXPECT_TRUE(connector.ReadInstrumentData(IMPORT_VIBRATION));
    EXPECT_FALSE(connector.HasOpenEntry());
    EXPECT_TRUE(connector.Unload());
    EXPECT_FALSE(connector.ReadInstrumentData(IMPORT_VIBRATION));
}

} // namespace

/*
 * Pins down how a record keeps its values: a list of value and key pairs, written and read by
 * position or by key. Reading by key reduces a unit code to the position of its quantity, whereas
 * writing by key stores the code as given, so the two do not mirror each other. A read that finds
 * nothing gives -1.0.
 */
#include "app/instrument/MeasurmentData.h"

#include <gtest/gtest.h>

namespace
{

TEST(MeasurmentDataTest, SettingAPositionFillsTheGapWithUnkeyedZeros)
{
    CMeasurmentData data;
    EXPECT_EQ(data.m_kind, 0);
    EXPECT_EQ(data.m_slot, 0);
    EXPECT_EQ(data.m_target, nullptr);
    EXPECT_EQ(data.m_timestamp.GetStatus(), COleDateTime::valid);

    data.SetValue(2, 7.5);
    ASSERT_EQ(data.GetValueCount(), 3);
    EXPECT_EQ(data.m_values[0].key, 0);
    EXPECT_EQ(data.m_values[1].value, 0.0);
    EXPECT_EQ(data.m_values[2].value, 7.5);
    EXPECT_EQ(data.m_values[2].key, 2);
    // This code leads to position 0, which exists as a filler, so the answer is 0.0 and not -1.0.
    EXPECT_EQ(data.GetValueByKey(0x1104), 0.0);
    EXPECT_EQ(data.GetValueAt(5), -1.0);
    EXPECT_EQ(data.GetValueAt(-1), -1.0);

    data.SetValueAt(8.5, 2);
    EXPECT_EQ(data.GetValueAt(2), 8.5);
    // Positions of 1000 and more fold onto position 4.
    data.SetValue(1003, 3.0);
    EXPECT_EQ(data.GetValueCount(), 5);
    EXPECT_EQ(data.GetValueAt(4), 3.0);
}

TEST(MeasurmentDataTest, UnitCodesReadThePositionOfTheirQuantity)
{
    CMeasurmentData data;
    data.SetValue(0, 1.0);
    data.SetValue(1, 2.0);
    data.SetValue(2, 3.0);
    data.SetValue(3, 4.0);
    data.SetValueByKey(9.0, 0x7000);
    struct SCase
    {
        int key;
        double expected;
    };
    // The leading hex digit chooses the quantity: 1, 5 and 6 read position 0, and 2, 3 and 4 read
    // positions 1, 2 and 3. 0x7123 is reduced to 0x7000 and finds the entry stored under that key.
    // A small number such as 3 is taken as a position key directly.
    for (const SCase c :
         {SCase{0x1104, 1.0}, SCase{0x5000, 1.0}, SCase{0x6001, 1.0}, SCase{0x2102, 2.0}, SCase{0x3303, 3.0},
          SCase{0x4106, 4.0}, SCase{0x7123, 9.0}, SCase{0x8000, -1.0}, SCase{3, 4.0}, SCase{17, -1.0}})
    {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(data.GetValueByKey(c.key), c.expected);
    }
}

TEST(MeasurmentDataTest, KeysOfAppendedEntriesAreNotReduced)
{
    CMeasurmentData data;
    data.SetValue(0, 1.0);
    data.SetValueByKey(5.0, 0x2102);
    // Position 1 was never written and the appended entry keeps its full code.
    EXPECT_EQ(data.GetValueByKey(0x2102), -1.0);
    // The same full code finds the appended entry again and overwrites it, so the count stays at
    // 2.
    data.SetValueByKey(6.0, 0x2102);
    EXPECT_EQ(data.GetValueCount(), 2);
    EXPECT_EQ(data.m_values[1].value, 6.0);
    // Writing by position also gives the entry the key 1, which is what the reduced code looks
    // for.
    data.SetValue(1, 2.5);
    EXPECT_EQ(data.GetValueByKey(0x2102), 2.5);
}

} // namespace

/*
 * Checks the XML form of the measurement nodes and their data points, both as written and as read.
 * Each test puts a CSerialize cursor on the "node" element of an SDocument and runs SerializeXml,
 * whose direction depends on the mode the cursor was made with. Written output is checked through
 * small helpers that look up attributes and child elements, and loaded input through the getters
 * of the node. The expected names include odd spellings such as "tupe" and "Frequnecy", which
 * belong to the format: a changed spelling no longer matches existing files.
 */
#include "core/stdex/stream/MemStream.h"
#include "core/stdex/xml/Serialize.h"
#include "core/stdex/xml/XmlDocument.h"
#include "model/BalanceMeasurementNode.h"
#include "model/TemperatureMeasurementNode.h"
#include "model/VibrationMeasurementNode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using stdex::stream::memstream;
using stdex::xml::CSerialize;
using stdex::xml::xmldocument;
using stdex::xml::xmlelement;
using stdex::xml::xmliterator;

// A document with one element "node", on which a node writes or from which it reads its attributes.
struct SDocument
{
    xmldocument document;
    // Points into `document`, so it has to be set again after each load.
    xmlelement* node = nullptr;

    SDocument() { node = document.AddChildElement(u"node"); }

    // Replaces the document by the parsed text; its first element becomes `node`.
    bool Load(const std::string& text)
    {
        // Loading goes through a memory stream; a short write, a parse failure or a document
        // without any element makes Load return false.
        memstream in;
        const auto size = static_cast<int32_t>(text.size());
        if (in.Write(text.data(), size) != size || !document.Load(in))
            return false;
        // A null name matches an element of any name, so this takes the first one.
        node = document.FindChildElement(nullptr);
        return node != nullptr;
    }
};

// Returns a marker text for a missing element or attribute, so a failed comparison shows which of
// the two was absent, and a null result of Child can be passed in directly.
std::string Attribute(const xmlelement* element, const char16_t* name)
{
    if (element == nullptr)
        return "<no element>";
    const auto* attribute = element->FindAttribute(name);
    return attribute != nullptr ? attribute->GetValue().ToUtf8() : "<missing>";
}

// Keeps document order, so comparing with a list checks the order of the children as well as their
// names.
std::vector<std::string> ChildNames(const xmlelement* element)
{
    std::vector<std::string> names;
    for (xmliterator child(element); child.IsValid(); child.Next())
        names.push_back(child.Get()->GetName().ToUtf8());
    return names;
}

// Passes a null parent on as null, which lets calls be nested: if "data" is missing, the search
// for "mpoint" inside it also gives null.
xmlelement* Child(const xmlelement* element, const char16_t* name)
{
    return element != nullptr ? element->FindChildElement(name) : nullptr;
}

TEST(XmlFormsTest, VibrationMeasurementWritesItsNamesAsTheFileCarriesThem)
{
    CVibrationMeasurementNode node;
    node.SetStorageSlot(7);
    // A negative offset is written as its unsigned 64-bit pattern: -5000000000 appears as
    // 18446744068709551616.
    node.SetOffset(-5000000000LL);
    node.SetUnit(0x1101);
    node.SetMeasurementType(MEASUREMENT_BEARING_CONDITION);
    node.SetDirection(DIRECTION_HORIZONTAL);
    node.SetWarning(1.5);
    ASSERT_TRUE(
        node.AddPoint(std::make_unique<CVibDataPoint>(COleDateTime(2016, 3, 1, 12, 30, 5), 0.25, 2.5, 40)));

    SDocument doc;
    CSerialize cursor(CSerialize::ModeStoring, doc.node);
    ASSERT_EQ(node.SerializeXml(&cursor), 1);
    // Writing the "alarm" and "data" children moves the cursor down, and it must be back on the
    // node's own element at the end. The balancing test depends on this when it serializes twice
    // with one cursor.
    EXPECT_EQ(cursor.GetCurrent(), doc.node);

    EXPECT_EQ(Attribute(doc.node, u"type"), "4");
    EXPECT_EQ(Attribute(doc.node, u"instrumentchannel"), "7");
    EXPECT_EQ(Attribute(doc.node, u"offset"), std::to_string(static_cast<uint64_t>(-5000000000LL)));
    // Ids are written in decimal: 0x1101 is 4353.
    EXPECT_EQ(Attribute(doc.node, u"unit"), "4353");
    EXPECT_EQ(Attribute(doc.node, u"tupe"), "0");
    EXPECT_EQ(Attribute(doc.node, u"direction"), "2");
    // Attribute names are case-sensitive. The vibration node uses "unit", the temperature node
    // "Unit", and neither writes the other spelling.
    EXPECT_EQ(Attribute(doc.node, u"Unit"), "<missing>");
    EXPECT_EQ(ChildNames(doc.node), (std::vector<std::string>{"alarm", "data"}));

    const xmlelement* alarm = Child(doc.node, u"alarm");
    EXPECT_EQ(Attribute(alarm, u"warning"), "1.500000");
    // Only the warning level was set above; 5 and 7 are the levels a new node starts with.
    EXPECT_EQ(Attribute(alarm, u"worn"), "5.000000");
    EXPECT_EQ(Attribute(alarm, u"alarm"), "7.000000");

    const xmlelement* point = Child(Child(doc.node, u"data"), u"mpoint");
    EXPECT_EQ(Attribute(point, u"timestamp"), "2016-03-01 12:30:05");
    EXPECT_EQ(Attribute(point, u"a"), "0.250000");
    EXPECT_EQ(Attribute(point, u"s"), "2.500000");
    EXPECT_EQ(Attribute(point, u"d"), "40.000000");
}

TEST(XmlFormsTest, TemperatureMeasurementWritesUnitInCapitalsAndFourLevels)
{
    CTemperatureMeasurementNode node;
    node.SetStorageSlot(1003);
    node.SetUnit(2);
    node.SetAlarmHigh(95.5);
    ASSERT_TRUE(
        node.AddPoint(std::make_unique<CTemperatureDataPoint>(COleDateTime(2020, 1, 2, 3, 4, 5), 21.5)));

    SDocument doc;
    CSerialize cursor(CSerialize::ModeStoring, doc.node);
    ASSERT_EQ(node.SerializeXml(&cursor), 1);

    EXPECT_EQ(Attribute(doc.node, u"type"), "3");
    EXPECT_EQ(Attribute(doc.node, u"instrumentchannel"), "1003");
    EXPECT_EQ(Attribute(doc.node, u"Unit"), "2");
    EXPECT_EQ(Attribute(doc.node, u"unit"), "<missing>");
    const xmlelement* alarm = Child(doc.node, u"alarm");
    // Only the high alarm level was set, so the other three show the values of a new node, among
    // them -100000.99 for the low alarm level.
    EXPECT_EQ(Attribute(alarm, u"alow"), "-100000.990000");
    EXPECT_EQ(Attribute(alarm, u"ahigh"), "95.500000");
    EXPECT_EQ(Attribute(alarm, u"wlow"), "60.000000");
    EXPECT_EQ(Attribute(alarm, u"whigh"), "80.000000");
    const xmlelement* point = Child(Child(doc.node, u"data"), u"mpoint");
    EXPECT_EQ(Attribute(point, u"timestamp"), "2020-01-02 03:04:05");
    EXPECT_EQ(Attribute(point, u"temperature"), "21.500000");
}

TEST(XmlFormsTest, BalancingReportNodeWritesNoPointsButItsSetDoes)
{
    CBalanceMeasurementNode node;
    auto run = std::make_unique<CBalanceDataPoint>();
    run->m_timestamp = COleDateTime(2019, 5, 6, 7, 8, 9);
    // One field in one of the runs is given a value, to show that it ends up under "Trial2" and
    // not under a neighbouring run.
    run->m_trial2.m_velocity = 3.25;
    run->m_frequency = 24.5;
    run->m_binNumber = -3;
    ASSERT_TRUE(node.AddPoint(std::move(run)));

    SDocument doc;
    CSerialize cursor(CSerialize::ModeStoring, doc.node);
    ASSERT_EQ(node.SerializeXml(&cursor), 1);
    EXPECT_EQ(Attribute(doc.node, u"type"), "5");
    EXPECT_TRUE(ChildNames(doc.node).empty());

    // The qualified name calls the base class version directly, past the node's own override. That
    // version writes the points, into the same element, because the cursor has not moved.
    ASSERT_EQ(node.CImplMeasurementDataSet<CBalanceDataPoint>::SerializeXml(&cursor), 1);
    const xmlelement* point = Child(Child(doc.node, u"data"), u"mpoint");
    EXPECT_EQ(Attribute(point, u"timestamp"), "2019-05-06 07:08:09");
    const xmlelement* balancing = Child(point, u"Balancing");
    EXPECT_EQ(ChildNames(balancing),
              (std::vector<std::string>{"Initial", "Trial1", "Trial2", "Trial3", "Final", "Result"}));
    EXPECT_EQ(Attribute(Child(Child(balancing, u"Trial2"), u"VIBMeasurment"), u"s"), "3.250000");
    const xmlelement* result = Child(balancing, u"Result");
    EXPECT_EQ(Attribute(result, u"Frequnecy"), "24.500000");
    EXPECT_EQ(Attribute(result, u"BinNumber"), "-3");
    // These values were not set by the test, so only the presence of the attributes is checked.
    for (const char16_t* name : {u"TrialWeight", u"ShaftDiamter", u"Weight", u"Angle", u"Improvment",
                                 u"Position", u"FrequencyRange"})
        EXPECT_NE(Attribute(result, name), "<missing>");
}

TEST(XmlFormsTest, ReadsPointsInDocumentOrderWithoutSorting)
{
    SDocument doc;
    // The second point is a year older than the first, and the third has no attributes at all. The
    // unit 8450 is 0x2102 in decimal.
    ASSERT_TRUE(
        doc.Load(R"(<node type="4" instrumentchannel="-1" offset="12" unit="8450" tupe="0" direction="3">)"
                 R"(<alarm warning="1.25" worn="2.5" alarm="4"/>)"
                 R"(<data><mpoint timestamp="2016-03-01 12:30:05" a="1" s="2" d="3"/>)"
                 R"(<mpoint timestamp="2015-01-01 00:00:00" a="4"/><mpoint/></data></node>)"));
    CVibrationMeasurementNode node;
    // Set to something other than -1 beforehand, so that the -1 expected below can only come from
    // the file.
    node.SetStorageSlot(9);
    CSerialize cursor(CSerialize::ModeLoading, doc.node);
    ASSERT_EQ(node.SerializeXml(&cursor), 1);

    EXPECT_EQ(node.GetStorageSlot(), -1);
    EXPECT_EQ(node.GetOffset(), 12);
    EXPECT_EQ(node.GetUnit(), 8450);
    EXPECT_TRUE(node.IsBearingCondition());
    EXPECT_EQ(node.GetDirection(), DIRECTION_VERTICAL);
    EXPECT_EQ(node.GetWarning(), 1.25);
    EXPECT_EQ(node.GetAlarm(), 4.0);
    ASSERT_EQ(node.GetSize(), 3);
    EXPECT_EQ(node.GetAt(0)->m_timestamp.Format(u"%Y-%m-%d %H:%M:%S"), CString(u"2016-03-01 12:30:05"));
    EXPECT_EQ(node.GetAt(0)->m_displacement, 3.0);
    EXPECT_EQ(node.GetAt(1)->m_timestamp.GetYear(), 2015);
    EXPECT_EQ(node.GetAt(1)->m_acceleration, 4.0);
    // Attributes that are absent from a point leave its values at zero, as here where the element
    // has only a timestamp and "a".
    EXPECT_EQ(node.GetAt(1)->m_velocity, 0.0);
    // No timestamp: the zero date of a new point.
    EXPECT_EQ(node.GetAt(2)->m_timestamp.m_dt, 0.0);
    EXPECT_EQ(node.GetAt(2)->m_timestamp.GetStatus(), COleDateTime::valid);
}

TEST(XmlFormsTest, MissingDataElementReadsAsNoPoints)
{
    // Without "data", the read must not take the "alarm" element for a point.
    SDocument doc;
    ASSERT_TRUE(doc.Load(R"(<node Unit="2"><alarm alow="1" ahigh="2" wlow="3" whigh="4"/></node>)"));
    CTemperatureMeasurementNode node;
    CSerialize cursor(CSerialize::ModeLoading, doc.node);
    ASSERT_EQ(node.SerializeXml(&cursor), 1);
    EXPECT_EQ(node.GetSize(), 0);
    EXPECT_EQ(node.GetUnit(), 2);
    EXPECT_EQ(node.GetWarningHigh(), 4.0);
    // The element has no "instrumentchannel", and the slot then reads as -1.
    EXPECT_EQ(node.GetStorageSlot(), -1);
}

TEST(XmlFormsTest, TimestampsReadByTheirParts)
{
    struct SCase
    {
        const char* text;
        COleDateTime::DateTimeStatus status;
        const char16_t* shown;
    };
    // A date alone means midnight. Parts out of range are refused and not carried over: 30
    // February does not become 1 March, nor 24:00 the next day. A null `shown` marks the cases
    // that have no date to format.
    const SCase cases[] = {
        {"2016-03-01 12:30:05", COleDateTime::valid, u"2016-03-01 12:30:05"},
        {"2016-03-01", COleDateTime::valid, u"2016-03-01 00:00:00"},
        {"2016-02-30 10:00:00", COleDateTime::invalid, nullptr},
        {"2016-03-01 24:00:00", COleDateTime::invalid, nullptr},
        {"garbage", COleDateTime::invalid, nullptr},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        SDocument doc;
        ASSERT_TRUE(doc.Load(std::string("<node><data><mpoint timestamp=\"") + c.text +
                             "\" temperature=\"-4.5\"/></data></node>"));
        CTemperatureMeasurementNode node;
        CSerialize cursor(CSerialize::ModeLoading, doc.node);
        ASSERT_EQ(node.SerializeXml(&cursor), 1);
        ASSERT_EQ(node.GetSize(), 1);
        // A bad timestamp does not drop the point: it is still added, with its temperature, and
        // only its date is marked invalid.
        EXPECT_EQ(node.GetAt(0)->m_temperature, -4.5);
        EXPECT_EQ(node.GetAt(0)->m_timestamp.GetStatus(), c.status);
        if (c.shown != nullptr)
        {
            EXPECT_EQ(node.GetAt(0)->m_timestamp.Format(u"%Y-%m-%d %H:%M:%S"), CString(c.shown));
        }
    }
}

TEST(XmlFormsTest, BalancingPointReadsBackWhatItWrote)
{
    CBalanceDataPoint written;
    written.m_timestamp = COleDateTime(2018, 12, 31, 23, 59, 59);
    // The values written here have at most three decimals, so they come back exactly from text
    // with six, such as 0.125000 for 0.125.
    written.m_initial.m_acceleration = 0.125;
    written.m_final.m_displacement = 12.5;
    written.m_shaftDiameter = 40.0;
    written.m_position = 7;
    written.m_frequencyRange = 1000.0;

    SDocument doc;
    CSerialize storing(CSerialize::ModeStoring, doc.node);
    ASSERT_EQ(written.Serialize(&storing), 1);

    CBalanceDataPoint read;
    CSerialize loading(CSerialize::ModeLoading, doc.node);
    // Serialize adds an "mpoint" element below the cursor's element. LoadElement is handed that
    // element itself, so the loading cursor need not be moved to it first.
    ASSERT_EQ(read.LoadElement(&loading, Child(doc.node, u"mpoint")), 1);
    EXPECT_EQ(read.m_timestamp.Format(u"%Y-%m-%d %H:%M:%S"), CString(u"2018-12-31 23:59:59"));
    EXPECT_EQ(read.m_initial.m_acceleration, 0.125);
    EXPECT_EQ(read.m_final.m_displacement, 12.5);
    EXPECT_EQ(read.m_shaftDiameter, 40.0);
    EXPECT_EQ(read.m_position, 7);
    EXPECT_EQ(read.m_frequencyRange, 1000.0);
}

} // namespace

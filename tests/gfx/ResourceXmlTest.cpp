/*
 * Checks how the resource manager writes its brushes, pens and fonts into an XML document and
 * reads them back. Serialize works in both directions, and the mode of the CSerialize cursor laid
 * over the xmldocument decides which. The storing tests inspect the element tree through the small
 * helpers below, then load the same tree into a second manager and compare values. The loading
 * tests build their tree by hand, so they can hold ids and elements that a stored document would
 * not have. Resources are looked up by id and kind, where 0 is a brush, 1 a font and 2 a pen.
 */
#include "gfx/lib/gfx/GFXResourceManager.h"

#include "core/lib/utils/RefPtr.h"
#include "core/stdex/xml/Serialize.h"
#include "core/stdex/xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using lib::gfx::CGFXResourceManager;
using stdex::xml::CSerialize;
using stdex::xml::xmldocument;
using stdex::xml::xmlelement;
using stdex::xml::xmliterator;

namespace
{

// Names come back in document order, so a comparison with a vector checks the order of the
// children as well as their presence.
std::vector<std::u16string> ChildNames(const stdex::xml::xmlnode* parent)
{
    std::vector<std::u16string> names;
    for (xmliterator it(parent); it.IsValid(); it.Next())
        names.emplace_back(it.Get()->GetName().GetString());
    return names;
}

std::vector<std::u16string> AttributeNames(const xmlelement* element)
{
    std::vector<std::u16string> names;
    for (auto* a = element->GetFirstAttribute(); a != nullptr; a = a->GetNext())
        names.emplace_back(a->GetName().GetString());
    return names;
}

// An absent attribute gives "<missing>", which keeps it apart from one that is present with an
// empty value.
std::u16string Attribute(const xmlelement* element, const char16_t* name)
{
    const auto* a = element->FindAttribute(name);
    return a != nullptr ? std::u16string(a->GetValue().GetString()) : u"<missing>";
}

TEST(ResourceXml, EmptyManagerWritesThreeEmptySets)
{
    CGFXResourceManager manager;
    xmldocument doc;
    CSerialize cursor(CSerialize::ModeStoring, &doc);
    EXPECT_EQ(manager.Serialize(&cursor), 1);
    ASSERT_EQ(ChildNames(&doc), std::vector<std::u16string>{u"resources"});
    const xmlelement* resources = doc.FindChildElement(u"resources");
    EXPECT_EQ(ChildNames(resources), (std::vector<std::u16string>{u"brushes", u"pens", u"fonts"}));
    // The three set elements are written even when they hold nothing, so a reader finds the same
    // structure for an empty manager.
    for (xmliterator it(resources); it.IsValid(); it.Next())
        EXPECT_FALSE(it.Get()->HasChildren());
}

TEST(ResourceXml, StoresEachKindWithItsAttributesInOrderAndReadsThemBack)
{
    CGFXResourceManager manager;
    CRefPtr<api::IGFXBrush> brush(manager.CreateBrush());
    CRefPtr<api::IGFXPen> pen(manager.CreatePen());
    CRefPtr<api::IGFXFont> font(manager.CreateFont());
    CRefPtr<api::IGFXFont> fixed(manager.CreateFont());
    brush->CreateSolid(0x80FF0000); // alpha 80, blue ff
    pen->Create(0.35, 0x000000FF, 2);
    // The arguments after the name are height 4, bold 1, italic 0, underline 1 and rotation 90;
    // the colour is not among them and is set separately.
    font->Create(u"Verdana", 4.0, 1, 0, 1, 90.0);
    font->SetColor(0x00123456);
    manager.AddWithId(11, brush.Get(), 0);
    manager.AddWithId(12, pen.Get(), 0);
    manager.AddWithId(13, font.Get(), 0);
    // The last argument is the fixed flag. This font is the one resource here that carries it, and
    // storing leaves it out.
    manager.AddWithId(14, fixed.Get(), 1);

    xmldocument doc;
    CSerialize store(CSerialize::ModeStoring, &doc);
    ASSERT_EQ(manager.Serialize(&store), 1);
    const xmlelement* resources = doc.FindChildElement(u"resources");
    ASSERT_NE(resources, nullptr);
    const xmlelement* b = resources->FindChildElement(u"brushes")->FindChildElement(u"brush");
    const xmlelement* p = resources->FindChildElement(u"pens")->FindChildElement(u"pen");
    const auto fonts = ChildNames(resources->FindChildElement(u"fonts"));
    ASSERT_TRUE(b && p);
    ASSERT_EQ(fonts.size(), 1u); // the fixed font is not written
    const xmlelement* f = resources->FindChildElement(u"fonts")->FindChildElement(u"font");
    EXPECT_EQ(AttributeNames(b), (std::vector<std::u16string>{u"id", u"color", u"style"}));
    EXPECT_EQ(AttributeNames(p), (std::vector<std::u16string>{u"id", u"color", u"style", u"width"}));
    EXPECT_EQ(AttributeNames(f), (std::vector<std::u16string>{u"id", u"name", u"height", u"bold", u"italic",
                                                              u"underline", u"rotation", u"color"}));
    EXPECT_EQ(Attribute(b, u"id"), u"11");
    // The stored value holds blue in bits 16 to 23 and red in the lowest byte, while the text runs
    // alpha, red, green, blue. So 0x80FF0000 becomes 80, 00, 00, ff.
    EXPECT_EQ(Attribute(b, u"color"), u"#800000ff");
    EXPECT_EQ(Attribute(p, u"width"), u"0.350000");
    EXPECT_EQ(Attribute(f, u"name"), u"Verdana");
    EXPECT_EQ(Attribute(f, u"rotation"), u"90.000000");
    // The same swap with three different bytes: 0x00123456 has blue 12, green 34 and red 56, and
    // is written as 00, 56, 34, 12.
    EXPECT_EQ(Attribute(f, u"color"), u"#00563412");

    CGFXResourceManager copy;
    CSerialize load(CSerialize::ModeLoading, &doc);
    ASSERT_EQ(copy.Serialize(&load), 1);
    // Find gives the general resource type, so the cast also proves that loading made an object of
    // the right kind under that id.
    const auto* b2 = dynamic_cast<api::IGFXBrush*>(copy.Find(11, 0));
    const auto* p2 = dynamic_cast<api::IGFXPen*>(copy.Find(12, 2));
    const auto* f2 = dynamic_cast<api::IGFXFont*>(copy.Find(13, 1));
    ASSERT_TRUE(b2 && p2 && f2);
    EXPECT_EQ(b2->GetColor(), 0x80FF0000u);
    EXPECT_DOUBLE_EQ(p2->GetWidth(), 0.35);
    EXPECT_EQ(p2->GetStyle(), 2);
    EXPECT_EQ(f2->GetName(), CString(u"Verdana"));
    EXPECT_EQ(f2->IsUnderline(), 1);
    EXPECT_DOUBLE_EQ(f2->GetRotation(), 90.0);
    EXPECT_EQ(f2->GetColor(), 0x00123456u);
    // The fixed font was never in the document, so the loading manager knows nothing of id 14.
    EXPECT_EQ(copy.Find(14, 1), nullptr);
}

// Written by hand: a "pen" element under "brushes" is a brush; an element
// without an id is dropped; unfixed resources are replaced, fixed ones kept.
TEST(ResourceXml, LoadingTakesEveryChildAsTheSetsKind)
{
    xmldocument doc;
    xmlelement* brushes = doc.AddChildElement(u"resources")->AddChildElement(u"brushes");
    xmlelement* pen = brushes->AddChildElement(u"pen");
    pen->SetAttribute(u"id", u"42");
    pen->SetAttribute(u"color", u"#ff0000ff");
    pen->SetAttribute(u"style", u"0");
    pen->SetAttribute(u"width", u"7.5");
    brushes->AddChildElement(u"brush")->SetAttribute(u"color", u"#ff00ff00");
    xmlelement* decimal = brushes->AddChildElement(u"brush");
    // This is 2^64 - 1, the largest 64-bit value. It parses as a number but is refused as an id,
    // whereas the value one below it, used further down, is accepted.
    decimal->SetAttribute(u"id", u"18446744073709551615"); // no id at all
    // In turn: a sign, trailing letters, an empty text, 2^64 (one more than 64 bits hold) and a
    // leading space. None of these yields a resource, so an id must be plain decimal digits within
    // range.
    for (const char16_t* bad : {u"-3", u"12a", u"", u"18446744073709551616", u" 7"})
        brushes->AddChildElement(u"brush")->SetAttribute(u"id", bad);
    xmlelement* big = brushes->AddChildElement(u"brush");
    big->SetAttribute(u"id", u"18446744073709551614");
    // A colour without the leading # is read as a decimal number and taken as the stored value
    // itself, with no swap of red and blue.
    big->SetAttribute(u"color", u"255");

    CGFXResourceManager manager;
    CRefPtr<api::IGFXBrush> old(manager.CreateBrush());
    CRefPtr<api::IGFXBrush> kept(manager.CreateBrush());
    manager.AddWithId(1, old.Get(), 0);
    manager.AddWithId(2, kept.Get(), 1);
    CSerialize load(CSerialize::ModeLoading, &doc);
    ASSERT_EQ(manager.Serialize(&load), 1);

    // Id 1 was not fixed, so loading cleared it; id 2 was fixed and is still the very same object.
    EXPECT_EQ(manager.Find(1, 0), nullptr);
    EXPECT_EQ(manager.Find(2, 0), kept.Get());
    const auto* brush = dynamic_cast<api::IGFXBrush*>(manager.Find(42, 0));
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->GetColor(), 0xFFFF0000u);
    const auto* large = dynamic_cast<api::IGFXBrush*>(manager.Find(18446744073709551614ull, 0));
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->GetColor(), 255u);
    // Three are left: the fixed brush 2, the "pen" element 42 and the large id. Everything else in
    // the list was dropped.
    EXPECT_EQ(manager.GetSet(lib::gfx::GFXKind::Brush).GetEntries().size(), 3u);
}

TEST(ResourceXml, MissingElementLoadsNothingAndSucceeds)
{
    xmldocument doc;
    doc.AddChildElement(u"other");
    CGFXResourceManager manager;
    CRefPtr<api::IGFXPen> pen(manager.CreatePen());
    manager.AddWithId(5, pen.Get(), 0);
    CSerialize load(CSerialize::ModeLoading, &doc);
    // Without a "resources" element the load succeeds and does not even clear the set, so the
    // unfixed pen 5 survives. A present but empty set element is a different case.
    EXPECT_EQ(manager.Serialize(&load), 1);
    EXPECT_EQ(manager.Find(5, 2), pen.Get());
}

} // namespace

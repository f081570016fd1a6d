/*
 * Checks how a form, an object that reads or writes itself at an XML cursor, is entered and what
 * it reports when it has no body. With Serialize not overridden, a form on ISerialize gives 0 and
 * a bare CSerializable gives 1. SerializeElement and LoadElement move the cursor to the given
 * element, run the body and put the cursor back where it was.
 */
#include "core/stdex/xml/ISerialize.h"
#include "core/stdex/xml/Serializable.h"
#include "core/stdex/xml/Serialize.h"
#include "core/stdex/xml/XmlDocument.h"

#include <gtest/gtest.h>

namespace
{

using stdex::xml::CSerialize;
using stdex::xml::ISerialize;
using stdex::xml::xmldocument;
using stdex::xml::xmlelement;
using stdex::xml::xmlnode;

class CPlain : public ISerialize
{
};

// A body that wanders off to another element and reports where it was called.
class CWanderer : public ISerialize
{
public:
    explicit CWanderer(xmlnode* elsewhere)
        : m_elsewhere(elsewhere)
    {
    }
    int Serialize(CSerialize* cursor) override
    {
        // Recorded before the cursor is moved, so m_seen holds the position the caller prepared
        // for the body.
        m_seen = cursor->GetCurrent();
        cursor->SetCurrent(m_elsewhere);
        return 1;
    }
    xmlnode* m_elsewhere;
    xmlnode* m_seen = nullptr;
};

TEST(XmlForm, BaseHasNoFormAndFails)
{
    xmldocument document;
    xmlelement* element = document.AddChildElement(u"e");
    CSerialize cursor(CSerialize::ModeStoring, &document);
    CPlain plain;
    EXPECT_EQ(plain.Serialize(&cursor), 0);
    EXPECT_EQ(plain.Load(&cursor), 0);
    EXPECT_EQ(plain.Save(&cursor), 0);
    EXPECT_EQ(plain.SerializeElement(&cursor, element), 0);
    EXPECT_EQ(plain.LoadElement(&cursor, element), 0);
    EXPECT_EQ(plain.Clone(), nullptr);
    // A null cursor also ends in 0, the same result as a missing form.
    EXPECT_EQ(plain.SerializeElement(nullptr, element), 0);
}

TEST(XmlForm, SerializableWithoutAFormOfItsOwnSucceeds)
{
    xmldocument document;
    CSerialize cursor(CSerialize::ModeStoring, &document);
    stdex::xml::CSerializable plain;
    EXPECT_EQ(plain.Serialize(&cursor), 1);
    EXPECT_EQ(plain.Load(&cursor), 1);
    EXPECT_EQ(plain.Save(&cursor), 1);
    EXPECT_EQ(plain.GetPath(), u"");
}

TEST(XmlForm, SerializeElementGivesTheElementForOneCallAndRestoresThePrevious)
{
    xmldocument document;
    xmlelement* root = document.AddChildElement(u"root");
    xmlelement* target = root->AddChildElement(u"target");
    xmlelement* other = root->AddChildElement(u"other");
    CSerialize cursor(CSerialize::ModeLoading, root);

    // The body leaves the cursor on other, so finding it on root again shows that the caller
    // restores it.
    CWanderer wanderer(other);
    EXPECT_EQ(wanderer.SerializeElement(&cursor, target), 1);
    EXPECT_EQ(wanderer.m_seen, target);
    EXPECT_EQ(cursor.GetCurrent(), root);

    // Cleared so the second check can't pass on what the first call recorded.
    wanderer.m_seen = nullptr;
    EXPECT_EQ(wanderer.LoadElement(&cursor, target), 1);
    EXPECT_EQ(wanderer.m_seen, target);
    EXPECT_EQ(cursor.GetCurrent(), root);
}

} // namespace

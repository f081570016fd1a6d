/*
 * Default behaviour of an object with an XML form: loading and saving, with or without a chosen
 * element, end in Serialize, so a class that overrides only that one gets the others.
 */
#include "core/stdex/xml/ISerialize.h"

#include "core/stdex/xml/Serialize.h"

namespace stdex::xml
{

int ISerialize::Serialize(CSerialize* /*cursor*/)
{
    return 0;
}

int ISerialize::Load(CSerialize* cursor)
{
    return Serialize(cursor);
}

int ISerialize::SerializeElement(CSerialize* cursor, xmlnode* element)
{
    // A null cursor gives 0 without running the body.
    if (!cursor)
        return 0;
    xmlnode* const previous = cursor->GetCurrent();
    cursor->SetCurrent(element);
    const int result = Serialize(cursor);
    cursor->SetCurrent(previous);
    return result;
}

int ISerialize::LoadElement(CSerialize* cursor, xmlnode* element)
{
    return SerializeElement(cursor, element);
}

int ISerialize::Save(CSerialize* cursor)
{
    return Serialize(cursor);
}

} // namespace stdex::xml

#pragma once

namespace stdex::xml
{

class CSerialize;
class xmlnode;

// An object with an XML form: it writes itself to, and reads itself back from, the current
// element of a cursor. Results are 1 for success and 0 for failure.
class ISerialize
{
public:
    virtual ~ISerialize() = default;

    // The object's body; the base has no form and fails.
    virtual int Serialize(CSerialize* cursor);
    virtual int Load(CSerialize* cursor);
    // Makes the element current for one call of Serialize; the previous current element is
    // current again afterwards, whatever the body did.
    virtual int SerializeElement(CSerialize* cursor, xmlnode* element);
    virtual int LoadElement(CSerialize* cursor, xmlnode* element);
    virtual int Save(CSerialize* cursor);
    // A new object of the same class with the same values; null in the base.
    [[nodiscard]] virtual ISerialize* Clone() const { return nullptr; }
};

} // namespace stdex::xml

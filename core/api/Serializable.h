#pragma once

namespace api
{

class ISerialize;

// An object that writes itself to, and reads itself back from, a serializer cursor;
// the same body serves both directions.
class ISerializable
{
public:
    virtual ~ISerializable() = default;

    [[nodiscard]] virtual bool Serialize(ISerialize* cursor) = 0;
};

// A value stored under a name of the current element.
class ISerializableObject
{
public:
    virtual ~ISerializableObject() = default;

    [[nodiscard]] virtual bool Serialize(const char16_t* name, ISerialize* cursor) = 0;
};

} // namespace api

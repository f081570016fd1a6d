#pragma once

#include "core/api/RefCounted.h"

namespace lib::gui
{

// The data of one item of a library tree: a value (the item kind) and a counted object.
class CDataIdentifier
{
public:
    CDataIdentifier(int value, api::IRefCounted* object)
        : m_value(value)
        , m_object(object)
    {
    }
    virtual ~CDataIdentifier() = default;

    int m_value = -1;
    api::IRefCounted* m_object = nullptr;
};

} // namespace lib::gui

#pragma once

namespace lib::gui
{

// Answers whether a window holds unsaved edits.
class CModifiedCtrl
{
public:
    virtual ~CModifiedCtrl();
    [[nodiscard]] virtual bool IsModified() const = 0;
};

// Gives a window class the modified query; no window of this library holds edits of its own.
template <class Base>
class CImpModifiedCtrl : public Base, public CModifiedCtrl
{
public:
    using Base::Base;
    [[nodiscard]] bool IsModified() const override { return false; }
};

} // namespace lib::gui

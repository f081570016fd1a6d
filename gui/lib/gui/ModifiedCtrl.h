#pragma once

namespace lib::gui {

// Answers whether a window holds unsaved edits.
class CModifiedCtrl {
public:
    virtual ~CModifiedCtrl();
    [[nodiscard]] virtual bool IsModified() const = 0;
};

} // namespace lib::gui

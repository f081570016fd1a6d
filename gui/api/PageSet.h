#pragma once

#include "platform/base/String.h"
#include "platform/ui/Messages.h"

namespace api
{

class IPage;

// An ordered collection of pages with at most one current page.
class IPageSet
{
public:
    virtual ~IPageSet() = default;

    // The index of the new entry; 0 when nothing was added.
    virtual int InsertPage(const CString& name, int id, IPage* page, const CString& parentText) = 0;
    // The index of the new entry; -1 on failure; 0 for a null page.
    virtual int AddPage(const CString& name, int id, IPage* page) = 0;
    [[nodiscard]] virtual IPage* FindPage(const CString& name) const = 0;
    // 1 when removed; 0 when no entry has the name.
    virtual int RemovePage(const CString& name) = 0;
    // 1 when the page became current; 0 when it is not in the set.
    virtual int SelectPage(IPage* page) = 0;
    [[nodiscard]] virtual int GetOwner() const = 0;
    virtual void SetOwner(int owner) = 0;
    [[nodiscard]] virtual CString GetTitle() const = 0;
    virtual void SetTitle(const CString& title) = 0;
    [[nodiscard]] virtual CString GetSubtitle() const = 0;
    virtual void SetSubtitle(const CString& subtitle) = 0;
    virtual int OnCommand(WPARAM wParam) = 0;
};

} // namespace api

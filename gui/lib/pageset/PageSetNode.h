#pragma once

#include "core/api/RefCounted.h"
#include "core/lib/utils/ImplRefCount.h"
#include "core/lib/utils/RefPtr.h"
#include "gui/api/Page.h"
#include "gui/api/PageSet.h"
#include "platform/base/String.h"

namespace lib::pageset
{

// One entry of a page set: a counted reference to its page, with the entry's id and name. The last
// release of the node destroys the page's window and gives up the node's reference to the page.
class CPageSetNode : public CImplRefCount<api::IRefCounted>
{
public:
    CPageSetNode(api::IPage* page, int id, const CString& name);
    ~CPageSetNode() override;
    CPageSetNode(const CPageSetNode&) = delete;
    CPageSetNode& operator=(const CPageSetNode&) = delete;

    // The page's window as a child of parent; 0 without page.
    [[nodiscard]] virtual int Create(HWND parent);
    // The page's window goes, the page stays; 0 without page.
    virtual int DestroyPage();
    [[nodiscard]] virtual bool HasWindow() const;
    // Sends the page window PSC_COMMIT with this node; 1.
    virtual int Commit();
    virtual int Initialize();
    [[nodiscard]] virtual HWND GetWindow() const;
    [[nodiscard]] virtual api::IPageSet* GetOwner() const { return m_owner; }
    virtual void SetOwner(api::IPageSet* owner) { m_owner = owner; }
    // Whether a page is present equals the argument.
    [[nodiscard]] virtual bool HasPage(bool present) const { return (m_page.Get() != nullptr) == present; }
    [[nodiscard]] virtual bool IsPage(const api::IPage* page) const;
    [[nodiscard]] virtual bool IsNode(const CPageSetNode* node) const { return node == this; }
    // Exact, case-sensitive comparison of the whole name.
    [[nodiscard]] virtual bool NameEquals(const CString& text) const { return m_name == text; }

    [[nodiscard]] api::IPage* GetPage() const { return m_page.Get(); }
    [[nodiscard]] int GetId() const { return m_id; }
    [[nodiscard]] const CString& GetName() const { return m_name; }

private:
    CRefPtr<api::IPage> m_page;
    int m_id;
    CString m_name;
    api::IPageSet* m_owner = nullptr;
};

} // namespace lib::pageset

#pragma once

#include "core/lib/utils/RefPtr.h"
#include "gui/api/Page.h"
#include "gui/api/PageSet.h"
#include "gui/lib/pageset/PageSetNode.h"
#include "platform/ui/ImageList.h"
#include "platform/ui/Wnd.h"

#include <QPointer>
#include <QWidget>

namespace lib::pageset
{

// A page set over a collection of entries that derived classes keep: pages are shown one at a time in
// the container window, and the current entry holds a reference to its node.
class CPageSet : public api::IPageSet
{
public:
    using ForEachCallback = int (*)(CPageSetNode* node, void* user);

    CPageSet() = default;
    ~CPageSet() override = default;
    CPageSet(const CPageSet&) = delete;
    CPageSet& operator=(const CPageSet&) = delete;

    int InsertPage(const CString& name, int id, api::IPage* page, const CString& parentText) override;
    int AddPage(const CString& name, int id, api::IPage* page) override;
    [[nodiscard]] api::IPage* FindPage(const CString& name) const override;
    int RemovePage(const CString& name) override;
    int SelectPage(api::IPage* page) override;
    [[nodiscard]] int GetOwner() const override { return m_owner; }
    void SetOwner(int owner) override { m_owner = owner; }
    [[nodiscard]] CString GetTitle() const override { return m_title; }
    void SetTitle(const CString& title) override { m_title = title; }
    [[nodiscard]] CString GetSubtitle() const override { return m_subtitle; }
    void SetSubtitle(const CString& subtitle) override { m_subtitle = subtitle; }
    int OnCommand(WPARAM wParam) override;

    // The container's window becomes the window pages are shown in; 0 for a window that is not there.
    virtual int Attach(CWnd* container);
    // Adds a run-time page whose window is a plain dialog of the template; 0 when nothing was added.
    virtual int AddDialogPage(const CString& name, int id, int templateId);
    virtual void RemoveAll() {}
    [[nodiscard]] virtual api::IPage* GetFirstPage() const;
    // Makes the node current: a page without window gets one, is attached and shown, then focused; the
    // old current page is hidden last.
    virtual int Activate(CPageSetNode* node);
    virtual void SetImage(const int* bitmapId);
    // A message of the window that holds the set, offered before that window handles it; 0 consumes it
    // with *result as its answer.
    virtual int OnParentMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result, int reserved);
    virtual int CommitAll() { return 1; }
    virtual int CanCancel() { return 1; }
    virtual int Confirm() { return 1; }
    virtual int Finish() { return CommitAll(); }
    virtual int SendToAll(UINT message, WPARAM wParam, LPARAM lParam);
    // Calls the callback for every entry in order until one answers 0 (then 0); 1 when all answered.
    virtual int ForEach(ForEachCallback callback, void* user);
    virtual int InsertNode(CPageSetNode* node, const CString& parentText) = 0;
    virtual int HideNode(CPageSetNode* node);
    virtual int OnAttached() { return 1; }
    virtual int ShowNode(CPageSetNode* node);
    [[nodiscard]] virtual CPageSetNode* FindNode(const api::IPage* page) const;

    [[nodiscard]] HWND GetContainer() const { return m_container; }
    [[nodiscard]] CPageSetNode* GetCurrentNode() const { return m_current.Get(); }
    [[nodiscard]] api::IPage* GetCurrentPage() const { return m_current ? m_current->GetPage() : nullptr; }

protected:
    // The node is no longer current: its page is hidden.
    void ForgetCurrent(CPageSetNode* node);

private:
    // Guarded: the container may go before the set.
    QPointer<QWidget> m_container;
    int m_owner = 0;
    CRefPtr<CPageSetNode> m_current;
    CString m_title;
    CString m_subtitle;
    CImageList m_images;
    int m_imageId = -1;
};

} // namespace lib::pageset

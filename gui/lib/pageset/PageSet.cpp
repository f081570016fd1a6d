/*
 * Shows one page at a time in a container window and switches between pages. SelectPage looks up
 * the node of a page and Activate does the switch: it creates a missing window, attaches and shows
 * the page, focuses it, then hides the former one. Storage belongs to derived classes, so the
 * lookups, RemovePage and ForEach here answer as an empty set would. Attach has to come before the
 * first activation, because new page windows get the container as their parent.
 */
#include "gui/lib/pageset/PageSet.h"

#include "gui/lib/gdi/BitmapToolsDC.h"
#include "gui/lib/gui/DialogEx.h"
#include "gui/lib/pageset/ImplRuntimePage.h"
#include "gui/lib/pageset/PageSetCode.h"

#include <algorithm>
#include <memory>

namespace lib::pageset
{

namespace
{

constexpr COLORREF kImageMask = 0xFF00FF;

void SetVisibleBit(HWND window, bool visible)
{
    // The style is read first so that the other bits survive the write.
    const auto style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
    SetWindowLong(window, GWL_STYLE, static_cast<LONG>(visible ? style | WS_VISIBLE : style & ~WS_VISIBLE));
}

} // namespace

int CPageSet::InsertPage(const CString& name, int id, api::IPage* page, const CString& parentText)
{
    if (page == nullptr || (name.IsEmpty() && parentText.IsEmpty()))
        return 0;
    const CRefPtr<CPageSetNode> node(new CPageSetNode(page, id, name));
    // A refusal is raised to 0: -1 becomes 0, while 3 stays 3.
    return std::max(0, InsertNode(node.Get(), parentText));
}

int CPageSet::AddPage(const CString& name, int id, api::IPage* page)
{
    if (page == nullptr)
        return 0;
    const CRefPtr<CPageSetNode> node(new CPageSetNode(page, id, name));
    // The answer goes back unchanged, so unlike InsertPage this can return a negative value.
    return InsertNode(node.Get(), CString());
}

api::IPage* CPageSet::FindPage(const CString&) const
{
    return nullptr;
}

int CPageSet::RemovePage(const CString&)
{
    return 0;
}

int CPageSet::SelectPage(api::IPage* page)
{
    CPageSetNode* node = FindNode(page);
    // Activate accepts null and would hide the current page, so an unknown page must stop here.
    if (node == nullptr)
        return 0;
    return Activate(node);
}

int CPageSet::OnCommand(WPARAM)
{
    return 1;
}

int CPageSet::Attach(CWnd* container)
{
    if (container == nullptr || container->GetSafeHwnd() == nullptr)
        return 0;
    m_container = container->GetSafeHwnd();
    return OnAttached();
}

int CPageSet::AddDialogPage(const CString& name, int id, int templateId)
{
    if (templateId == 0)
        return 0;
    const CRefPtr<api::IPage> page(new CImplRuntimeDialogPage<lib::gui::CDialogEx>(templateId, WS_CHILD));
    const int index = AddPage(name, id, page.Get());
    return index < 0 ? 0 : index;
}

api::IPage* CPageSet::GetFirstPage() const
{
    struct CFirst
    {
        api::IPage* page = nullptr;
    } first;
    // The cast is needed because ForEach is not const; this callback only reads the node. With no
    // entries the result stays null.
    const_cast<CPageSet*>(this)->ForEach(
        [](CPageSetNode* node, void* user) -> int
        {
            static_cast<CFirst*>(user)->page = node->GetPage();
            // Zero ends the walk, so only the first entry is seen.
            return 0;
        },
        &first);
    return first.page;
}

int CPageSet::Activate(CPageSetNode* node)
{
    // This also covers null when nothing is current.
    if (node == m_current.Get())
        return 1;
    // Keeps the node alive while pages are created, shown and hidden.
    const CRefPtr<CPageSetNode> keep(node);
    // A null node skips all preparation: the old page is hidden and none is current.
    if (node != nullptr)
    {
        bool prepared = true;
        // Creation and Initialize are skipped for a page that still has its window, so coming back
        // to it keeps its state.
        if (!node->HasWindow())
        {
            prepared = node->Create(m_container) != 0;
            if (prepared)
                node->Initialize();
        }
        if (prepared)
        {
            // Sent on every switch to the page, and before ShowNode, so the page knows its set by
            // the time it appears. The inner cast matters: the receiver reads the number back as
            // an api::IPageSet pointer.
            if (HWND window = node->GetWindow())
                ::SendMessage(window, WM_PAGESET, PSC_ATTACH,
                              reinterpret_cast<LPARAM>(static_cast<api::IPageSet*>(this)));
            ShowNode(node);
        }
        if (api::IPage* page = node->GetPage())
            page->OnPageEvent(WM_SETFOCUS, 0);
    }
    // Hiding comes last, so the container is not left empty between two pages. Until the
    // assignment below, GetCurrentPage still answers the old page, also to handlers of the
    // messages sent above.
    if (m_current)
        HideNode(m_current.Get());
    m_current = node;
    return 1;
}

void CPageSet::SetImage(const int* bitmapId)
{
    if (bitmapId == nullptr)
        return;
    m_imageId = *bitmapId;
    // Zero is remembered as the id, but loads nothing and leaves m_images as it was.
    if (m_imageId == 0)
        return;
    // Without the bitmap the pages go without images.
    static_cast<void>(
        lib::gdi::CBitmapToolsDC().LoadImageList(static_cast<UINT>(m_imageId), m_images, kImageMask));
}

int CPageSet::OnParentMessage(UINT message, WPARAM, LPARAM, LRESULT*, int)
{
    if (message == WM_DESTROY)
        RemoveAll();
    return 1;
}

int CPageSet::SendToAll(UINT message, WPARAM wParam, LPARAM lParam)
{
    // ForEach takes a plain function pointer, so the lambda cannot capture; the message travels
    // through the user pointer instead. The record lives on the stack, which is enough because the
    // walk ends before this method returns.
    struct CMessage
    {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    } record{message, wParam, lParam};
    ForEach(
        [](CPageSetNode* node, void* user) -> int
        {
            const auto* m = static_cast<const CMessage*>(user);
            // Pages whose window has not been created yet miss the message.
            if (HWND window = node->GetWindow())
                ::SendMessage(window, m->message, m->wParam, m->lParam);
            return 1;
        },
        &record);
    return 1;
}

int CPageSet::ForEach(ForEachCallback, void*)
{
    return 0;
}

int CPageSet::HideNode(CPageSetNode* node)
{
    HWND window = node != nullptr ? node->GetWindow() : nullptr;
    if (window == nullptr)
        return 0;
    SetVisibleBit(window, false);
    return 1;
}

int CPageSet::ShowNode(CPageSetNode* node)
{
    HWND window = node != nullptr ? node->GetWindow() : nullptr;
    if (window == nullptr)
        return 0;
    // The container is told while the page is still hidden, so it can place the page before it
    // becomes visible.
    if (m_container != nullptr)
        ::SendMessage(m_container, WM_PAGESET, PSC_SHOWN, reinterpret_cast<LPARAM>(node->GetPage()));
    // The page may have gone while its container placed it.
    if (HWND shown = node->GetWindow())
        SetVisibleBit(shown, true);
    return 1;
}

CPageSetNode* CPageSet::FindNode(const api::IPage*) const
{
    return nullptr;
}

void CPageSet::ForgetCurrent(CPageSetNode* node)
{
    if (node == nullptr || node != m_current.Get())
        return;
    // Hiding comes before the reset, which may drop the last reference to the node.
    HideNode(node);
    m_current.Reset();
}

} // namespace lib::pageset

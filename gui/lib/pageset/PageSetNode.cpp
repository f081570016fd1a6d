/*
 * Binds a page to its entry in a page set and passes window calls on to it. The node holds its
 * page by a counted reference; without a page, calls answer 0, null or false, while Commit still
 * answers 1.
 */
#include "gui/lib/pageset/PageSetNode.h"

#include "gui/lib/pageset/PageSetCode.h"
#include "platform/ui/WindowStyles.h"

namespace lib::pageset
{

CPageSetNode::CPageSetNode(api::IPage* page, int id, const CString& name)
    : m_page(page)
    , m_id(id)
    , m_name(name)
{
}

CPageSetNode::~CPageSetNode()
{
    // Destroy gives up one reference: the one taken here, so the page keeps the node's until the end.
    if (api::IPage* page = m_page.Get())
    {
        page->AddRef();
        page->Destroy();
    }
}

int CPageSetNode::Create(HWND parent)
{
    if (!m_page)
        return 0;
    return m_page->Create(parent, 0, WS_CHILD);
}

int CPageSetNode::DestroyPage()
{
    if (!m_page)
        return 0;
    // Makes up for the reference Destroy gives up, so m_page still holds the page afterwards.
    m_page->AddRef();
    return m_page->Destroy();
}

bool CPageSetNode::HasWindow() const
{
    return m_page && m_page->GetWindow() != nullptr;
}

int CPageSetNode::Commit()
{
    // SendMessage returns after the window has handled the message, so the node pointer is lent
    // for this call only.
    if (HWND window = GetWindow())
        ::SendMessage(window, WM_PAGESET, PSC_COMMIT, reinterpret_cast<LPARAM>(this));
    return 1;
}

int CPageSetNode::Initialize()
{
    return m_page ? m_page->Initialize() : 0;
}

HWND CPageSetNode::GetWindow() const
{
    return m_page ? m_page->GetWindow() : nullptr;
}

bool CPageSetNode::IsPage(const api::IPage* page) const
{
    return page != nullptr && page == m_page.Get();
}

} // namespace lib::pageset

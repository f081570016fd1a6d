/*
 * Keeps a title, a path and the list of views that show the document, and ends the document's life
 * when it is closed. AddView and RemoveView change the list and the view's back pointer together,
 * and a new title reaches the frames through UpdateFrameCounts. OnCloseDocument destroys the
 * frames, empties the contents and then deletes the object if m_bAutoDelete is set. While
 * UpdateAllViews is running, that deletion is put off through m_updating and m_closePending.
 */
#include "platform/ui/Document.h"

#include "platform/ui/DocTemplate.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
ON_COMMAND(ID_FILE_CLOSE, &CDocument::OnFileClose)
END_MESSAGE_MAP()

namespace
{

// A position is the address of the list element, and null stands for the end, so an empty list
// starts at null.
template <class T>
POSITION PositionOf(const std::list<T*>& list, typename std::list<T*>::const_iterator it)
{
    return it == list.end() ? nullptr : reinterpret_cast<POSITION>(const_cast<T**>(&*it));
}

template <class T>
T* NextOf(const std::list<T*>& list, POSITION& position)
{
    for (auto it = list.begin(); it != list.end(); ++it)
    {
        if (reinterpret_cast<POSITION>(const_cast<T**>(&*it)) == position)
        {
            T* item = *it;
            // The position moves on before the item is handed out, so the caller may remove that
            // item.
            position = PositionOf(list, std::next(it));
            return item;
        }
    }
    position = nullptr;
    return nullptr;
}

} // namespace

CDocument::CDocument() = default;

CDocument::~CDocument()
{
    // Views that outlive their document must not reach it.
    for (CView* view : m_viewList)
    {
        view->m_pDocument = nullptr;
    }
    if (m_pDocTemplate != nullptr)
    {
        m_pDocTemplate->RemoveDocument(this);
    }
}

void CDocument::SetTitle(LPCTSTR title)
{
    m_strTitle = title != nullptr ? CString(title) : CString();
    UpdateFrameCounts();
}

void CDocument::SetPathName(LPCTSTR path, BOOL)
{
    m_strPathName = path != nullptr ? CString(path) : CString();
    // "/home/a/plan.txt" has its last slash at 7, so the title becomes "plan.txt"; a path without
    // a slash is the title as it stands.
    const int slash = m_strPathName.ReverseFind(u'/');
    SetTitle(slash >= 0 ? m_strPathName.Mid(slash + 1).GetString() : m_strPathName.GetString());
}

void CDocument::AddView(CView* view)
{
    // Keeping duplicates out lets RemoveView erase a single entry and be done.
    if (view == nullptr || std::find(m_viewList.begin(), m_viewList.end(), view) != m_viewList.end())
    {
        return;
    }
    m_viewList.push_back(view);
    view->m_pDocument = this;
}

void CDocument::RemoveView(CView* view)
{
    const auto it = std::find(m_viewList.begin(), m_viewList.end(), view);
    if (it == m_viewList.end())
    {
        return;
    }
    m_viewList.erase(it);
    view->m_pDocument = nullptr;
    // Runs after the erase, so the frames that remain are numbered without this view.
    UpdateFrameCounts();
}

POSITION CDocument::GetFirstViewPosition() const
{
    return PositionOf(m_viewList, m_viewList.begin());
}

CView* CDocument::GetNextView(POSITION& position) const
{
    return NextOf(m_viewList, position);
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hintObject)
{
    // A view may close this document (and with it other views) while it is told.
    const std::vector<CView*> views(m_viewList.begin(), m_viewList.end());
    ++m_updating;
    for (CView* view : views)
    {
        // An earlier OnUpdate may have destroyed this view. The copied pointer is only compared
        // with the live list until it is known to be there.
        const bool stillHere = std::find(m_viewList.begin(), m_viewList.end(), view) != m_viewList.end();
        if (stillHere && view != sender)
        {
            view->OnUpdate(sender, hint, hintObject);
        }
    }
    --m_updating;
    // m_updating counts nested calls, so the outermost one carries out a postponed close. The
    // caller must not count on the document still existing afterwards.
    if (m_updating == 0 && m_closePending)
    {
        m_closePending = false;
        delete this;
    }
}

void CDocument::UpdateFrameCounts()
{
    std::vector<CFrameWnd*> frames;
    for (CView* view : m_viewList)
    {
        CFrameWnd* frame = view->GetParentFrame();
        if (frame != nullptr && std::find(frames.begin(), frames.end(), frame) == frames.end())
        {
            frames.push_back(frame);
        }
    }
    int number = 1;
    for (CFrameWnd* frame : frames)
    {
        // Zero means no number in the title. With two views in frame A and one in frame B, A gets
        // 1 and B gets 2; once B is gone, A falls back to 0 and loses its ":1".
        frame->m_nWindow = frames.size() > 1 ? number : 0;
        frame->OnUpdateFrameTitle(TRUE);
        ++number;
    }
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR path)
{
    // Nothing is read from the path here. The modified flag is cleared last, so a change marked by
    // DeleteContents or SetPathName does not stay behind.
    DeleteContents();
    SetPathName(path);
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::OnCloseDocument()
{
    // Destroying a frame can lead back here; the second call must not start another teardown.
    if (m_closing)
    {
        return;
    }
    m_closing = true;
    const BOOL autoDelete = m_bAutoDelete;
    // The frames go first; their views leave the document as they are destroyed.
    m_bAutoDelete = FALSE;
    // Each pass takes the front view off the list, either through its frame's destruction or
    // through RemoveView, so the loop comes to an end.
    while (!m_viewList.empty())
    {
        CView* view = m_viewList.front();
        CFrameWnd* frame = view->GetParentFrame();
        if (frame == nullptr)
        {
            RemoveView(view);
            continue;
        }
        PreCloseFrame(frame);
        frame->DestroyWindow();
        if (!m_viewList.empty() && m_viewList.front() == view)
        {
            RemoveView(view);
        }
    }
    m_bAutoDelete = autoDelete;
    DeleteContents();
    if (!m_bAutoDelete)
    {
        // A document that is not deleted can be closed again later.
        m_closing = false;
        return;
    }
    // UpdateAllViews is still on the stack and will use the members, so the document only leaves
    // its template now. m_closing stays set, which turns further close calls into no-ops.
    if (m_updating > 0)
    {
        if (m_pDocTemplate != nullptr)
        {
            m_pDocTemplate->RemoveDocument(this);
        }
        m_closePending = true;
        return;
    }
    delete this;
}

void CDocument::DeleteContents() {}

BOOL CDocument::SaveModified()
{
    return TRUE;
}

BOOL CDocument::CanCloseFrame(CFrameWnd* frame)
{
    for (CView* view : m_viewList)
    {
        // A view in another frame keeps the document open, so there is nothing to ask. Otherwise
        // SaveModified decides.
        if (view->GetParentFrame() != frame)
        {
            return TRUE;
        }
    }
    return SaveModified();
}

void CDocument::PreCloseFrame(CFrameWnd*) {}

BOOL CDocument::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    if (CCmdTarget::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
    {
        return TRUE;
    }
    return m_pDocTemplate != nullptr && m_pDocTemplate->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDocument::OnFileClose()
{
    if (!SaveModified())
    {
        return;
    }
    // The document may be deleted when this returns, so nothing may follow it.
    OnCloseDocument();
}

/*
 * Builds a document with its frame and view from three run-time classes and tracks the open
 * documents of a template. OpenDocumentFile drives the sequence: make and register the document,
 * make the frame, whose creation makes the view from a CCreateContext, then fill the document and
 * send the first updates. The base class walks documents through GetFirstDocPosition and
 * GetNextDoc, so the list itself belongs to CMultiDocTemplate. Template and document refer to each
 * other, and AddDocument and RemoveDocument keep both sides in step.
 */
#include "platform/ui/DocTemplate.h"

#include "platform/ui/Document.h"
#include "platform/ui/FrameWnd.h"
#include "platform/ui/Resources.h"
#include "platform/ui/View.h"
#include "platform/ui/WinApp.h"

#include <algorithm>
#include <memory>

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* docClass, const CRuntimeClass* frameClass,
                           const CRuntimeClass* viewClass)
    : m_pDocClass(docClass)
    , m_pFrameClass(frameClass)
    , m_pViewClass(viewClass)
    , m_nIDResource(nIDResource)
{
    AfxLoadString(nIDResource, m_strDocStrings);
}

CDocTemplate::~CDocTemplate() = default;

BOOL CDocTemplate::GetDocString(CString& text, DocStringIndex index) const
{
    text.Empty();
    int start = 0;
    // The test is <= so that an empty last field is still visited. With "Draw\n\nSketch" and
    // fileNewName (2), the fields start at 0, 5 and 6; field 1 is empty and field 2 gives
    // "Sketch". After the last field start is one past the length, which ends the loop with text
    // empty.
    for (int field = 0; start <= m_strDocStrings.GetLength(); ++field)
    {
        int end = m_strDocStrings.Find(u'\n', start);
        if (end < 0)
        {
            end = m_strDocStrings.GetLength();
        }
        if (field == static_cast<int>(index))
        {
            text = m_strDocStrings.Mid(start, end - start);
            return !text.IsEmpty();
        }
        start = end + 1;
    }
    return FALSE;
}

void CDocTemplate::AddDocument(CDocument* document)
{
    document->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* document)
{
    document->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    if (m_pDocClass == nullptr)
    {
        return nullptr;
    }
    CObject* object = m_pDocClass->CreateObject();
    // A null object and one of another class both end up as a null cast; deleting null does
    // nothing, and a wrong object is not leaked.
    auto* document = dynamic_cast<CDocument*>(object);
    if (document == nullptr)
    {
        delete object;
        return nullptr;
    }
    // The call is virtual: in a CMultiDocTemplate it also puts the document on m_docList.
    AddDocument(document);
    return document;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* document, CFrameWnd* other)
{
    if (m_pFrameClass == nullptr)
    {
        return nullptr;
    }
    CCreateContext context;
    context.m_pCurrentFrame = other;
    context.m_pCurrentDoc = document;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    CObject* object = m_pFrameClass->CreateObject();
    auto* frame = dynamic_cast<CFrameWnd*>(object);
    if (frame == nullptr)
    {
        delete object;
        return nullptr;
    }
    // FWS_ADDTOTITLE is what lets the frame show the document's name in its title. The context
    // lives on this stack, so its address must not be kept beyond this call.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, AfxGetMainWnd(), &context))
    {
        // A frame that got no window is still ours to delete; one that had a window deleted itself.
        if (frame->GetSafeHwnd() == nullptr)
        {
            delete frame;
        }
        return nullptr;
    }
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* document, BOOL makeVisible)
{
    frame->InitialUpdateFrame(document, makeVisible);
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    POSITION position = GetFirstDocPosition();
    while (position != nullptr)
    {
        // GetNextDoc has already moved the position on, so the returned document may delete itself
        // and leave the list here.
        if (CDocument* document = GetNextDoc(position))
        {
            document->OnCloseDocument();
        }
    }
}

BOOL CDocTemplate::SaveAllModified()
{
    POSITION position = GetFirstDocPosition();
    while (position != nullptr)
    {
        CDocument* document = GetNextDoc(position);
        // The first refusal stops the walk; documents asked before it keep whatever their
        // SaveModified did.
        if (document != nullptr && !document->SaveModified())
        {
            return FALSE;
        }
    }
    return TRUE;
}

CMultiDocTemplate::CMultiDocTemplate(UINT nIDResource, const CRuntimeClass* docClass,
                                     const CRuntimeClass* frameClass, const CRuntimeClass* viewClass)
    : CDocTemplate(nIDResource, docClass, frameClass, viewClass)
{
}

CMultiDocTemplate::~CMultiDocTemplate()
{
    // Documents still open go with their template.
    while (!m_docList.empty())
    {
        CDocument* document = m_docList.front();
        // Taking the entry off first means the loop advances even if the document has
        // m_bAutoDelete off and survives. With its template pointer cleared, the document's
        // destructor does not call back into this half-destroyed template.
        m_docList.pop_front();
        CDocTemplate::RemoveDocument(document);
        document->OnCloseDocument();
    }
}

POSITION CMultiDocTemplate::GetFirstDocPosition() const
{
    // A position is the address of the list element. std::list never moves its elements, so it
    // stays valid while other documents come and go.
    return m_docList.empty() ? nullptr
                             : reinterpret_cast<POSITION>(const_cast<CDocument**>(&m_docList.front()));
}

CDocument* CMultiDocTemplate::GetNextDoc(POSITION& position) const
{
    // The position is compared with each element's address and not dereferenced, so one that
    // matches no element ends the walk with null.
    for (auto it = m_docList.begin(); it != m_docList.end(); ++it)
    {
        if (reinterpret_cast<POSITION>(const_cast<CDocument**>(&*it)) == position)
        {
            CDocument* document = *it;
            const auto next = std::next(it);
            position = next == m_docList.end() ? nullptr
                                               : reinterpret_cast<POSITION>(const_cast<CDocument**>(&*next));
            return document;
        }
    }
    position = nullptr;
    return nullptr;
}

void CMultiDocTemplate::AddDocument(CDocument* document)
{
    CDocTemplate::AddDocument(document);
    m_docList.push_back(document);
}

void CMultiDocTemplate::RemoveDocument(CDocument* document)
{
    const auto it = std::find(m_docList.begin(), m_docList.end(), document);
    // A document that is not on this list is left alone, its template pointer included.
    if (it == m_docList.end())
    {
        return;
    }
    CDocTemplate::RemoveDocument(document);
    m_docList.erase(it);
}

CDocument* CMultiDocTemplate::OpenDocumentFile(LPCTSTR path, BOOL makeVisible)
{
    CDocument* document = CreateNewDocument();
    if (document == nullptr)
    {
        return nullptr;
    }
    const BOOL autoDelete = document->m_bAutoDelete;
    // A failed frame must not take the document with it; it is deleted below.
    document->m_bAutoDelete = FALSE;
    CFrameWnd* frame = CreateNewFrame(document, nullptr);
    document->m_bAutoDelete = autoDelete;
    if (frame == nullptr)
    {
        // The document's destructor calls RemoveDocument, which also takes it off m_docList.
        delete document;
        return nullptr;
    }
    // The default title is set before OnNewDocument, so an override can still replace it. With a
    // path, the title comes from SetPathName inside the base OnOpenDocument.
    const bool opened = path == nullptr ? (SetDefaultTitle(document), document->OnNewDocument() != FALSE)
                                        : document->OnOpenDocument(path) != FALSE;
    if (!opened)
    {
        frame->DestroyWindow();
        // The frame's views left the document; it goes unless the frame took it.
        if (document->GetDocTemplate() == this)
        {
            delete document;
        }
        return nullptr;
    }
    // The first updates come after the content is in place, so the views start from the filled
    // document.
    InitialUpdateFrame(frame, document, makeVisible);
    return document;
}

void CMultiDocTemplate::SetDefaultTitle(CDocument* document)
{
    CString title;
    if (!GetDocString(title, fileNewName))
    {
        title = u"Untitled";
    }
    // The count belongs to this template and never goes down, so closing a document does not free
    // its number. A new-file name of "Sheet" gives "Sheet1", then "Sheet2".
    ++m_nUntitledCount;
    title += CString::FromUtf8(std::to_string(m_nUntitledCount));
    document->SetTitle(title);
}

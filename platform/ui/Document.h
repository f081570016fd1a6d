#pragma once

#include "platform/base/String.h"
#include "platform/ui/MessageMap.h"
#include "platform/ui/Position.h"

#include <list>

class CDocTemplate;
class CFrameWnd;
class CView;

// A document of the framework: a title, a path and the views that show it. Its template owns it; it
// deletes itself when closed (m_bAutoDelete).
class CDocument : public CCmdTarget
{
    DECLARE_DYNAMIC(CDocument)
    DECLARE_MESSAGE_MAP()

public:
    CDocument();
    ~CDocument() override;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;

    const CString& GetTitle() const { return m_strTitle; }
    // Also renames the frames that show the document.
    virtual void SetTitle(LPCTSTR title);
    const CString& GetPathName() const { return m_strPathName; }
    virtual void SetPathName(LPCTSTR path, BOOL addToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL modified = TRUE) { m_bModified = modified; }

    void AddView(CView* view);
    void RemoveView(CView* view);
    POSITION GetFirstViewPosition() const;
    CView* GetNextView(POSITION& position) const;

    // Calls OnUpdate of every view but the sender. A view may close the document from its OnUpdate:
    // the remaining views are still told, and the document goes once the call is over.
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hintObject = nullptr);
    // Renumbers the frame titles ("Title:1", "Title:2") when the document shows in several frames.
    void UpdateFrameCounts();

    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(LPCTSTR path);
    // Destroys every frame that shows the document, then the document itself.
    virtual void OnCloseDocument();
    virtual void DeleteContents();
    virtual BOOL SaveModified();
    // Closing this frame closes the document when it is its last one: the document may refuse.
    virtual BOOL CanCloseFrame(CFrameWnd* frame);
    virtual void PreCloseFrame(CFrameWnd* frame);

    // Its own map, then its template's.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

    BOOL m_bAutoDelete = TRUE;

protected:
    void OnFileClose();

    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified = FALSE;

private:
    friend class CDocTemplate;
    std::list<CView*> m_viewList;
    CDocTemplate* m_pDocTemplate = nullptr;
    int m_updating = 0;
    bool m_closePending = false;
    bool m_closing = false;
};

#pragma once

#include "platform/ui/Wnd.h"

class CDC;
class CDocument;
class CFrameWnd;
class CPrintInfo;
class QPrinter;

// A window that shows a document. OnDraw paints it on the screen, and through the print loop on a
// printer, a PDF file or the print preview.
class CView : public CWnd
{
    DECLARE_DYNAMIC(CView)
    DECLARE_MESSAGE_MAP()

public:
    CView();
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    // The frame around the view (its child frame in an MDI frame), or null.
    CFrameWnd* GetParentFrame() const;

    // Called once when its frame first shows the document: OnUpdate(nullptr, 0, nullptr).
    virtual void OnInitialUpdate();
    // The default invalidates the view.
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    virtual void OnDraw(CDC* dc) = 0;
    virtual void OnActivateView(BOOL activate, CView* activateView, CView* deactiveView);

    // The print loop: OnPreparePrinting (which calls DoPreparePrinting), OnBeginPrinting, then for every
    // page OnPrepareDC and OnPrint, and OnEndPrinting.
    virtual BOOL OnPreparePrinting(CPrintInfo* info);
    // Asks for the printer through the print prompt (Quick Print: the default printer, no dialog);
    // FALSE when cancelled.
    BOOL DoPreparePrinting(CPrintInfo* info);
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
    // Without a known last page, printing stops after the first page.
    virtual void OnPrepareDC(CDC* dc, CPrintInfo* info = nullptr);
    // The default draws the view on the page (OnDraw).
    virtual void OnPrint(CDC* dc, CPrintInfo* info);
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);

    // Its own map, then its document's.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

    // Runs the print loop onto this printer; the pages printed (0 when the job did not start).
    [[nodiscard]] int PrintPages(QPrinter& printer, CPrintInfo& info);

    // The standard print commands for a derived view's map: Print (57607), Quick Print (57608),
    // Print Preview (57609).
    void OnFilePrint();
    void OnFilePrintPreview();

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnPaint();
    void OnDestroy();
    void PostNcDestroy() override;

    CDocument* m_pDocument = nullptr;

private:
    friend class CDocument;
};

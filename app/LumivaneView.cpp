#include "app/LumivaneView.h"

#include "app/LumivaneDoc.h"
#include "model/MeasurementNode.h"
#include "platform/ui/DC.h"

IMPLEMENT_DYNCREATE(CLumivaneView, CView)

BEGIN_MESSAGE_MAP(CLumivaneView, CView)
END_MESSAGE_MAP()

CLumivaneView::CLumivaneView() = default;

CLumivaneView::~CLumivaneView() = default;

CLumivaneDoc* CLumivaneView::GetLumivaneDoc() const
{
    return dynamic_cast<CLumivaneDoc*>(GetDocument());
}

void CLumivaneView::OnUpdate(CView* sender, LPARAM hint, CObject* hintObject)
{
    CView::OnUpdate(sender, hint, hintObject);
    CLumivaneDoc* document = GetLumivaneDoc();
    if (document == nullptr)
        return;
    if (hint == UPDATE_HINT_SHOW_NODE)
    {
        m_pNode = document->GetHintNode() != nullptr ? document->GetHintNode() : document->GetNode();
        if (m_pNode != nullptr)
            document->SetTitle(u"Measurement  [" + m_pNode->GetName() + u"]");
        return;
    }
    if (hint == UPDATE_HINT_NODE_REMOVED)
    {
        const CMeasurementNode* removed = document->GetHintNode();
        // The frame closes the document once every view has been told.
        if (m_pNode != nullptr && removed != nullptr && removed->IsSelfOrAncestorOf(m_pNode))
            m_pNode = nullptr;
    }
}

void CLumivaneView::OnDraw(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->DrawText(CString(u"No data avaiable"), &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

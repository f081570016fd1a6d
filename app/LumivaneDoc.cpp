#include "app/LumivaneDoc.h"

#include "model/MeasurementNode.h"

IMPLEMENT_DYNCREATE(CLumivaneDoc, CDocument)

CLumivaneDoc::CLumivaneDoc() = default;

CLumivaneDoc::~CLumivaneDoc() = default;

void CLumivaneDoc::UpdateAllViewsWithNode(LPARAM hint, CMeasurementNode* node)
{
    // Set anew for every hint and read only while the views are told; a view may close the document, which
    // then goes once the call is over, so nothing here touches the document afterwards.
    m_pHintNode = node;
    UpdateAllViews(nullptr, hint, nullptr);
}

bool CLumivaneDoc::ShowsNodeOrBelow(const CMeasurementNode* node) const
{
    return node != nullptr && m_pNode != nullptr && node->IsSelfOrAncestorOf(m_pNode);
}

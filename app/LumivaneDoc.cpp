#include "app/LumivaneDoc.h"

#include "model/MeasurementNode.h"

IMPLEMENT_DYNCREATE(CLumivaneDoc, CDocument)

CLumivaneDoc::CLumivaneDoc() = default;

CLumivaneDoc::~CLumivaneDoc() = default;

void CLumivaneDoc::UpdateAllViewsWithNode(LPARAM hint, CMeasurementNode* node)
{
    CMeasurementNode* const previous = m_pHintNode;
    m_pHintNode = node;
    UpdateAllViews(nullptr, hint, nullptr);
    m_pHintNode = previous;
}

bool CLumivaneDoc::ShowsNodeOrBelow(const CMeasurementNode* node) const
{
    return node != nullptr && m_pNode != nullptr && node->IsSelfOrAncestorOf(m_pNode);
}

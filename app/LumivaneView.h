#pragma once

#include "platform/ui/View.h"

class CLumivaneDoc;
class CMeasurementNode;

// The view of document template 130: the trend of one measurement. Until its chart is drawn it shows
// that no data is available.
class CLumivaneView : public CView
{
    DECLARE_DYNCREATE(CLumivaneView)
    DECLARE_MESSAGE_MAP()

public:
    CLumivaneView();
    ~CLumivaneView() override;

    [[nodiscard]] CLumivaneDoc* GetLumivaneDoc() const;
    [[nodiscard]] CMeasurementNode* GetNode() const { return m_pNode; }

    void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject) override;
    void OnDraw(CDC* dc) override;

private:
    CMeasurementNode* m_pNode = nullptr;
};

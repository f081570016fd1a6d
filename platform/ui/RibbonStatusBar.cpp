/*
 * Shows a row of text panes as labels in a horizontal layout, with a stretch that pushes the
 * extended panes to the right edge. A pane keeps its text and width itself and copies them to its
 * label in Apply, so it can be set up before it has a label and changed afterwards. Create has to
 * succeed before panes are added, because Place makes no label while there is no layout.
 */
#include "platform/ui/RibbonStatusBar.h"

#include "platform/ui/FrameWnd.h"
#include "platform/ui/QtString.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>

IMPLEMENT_DYNAMIC(CMFCRibbonStatusBar, CWnd)

CMFCRibbonStatusBarPane::CMFCRibbonStatusBarPane(UINT id, LPCTSTR text, BOOL, HICON, LPCTSTR almostLargeText)
    : m_nID(id)
    , m_strText(text != nullptr ? CString(text) : CString())
    , m_strAlmostLarge(almostLargeText != nullptr ? CString(almostLargeText) : CString())
{
}

CMFCRibbonStatusBarPane::~CMFCRibbonStatusBarPane()
{
    // The label is also a child of the bar's window and may have gone with it; the QPointer is
    // null then and the delete does nothing.
    delete m_label.data();
}

void CMFCRibbonStatusBarPane::SetText(LPCTSTR text)
{
    m_strText = text != nullptr ? CString(text) : CString();
    Apply();
}

void CMFCRibbonStatusBarPane::SetWidth(int width)
{
    m_width = std::max(width, 0);
    Apply();
}

void CMFCRibbonStatusBarPane::SetAlmostLargeText(LPCTSTR text)
{
    m_strAlmostLarge = text != nullptr ? CString(text) : CString();
    Apply();
}

void CMFCRibbonStatusBarPane::Redraw()
{
    if (m_label != nullptr)
    {
        m_label->update();
    }
}

void CMFCRibbonStatusBarPane::Apply()
{
    if (m_label == nullptr)
    {
        return;
    }
    m_label->setText(platform::ui::QStringFromCString(m_strText));
    int width = m_width;
    // A width from SetWidth wins over the sample text; the sample is measured in the label's own
    // font.
    if (width == 0 && !m_strAlmostLarge.IsEmpty())
    {
        width = QFontMetrics(m_label->font())
                    .horizontalAdvance(platform::ui::QStringFromCString(m_strAlmostLarge));
    }
    if (width > 0)
    {
        m_label->setFixedWidth(width);
    }
    else
    {
        // Lifts the limits an earlier setFixedWidth put on both the minimum and the maximum, so
        // the label follows its text again.
        m_label->setMinimumWidth(0);
        m_label->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

CMFCRibbonStatusBar::CMFCRibbonStatusBar() = default;

CMFCRibbonStatusBar::~CMFCRibbonStatusBar()
{
    // Done here because the panes and the rest of this class are already gone when the base
    // destructor runs.
    if (m_hWnd != nullptr)
    {
        DestroyWindow();
    }
}

BOOL CMFCRibbonStatusBar::Create(CWnd* parent, DWORD style, UINT id)
{
    if (parent == nullptr || !CWnd::Create(nullptr, u"", style | WS_CHILD, CRect(0, 0, 0, 24), parent, id))
    {
        return FALSE;
    }
    m_hWnd->setObjectName(QStringLiteral("statusBar"));
    m_layout = new QHBoxLayout(m_hWnd);
    m_layout->setContentsMargins(4, 1, 4, 1);
    // The stretch starts as item 0: ordinary panes are inserted before it, extended ones appended
    // after it.
    m_layout->addStretch(1);
    if (auto* frame = dynamic_cast<CFrameWnd*>(parent))
    {
        frame->AddBar(this, CBarSide::Bottom);
    }
    return TRUE;
}

void CMFCRibbonStatusBar::Place(CMFCRibbonStatusBarPane& pane, bool extended, bool visible)
{
    if (m_layout == nullptr)
    {
        return;
    }
    pane.m_label = new QLabel(m_hWnd);
    pane.m_label->setObjectName(QStringLiteral("statusPane%1").arg(pane.GetID()));
    pane.m_label->setVisible(visible);
    if (extended)
    {
        m_layout->addWidget(pane.m_label);
    }
    else
    {
        // With two ordinary panes the stretch is item 2, so the third goes in at 2, right of the
        // others, and the count becomes 3.
        m_layout->insertWidget(m_leftCount++, pane.m_label);
    }
    pane.Apply();
}

void CMFCRibbonStatusBar::AddElement(CMFCRibbonStatusBarPane* pane, LPCTSTR, BOOL visible)
{
    if (pane == nullptr)
    {
        return;
    }
    // Ownership is taken first, so the pane is kept and can be found even when Place returns
    // without a label.
    m_panes.emplace_back(pane);
    Place(*pane, false, visible != FALSE);
}

void CMFCRibbonStatusBar::AddExtendedElement(CMFCRibbonStatusBarPane* pane, LPCTSTR, BOOL visible)
{
    if (pane == nullptr)
    {
        return;
    }
    m_extended.emplace_back(pane);
    Place(*pane, true, visible != FALSE);
}

void CMFCRibbonStatusBar::AddSeparator() {}

CMFCRibbonStatusBarPane* CMFCRibbonStatusBar::FindElement(UINT id) const
{
    // Ordinary panes are searched first, so they win when an extended pane has the same id.
    for (const auto* list : {&m_panes, &m_extended})
    {
        for (const auto& pane : *list)
        {
            if (pane->GetID() == id)
            {
                return pane.get();
            }
        }
    }
    return nullptr;
}

CMFCRibbonStatusBarPane* CMFCRibbonStatusBar::GetElement(int index) const
{
    return index >= 0 && index < GetCount() ? m_panes[static_cast<std::size_t>(index)].get() : nullptr;
}

CMFCRibbonStatusBarPane* CMFCRibbonStatusBar::GetExElement(int index) const
{
    return index >= 0 && index < GetExCount() ? m_extended[static_cast<std::size_t>(index)].get() : nullptr;
}

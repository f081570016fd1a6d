/*
 * Handles the messages that a wizard relays from its dialog pages, and converts between control
 * contents and values. Nothing is kept here: the wizard, the tree, the name fields and the parent
 * pointer belong to the caller, who passes them in again with each message. Typed names reach the
 * caller's fields when a page is left and go back into the edits when it is activated, so they
 * survive moving between pages. A target page builds its tree once at WM_INITDIALOG and from then
 * on only follows the selection.
 */
#include "app/NodeWizardPages.h"

#include "app/DialogTexts.h"
#include "app/LumivaneApp.h"
#include "app/MachineTreeCtrl.h"
#include "core/lib/translate/Translate.h"
#include "gui/lib/pageset/BaseWizard.h"
#include "model/Project.h"
#include "model/Units.h"
#include "model/VibrationMeasurementNode.h"
#include "platform/base/Numbers.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/Edit.h"

namespace
{

// TVS_SHOWSELALWAYS keeps the chosen parent visible when the focus moves from the tree to another
// control.
constexpr DWORD kPlainTreeStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS |
                                  TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;

} // namespace

CProject* CNodeWizardPages::GetCurrentProject()
{
    const CLumivaneApp* app = GetLumivaneApp();
    return app != nullptr ? app->GetCurrentProject() : nullptr;
}

void CNodeWizardPages::StartPages(CBaseWizard& wizard, std::initializer_list<int> pageIds)
{
    int number = 0;
    for (const int pageId : pageIds)
    {
        CString name;
        name.Format(u"%d", ++number);
        (void)wizard.AddDialogPage(name, pageId);
    }
    wizard.Start();
}

CWnd* CNodeWizardPages::GetCallbackPage(HWND pageWindow, int pageId, UINT message, WPARAM wParam)
{
    CWnd* page = CWnd::FromHandle(pageWindow);
    if (page != nullptr && IsPageCode(message, wParam, PSC_CREATED))
        ApplyDialogTexts(*page, static_cast<UINT>(pageId));
    return page;
}

// parent works both ways: its value at WM_INITDIALOG is the node to preselect, and later
// selections overwrite it.
void CNodeWizardPages::HandleTargetPage(CMachineTreeCtrl& tree, CWnd& page, UINT message, WPARAM wParam,
                                        LPARAM lParam, CMeasurementNode*& parent)
{
    if (message == WM_INITDIALOG)
    {
        CreateTargetTree(tree, page, GetCurrentProject(), parent);
        return;
    }
    // A local takes the result because GetTreeSelection writes null even when it returns false.
    // That way parent keeps its last value while nothing is selected, yet does become null when
    // the project's name item is chosen.
    CMeasurementNode* node = nullptr;
    if (IsFromControl(message, wParam, lParam, kTreePlace) && GetTreeSelection(tree, &node))
        parent = node;
}

bool CNodeWizardPages::IsPageCode(UINT message, WPARAM wParam, UINT code)
{
    return message == WM_PAGESET && wParam == code;
}

bool CNodeWizardPages::IsClick(UINT message, WPARAM wParam, int id)
{
    return message == WM_COMMAND && LOWORD(wParam) == id && HIWORD(wParam) == BN_CLICKED;
}

bool CNodeWizardPages::IsEditChange(UINT message, WPARAM wParam, int id)
{
    return message == WM_COMMAND && LOWORD(wParam) == id && HIWORD(wParam) == EN_CHANGE;
}

// WM_COMMAND carries the control id in the low word of wParam, while WM_NOTIFY carries it in the
// NMHDR behind lParam, so lParam is read as a pointer only for the latter.
bool CNodeWizardPages::IsFromControl(UINT message, WPARAM wParam, LPARAM lParam, int id)
{
    if (message == WM_COMMAND)
        return LOWORD(wParam) == id;
    if (message != WM_NOTIFY)
        return false;
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    return header != nullptr && header->idFrom == static_cast<UINT_PTR>(id);
}

void CNodeWizardPages::HandleNamePage(CBaseWizard& wizard, CWnd& page, UINT message, WPARAM wParam,
                                      LPARAM lParam, SNameFields& fields)
{
    if (IsEditChange(message, wParam, kNameEdit))
    {
        // Trim changes the string in place, so the test runs on a local copy and the stored name
        // keeps its blanks.
        CString name = GetText(page, kNameEdit);
        wizard.ChangeEnabledButtons(WB_NEXT, name.Trim().IsEmpty() ? 0U : static_cast<unsigned>(WB_NEXT));
        return;
    }
    if (message != WM_PAGESET)
        return;
    switch (wParam)
    {
    case PSC_ACTIVATE:
        page.SetDlgItemText(kNameEdit, fields.name);
        page.SetDlgItemText(kDescriptionEdit, fields.description);
        break;
    case PSC_LEAVE:
        fields.name = GetText(page, kNameEdit);
        fields.description = GetText(page, kDescriptionEdit);
        break;
    case PSC_BUTTONS:
        // A name of blanks only keeps Next off here as it does while typing.
        if (auto* buttons = reinterpret_cast<int*>(lParam))
        {
            // lParam points to the button mask; only the WB_NEXT bit is changed. The test uses the
            // stored name, not the edit's current text.
            CString name = fields.name;
            *buttons = name.Trim().IsEmpty() ? *buttons & ~static_cast<int>(WB_NEXT) : *buttons | WB_NEXT;
        }
        break;
    default:
        break;
    }
}

bool CNodeWizardPages::CreatePlainTree(CMachineTreeCtrl& tree, CWnd& page)
{
    // A tree that already has its window is left as it is, so a repeated call makes no second one.
    if (tree.GetSafeHwnd() != nullptr)
        return true;
    // Without its place the tree fills the page.
    CRect place;
    page.GetClientRect(&place);
    if (const CWnd* placeholder = page.GetDlgItem(kTreePlace))
    {
        // GetWindowRect gives screen coordinates, but a child window is placed in its parent's
        // client coordinates.
        placeholder->GetWindowRect(&place);
        page.ScreenToClient(&place);
    }
    tree.SetMainMode(false);
    tree.SetDragAllowed(false);
    // The tree takes the placeholder's id, which is what lets HandleTargetPage recognise its
    // notifications.
    return tree.Create(kPlainTreeStyle, place, &page, kTreePlace);
}

void CNodeWizardPages::CreateTargetTree(CMachineTreeCtrl& tree, CWnd& page, CProject* project,
                                        const CMeasurementNode* parent)
{
    if (!CreatePlainTree(tree, page) || project == nullptr)
        return;
    (void)project->FillTree(tree, 1);
    if (parent != nullptr)
        tree.SelectNode(parent);
}

bool CNodeWizardPages::GetTreeSelection(const CMachineTreeCtrl& tree, CMeasurementNode** node)
{
    const HTREEITEM item = tree.GetSafeHwnd() != nullptr ? tree.GetSelectedItem() : nullptr;
    if (node != nullptr)
        *node = item != nullptr ? tree.GetNode(item) : nullptr;
    return item != nullptr;
}

CString CNodeWizardPages::DirectionText(int direction)
{
    switch (direction)
    {
    case DIRECTION_FREE:
        return TranslateText(u"[T_FREE]", u"Free");
    case DIRECTION_AXIAL:
        return TranslateText(u"[T_AXIAL]", u"Axial");
    case DIRECTION_HORIZONTAL:
        return TranslateText(u"[T_HORIZONTAL]", u"Horizontal");
    // Any code other than the three above reads as vertical.
    default:
        return TranslateText(u"[T_VERTICAL]", u"Vertical");
    }
}

CString CNodeWizardPages::GetText(const CWnd& page, int id)
{
    CString text;
    page.GetDlgItemText(id, text);
    return text.Left(kMaxFieldLength);
}

int CNodeWizardPages::ReadSlot(const CWnd& page, int id)
{
    const CString text = GetText(page, id);
    // Text without leading digits gives 0, not -1, and "12a" gives 12.
    return text.IsEmpty() ? -1 : _wtoi(text);
}

void CNodeWizardPages::LimitSlotEdit(CWnd& page, int id)
{
    if (auto* edit = dynamic_cast<CEdit*>(page.GetDlgItem(id)))
        edit->SetLimitText(kMaxSlotDigits);
}

double CNodeWizardPages::ReadLevel(const CWnd& page, int id)
{
    CString text = GetText(page, id);
    // Blanks alone count as empty here, unlike in ReadSlot.
    if (text.Trim().IsEmpty())
        return LEVEL_NOT_SET;
    return ParseValueWithUnit(text);
}

CString CNodeWizardPages::FormatLevel(double level)
{
    if (level == LEVEL_NOT_SET)
        return CString();
    CString text;
    // One decimal is kept: 4.26 is shown as "4.3", and the lost digit does not return when the
    // edit is read.
    text.Format(u"%.1f", level);
    return text;
}

void CNodeWizardPages::EnableControl(CWnd& page, int id, bool enable)
{
    if (CWnd* control = page.GetDlgItem(id))
        control->EnableWindow(enable ? TRUE : FALSE);
}

void CNodeWizardPages::ShowControl(CWnd& page, int id, bool show)
{
    if (CWnd* control = page.GetDlgItem(id))
        control->ShowWindow(show ? SW_SHOW : SW_HIDE);
}

CComboBox* CNodeWizardPages::GetCombo(const CWnd& page, int id)
{
    return dynamic_cast<CComboBox*>(page.GetDlgItem(id));
}

int CNodeWizardPages::GetSelectedData(const CWnd& page, int id, int fallback)
{
    const CComboBox* combo = GetCombo(page, id);
    // CB_ERR is negative, so a missing combo box and one without a selection both end in the
    // fallback, and combo is not null past that check.
    const int selected = combo != nullptr ? combo->GetCurSel() : CB_ERR;
    if (selected < 0)
        return fallback;
    return static_cast<int>(combo->GetItemData(selected));
}

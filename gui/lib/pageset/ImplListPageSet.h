/*
 * Binds a dialog to a page set, fills a list box or combo box with the set's entries and moves the
 * shown page over a chosen area. Bind or BindId stores the set, and WM_INITDIALOG then runs
 * Populate, which subscribes to the set, finds the control and fills it. A selection command leads
 * through SelectedNode to OnControlSelect, which activates the node; a PSC_SHOWN message leads to
 * OnPageShown, which moves the page. The set is a bare pointer that this class does not delete,
 * and Unbind drops it on WM_DESTROY.
 */
#pragma once

#include "gui/lib/pageset/PageSetCode.h"
#include "gui/lib/pageset/PageSetList.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Wnd.h"

namespace lib::pageset
{

// The kinds of control that can list the pages of a dialog's page set.
enum PageListControlKind : int
{
    PLC_NONE = 0,
    PLC_LISTBOX = 1,
    PLC_COMBOBOX = 2,
    PLC_LISTCTRL = 3,
    PLC_TREECTRL = 4,
    PLC_TABCTRL = 5,
    PLC_MFCTABCTRL = 6,
};

// A dialog that hosts a page set, optionally with a control listing its pages, and places the shown page
// over its page area.
template <class Dialog, class Wnd = CWnd>
class CImplListPageSet : public Dialog, public EPageSetList
{
public:
    using Dialog::Dialog;

    // The set, the control that lists it (the dialog itself lists nothing) and the page area (-1: pages
    // are not placed; 0: the dialog's own page rectangle).
    virtual int Bind(CPageSet* pageSet, Wnd* control, int pageAreaId)
    {
        m_pageSet = pageSet;
        m_control = control;
        m_controlId = -1;
        m_pageAreaId = pageAreaId;
        // Populate works the kind out again, because a control that has no window yet gives
        // PLC_NONE here.
        m_controlKind = GetControlKind();
        return pageSet != nullptr;
    }
    virtual int BindId(CPageSet* pageSet, int controlId, int pageAreaId)
    {
        m_pageSet = pageSet;
        m_control = nullptr;
        // Just the id is kept, as the control may not exist yet; Populate looks it up and sets the
        // kind.
        m_controlId = controlId;
        m_pageAreaId = pageAreaId;
        return pageSet != nullptr;
    }
    virtual void Refresh() { FillControl(); }
    [[nodiscard]] virtual int GetControlKind()
    {
        Wnd* control = ResolveControl();
        if (control == nullptr || control == this || control->GetSafeHwnd() == nullptr)
            return PLC_NONE;
        char16_t name[64] = {};
        GetClassName(control->GetSafeHwnd(), name, 64);
        const CString className(name);
        if (className.CompareNoCase(u"ListBox") == 0)
            return PLC_LISTBOX;
        if (className.CompareNoCase(u"ComboBox") == 0)
            return PLC_COMBOBOX;
        if (className.CompareNoCase(u"SysListView32") == 0)
            return PLC_LISTCTRL;
        if (className.CompareNoCase(u"SysTreeView32") == 0)
            return PLC_TREECTRL;
        if (className.CompareNoCase(u"SysTabControl32") == 0)
            return PLC_TABCTRL;
        return PLC_NONE;
    }
    virtual void OnPopulated() {}
    // A list box or combo box gets one item per entry, its name with the entry as item data; the other
    // kinds are not filled.
    virtual void FillControl()
    {
        Wnd* control = ResolveControl();
        if (m_pageSet == nullptr || control == nullptr || control->GetSafeHwnd() == nullptr)
            return;
        CWnd* window = CWnd::FromHandle(control->GetSafeHwnd());
        if (m_controlKind == PLC_LISTBOX)
            FillItems(dynamic_cast<CListBox*>(window));
        else if (m_controlKind == PLC_COMBOBOX)
            FillItems(dynamic_cast<CComboBox*>(window));
    }
    // Activates the node, keeping the focus where it was.
    virtual void OnControlSelect(CPageSetNode* node)
    {
        if (m_pageSet == nullptr || node == nullptr || m_controlKind == PLC_TABCTRL ||
            m_controlKind == PLC_MFCTABCTRL)
            return;
        // Activating a page can move the focus, so it is read first and given back if that window
        // still exists.
        HWND focus = ::GetFocus();
        m_pageSet->Activate(node);
        if (focus != nullptr && IsWindow(focus))
            ::SetFocus(focus);
    }
    virtual void Populate()
    {
        if (m_pageSet == nullptr)
            return;
        // Populate can run more than once; the check keeps the dialog from being subscribed twice.
        if (auto* list = dynamic_cast<CPageSetList*>(m_pageSet); list != nullptr && !list->IsSubscribed(this))
            list->Subscribe(this);
        m_pageSet->Attach(this);
        if (m_control == nullptr)
            m_control = ResolveControl();
        // GetControlKind as written here gives PLC_LISTBOX just for a control that was found and
        // has a window, so ModifyStyle below needs no null check.
        m_controlKind = GetControlKind();
        // A list box tells its selection changes.
        if (m_controlKind == PLC_LISTBOX)
            m_control->ModifyStyle(0, LBS_NOTIFY);
        FillControl();
    }
    virtual void OnPageShown(api::IPage* page)
    {
        RECT rect{};
        // Area -1 stops before any rectangle is asked for. Area 0 goes on to GetPageRect, which
        // answers 0 in this class, so an override has to supply the rectangle.
        if (m_pageAreaId == -1 || page == nullptr || !GetPageRect(&rect))
            return;
        this->InvalidateRect(&rect, TRUE);
        page->Move(&rect);
    }
    // The window rectangle of the page-area control in client coordinates; 0 without such a control.
    [[nodiscard]] virtual int GetPageRect(RECT* rect)
    {
        CWnd* area = m_pageAreaId > 0 ? this->GetDlgItem(m_pageAreaId) : nullptr;
        if (area == nullptr || rect == nullptr)
            return 0;
        area->GetWindowRect(rect);
        this->ScreenToClient(rect);
        return 1;
    }
    virtual int SendToAllPages(UINT message, WPARAM wParam, LPARAM lParam)
    {
        return m_pageSet != nullptr ? m_pageSet->SendToAll(message, wParam, lParam) : 0;
    }

    // Page-set events are not acted on.
    int OnPageSetEvent(int, api::IPageSet*, api::IPage*) override { return 0; }

    [[nodiscard]] CPageSet* GetBoundPageSet() const { return m_pageSet; }
    [[nodiscard]] int GetPageAreaId() const { return m_pageAreaId; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message)
        {
        case WM_INITDIALOG:
        {
            // The dialog's own set-up comes first, because Populate needs the controls to exist.
            // The focus is read after it and restored at the end, since filling and the
            // OnPopulated hook could move it.
            const LRESULT result = Dialog::WindowProc(message, wParam, lParam);
            HWND focus = ::GetFocus();
            Populate();
            OnPopulated();
            if (focus != nullptr && IsWindow(focus))
                ::SetFocus(focus);
            return result;
        }
        case WM_DESTROY:
            // Runs before the dialog's own handling, so calls to the methods here from that point
            // on find a null set and do nothing.
            Unbind();
            break;
        case WM_COMMAND:
            OnListCommand(LOWORD(wParam), HIWORD(wParam));
            break;
        case WM_PAGESET:
            if (wParam == PSC_SHOWN && lParam != 0)
                OnPageShown(reinterpret_cast<api::IPage*>(lParam));
            break;
        default:
            break;
        }
        // Selections and PSC_SHOWN have been handled by now; the message still goes on to the
        // dialog, whose answer is the result.
        return Dialog::WindowProc(message, wParam, lParam);
    }

    void Unbind()
    {
        if (auto* list = dynamic_cast<CPageSetList*>(m_pageSet))
            list->Unsubscribe(this);
        m_pageSet = nullptr;
    }

private:
    template <class List>
    void FillItems(List* items)
    {
        if (items == nullptr)
            return;
        // Old items go first, so a second fill through Refresh does not double the entries.
        items->ResetContent();
        m_pageSet->ForEach(
            [](CPageSetNode* node, void* user) -> int
            {
                auto* list = static_cast<List*>(user);
                // AddString returns the place where the item landed, which a sorting control
                // chooses itself, so the node is attached by that index. A negative index is an
                // error and gets no data.
                const int index = list->AddString(node->GetName().GetString());
                if (index >= 0)
                    list->SetItemData(index, reinterpret_cast<DWORD_PTR>(node));
                return 1;
            },
            items);
    }

    template <class List>
    [[nodiscard]] static CPageSetNode* SelectedNode(List* items)
    {
        if (items == nullptr || items->GetCurSel() < 0)
            return nullptr;
        // The item data is the bare node pointer stored by FillItems, so it is good just as long
        // as the node lives.
        return reinterpret_cast<CPageSetNode*>(items->GetItemData(items->GetCurSel()));
    }

    void OnListCommand(UINT id, UINT code)
    {
        Wnd* control = ResolveControl();
        if (control == nullptr || control == this || control->GetSafeHwnd() == nullptr ||
            static_cast<UINT>(control->GetDlgCtrlID()) != id)
            return;
        CWnd* window = CWnd::FromHandle(control->GetSafeHwnd());
        if (m_controlKind == PLC_LISTBOX && code == LBN_SELCHANGE)
            OnControlSelect(SelectedNode(dynamic_cast<CListBox*>(window)));
        else if (m_controlKind == PLC_COMBOBOX && code == CBN_SELCHANGE)
            OnControlSelect(SelectedNode(dynamic_cast<CComboBox*>(window)));
    }

    [[nodiscard]] Wnd* ResolveControl() const
    {
        // A control object given to Bind wins over the id. For an id, the cast gives null when the
        // control's object is not a Wnd.
        if (m_control != nullptr)
            return m_control;
        if (m_controlId == -1)
            return nullptr;
        return dynamic_cast<Wnd*>(this->GetDlgItem(m_controlId));
    }

    CPageSet* m_pageSet = nullptr;
    int m_controlKind = PLC_NONE;
    int m_controlId = -1;
    int m_pageAreaId = -1;
    Wnd* m_control = nullptr;
};

} // namespace lib::pageset

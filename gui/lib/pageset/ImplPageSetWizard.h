/*
 * Runs a wizard over a list of pages: it creates and lays out the buttons, moves between pages and
 * commits or cancels them together. WM_CREATE makes the buttons, and WM_INITDIALOG calls Start,
 * which binds the list and shows the first page. From then on Start, the Next and Previous
 * buttons, GoNext and GoBack lead to GoToPage, which asks the pages, updates the history and the
 * enabled mask, and selects the target. Finish goes through OnOK to CommitPages and Cancel through
 * OnCancel to CanCancel. Pages take part by answering WM_PAGESET messages, and relayed ones reach
 * OnPageCallback.
 */
#pragma once

#include "core/lib/translate/Translate.h"
#include "core/lib/utils/Display.h"
#include "gui/lib/pageset/BaseCallbackWizardPage.h"
#include "gui/lib/pageset/ImplListPageSet.h"
#include "gui/lib/pageset/ImplRuntimePage.h"
#include "gui/lib/pageset/WizardPageSetList.h"
#include "platform/ui/Button.h"
#include "platform/ui/GlobalData.h"

#include <algorithm>
#include <memory>
#include <vector>

// The buttons of a wizard's bar, as bits of the enabled, present and shown masks.
enum WizardButton : unsigned
{
    WB_NEXT = 0x01,
    WB_PREVIOUS = 0x02,
    WB_FINISH = 0x10,
    WB_APPLY = 0x20,
    WB_CANCEL = 0x40,
};

namespace lib::pageset
{

// Finish and Cancel have no id here: they use IDOK and IDCANCEL, so they share the dialog's OnOK
// and OnCancel with Enter and Escape.
constexpr UINT kWizardApplyId = 500;
constexpr UINT kWizardNextId = 501;
constexpr UINT kWizardPreviousId = 502;

// A dialog that shows the pages of its page list one at a time above a bar of buttons, remembers the pages
// it left forward, and hands every relayed page message to OnPageCallback.
template <class Dialog>
class CImplPageSetWizard : public CImplListPageSet<Dialog, CWnd>
{
    using Base = CImplListPageSet<Dialog, CWnd>;

public:
    explicit CImplPageSetWizard(UINT templateId, CWnd* parent = nullptr)
        : Base(templateId, parent)
        , m_ownedList(std::make_unique<CWizardPageSetList>())
        , m_list(m_ownedList.get())
    {
        this->AllowEnter(true);
        this->AllowEscape(true);
        // The list exists from the start so that pages can be added before the window is made;
        // WM_CREATE passes the real handle on.
        m_list->SetOwnerWindow(this->GetSafeHwnd());
    }
    ~CImplPageSetWizard() override
    {
        // A list that is not the wizard's own outlives it: it must not call the wizard again.
        if (m_list != nullptr)
        {
            m_list->Unsubscribe(this);
            m_list->SetOwnerWindow(static_cast<HWND>(nullptr));
        }
        if (m_ownedList)
            m_ownedList->RemoveAll();
    }
    // The list holds a pointer to this wizard as its subscriber, and the owned list has a single
    // owner, so a copy could not work.
    CImplPageSetWizard(const CImplPageSetWizard&) = delete;
    CImplPageSetWizard& operator=(const CImplPageSetWizard&) = delete;

    // A null page counts as success and adds nothing.
    virtual int AddPage(const CString& name, api::IPage* page)
    {
        if (page == nullptr)
            return 1;
        if (m_list == nullptr)
            return 0;
        // The list answers -1 for failure; any other answer is turned into 1.
        return m_list->AddPage(name, -1, page) == -1 ? 0 : 1;
    }
    virtual int AddPage(api::IPage* page) { return AddPage(CString(), page); }
    // A run-time page of the template whose behaviour lives in OnPageCallback; 0 for template id 0.
    virtual int AddDialogPage(const CString& name, int templateId)
    {
        if (templateId == 0)
            return 0;
        return AddRuntimePage(name,
                              new CImplRuntimeDialogPage<CBaseCallbackWizardPage>(templateId, WS_CHILD));
    }
    // Shows the first page; a second call finds it current and changes nothing.
    virtual void Start()
    {
        // There is no list after DetachPageList, so a fresh, empty one is made.
        if (m_list == nullptr)
        {
            m_ownedList = std::make_unique<CWizardPageSetList>();
            m_list = m_ownedList.get();
            m_list->SetOwnerWindow(this->GetSafeHwnd());
        }
        // Passing the wizard itself as control gives PLC_NONE, so no list is filled. Area 0,
        // unlike -1, lets OnPageShown place pages with the GetPageRect below.
        this->Bind(m_list, this, 0);
        if (!m_list->IsSubscribed(this))
            m_list->Subscribe(this);
        m_list->Attach(this);
        GoToPage(m_list->GetFirstPage(), true);
    }
    virtual int GoNext()
    {
        if (m_list == nullptr || m_list->GetCount() == 0 || m_list->IsLastPage(m_list->GetCurrentPage()))
            return 0;
        // The answer 1 below means that a move was tried; the current page may still have refused
        // to be left.
        GoToPage(m_list->GetNextPage(), true);
        return 1;
    }
    virtual int GoBack()
    {
        // The entry is not popped here: GoToPage pops it once the current page has agreed to be
        // left, so a refusal keeps the history whole.
        if (!m_history.empty())
            GoToPage(m_history.back(), false);
        return 1;
    }
    virtual void SetEnabledButtons(unsigned mask)
    {
        // The mask is stored even while there are no buttons, since ForEachButton skips those
        // without a window.
        m_enabled = mask;
        ForEachButton([&](CButton& button, unsigned bit) { button.EnableWindow((mask & bit) != 0); });
    }
    virtual void ChangeEnabledButtons(unsigned clear, unsigned set)
    {
        // Bits are cleared before others are set, so a bit in both masks ends up set. From 0x41,
        // clearing 0x01 and setting 0x10 gives 0x50.
        SetEnabledButtons((m_enabled & ~clear) | set);
    }
    void ShowButtons(unsigned clear, unsigned set)
    {
        m_shown = (m_shown & ~clear) | set;
        ForEachButton([&](CButton& button, unsigned bit)
                      { button.ShowWindow((m_shown & bit) != 0 ? SW_SHOW : SW_HIDE); });
    }
    void ClearHistory()
    {
        m_history.clear();
        // Keeps the rule that GoToPage also follows: with an empty history there is nowhere to go
        // back to, so Previous is off.
        if ((m_enabled & WB_PREVIOUS) != 0)
        {
            m_enabled &= ~static_cast<unsigned>(WB_PREVIOUS);
            if (m_previous.GetSafeHwnd() != nullptr)
                m_previous.EnableWindow(FALSE);
        }
    }
    // An owned list is deleted with the wizard or when another list replaces it.
    virtual int SetPageList(CWizardPageSetList* list, bool owned)
    {
        if (list == nullptr)
            return 0;
        // The current list stays as it is, and so does its ownership: the owned argument has no
        // effect here.
        if (list == m_list)
            return 1;
        if (m_list != nullptr)
        {
            // The old list must be let go before the reset below, which deletes it if it was
            // owned; Unbind also clears the base's pointer to it. The new list is subscribed and
            // shown by the next Start.
            this->Unbind();
            m_list->Unsubscribe(this);
            m_list->SetOwnerWindow(static_cast<HWND>(nullptr));
        }
        m_history.clear();
        m_ownedList.reset(owned ? list : nullptr);
        m_list = list;
        m_list->SetOwnerWindow(this->GetSafeHwnd());
        return 1;
    }
    // The list and its ownership go to the caller.
    virtual CWizardPageSetList* DetachPageList()
    {
        m_history.clear();
        if (m_list != nullptr)
        {
            this->Unbind();
            m_list->Unsubscribe(this);
        }
        (void)m_ownedList.release();
        return std::exchange(m_list, nullptr);
    }
    virtual void CreateButtons()
    {
        // The buttons are made invisible and with an empty rectangle; LayoutButtons gives them
        // their places. Apply is created too, but its bit is missing from m_present, so it stays
        // hidden until ShowButtons is given WB_APPLY.
        CreateButton(m_apply, kWizardApplyId, u"[T_APPLY]", u"&Apply");
        CreateButton(m_cancel, IDCANCEL, u"[T_CANCEL]", u"&Cancel");
        CreateButton(m_finish, IDOK, u"[T_FINISHED]", u"&Finish");
        CreateButton(m_previous, kWizardPreviousId, u"[T_PREVIOUS]", u"&Previous");
        CreateButton(m_next, kWizardNextId, u"[T_NEXT]", u"&Next");
        ForEachButton([](CButton& button, unsigned) { button.SetFont(&GetGlobalData()->fontRegular, TRUE); });
        ShowButtons(0, m_present);
        // Clears the whole mask, then leaves Next and Cancel on, 0x41; GoToPage adjusts this for
        // the page it shows.
        ChangeEnabledButtons(0xFF, WB_NEXT | WB_CANCEL);
    }
    virtual int CommitAllPages() { return m_list != nullptr ? m_list->CommitAll() : 1; }
    virtual int CanCancel() { return m_list != nullptr ? m_list->CanCancel() : 1; }
    virtual int Confirm() { return m_list != nullptr ? m_list->Confirm() : 1; }
    // Sends PSC_COMMIT to every page once; a wizard that has committed does not commit again.
    virtual int CommitPages()
    {
        if (m_committed)
            return 1;
        // A 0 from the list leaves m_committed false, so the user can correct the page and press
        // Finish again.
        if (m_list != nullptr && m_list->Finish() == 0)
            return 0;
        // Set before the hook runs, so a CommitPages call made from OnCommitted returns at once
        // and does not commit again.
        m_committed = true;
        OnCommitted();
        return 1;
    }
    virtual void OnCloseRequest()
    {
        if ((m_enabled & WB_CANCEL) != 0)
            this->Default();
    }
    // A hook for derived wizards; CommitPages does not read its result.
    virtual int OnCommitted() { return 1; }
    // Every message that a page relays.
    virtual LRESULT OnPageCallback(HWND, int, UINT, WPARAM, LPARAM) { return 0; }
    // A hook to cut space off the page area. GetPageRect passes a rectangle already without the
    // button bar, PlaceCurrentPage one that still includes it, so an override should shift edges
    // and not rely on the bottom's value.
    virtual void AdjustPageRect(RECT*) {}

    // The client area less the button bar.
    [[nodiscard]] int GetPageRect(RECT* rect) override
    {
        if (rect == nullptr || this->GetSafeHwnd() == nullptr)
            return 0;
        CRect client;
        this->GetClientRect(&client);
        client.bottom -= GetWizardButtonBarHeight();
        // With no room left for a page the answer is 0, and OnPageShown then leaves the page where
        // it is.
        if (client.bottom <= client.top || client.right <= client.left)
            return 0;
        *rect = client;
        AdjustPageRect(rect);
        return 1;
    }

    void OnOK() override
    {
        // A failed commit keeps the dialog open, as the base's OnOK is not reached.
        if (CommitPages() != 0)
            Base::OnOK();
    }
    void OnCancel() override
    {
        if (CanCancel() != 0)
            Base::OnCancel();
    }

    // Unscaled, the 38 holds a button 24 high with 8 below it and 6 above it, matching
    // LayoutButtons.
    [[nodiscard]] static int GetWizardButtonBarHeight() { return lib::utils::CDisplay::Instance().Scale(38); }
    [[nodiscard]] unsigned GetEnabledButtons() const { return m_enabled; }
    [[nodiscard]] unsigned GetShownButtons() const { return m_shown; }
    [[nodiscard]] unsigned GetPresentButtons() const { return m_present; }
    [[nodiscard]] CWizardPageSetList* GetPageList() const { return m_list; }
    [[nodiscard]] const std::vector<api::IPage*>& GetHistory() const { return m_history; }
    // Pages get the pointer with PSC_SETDATA when GoToPage moves to them, so a change reaches the
    // shown page no earlier than its next visit.
    void SetWizardData(void* data) { m_data = data; }
    [[nodiscard]] void* GetWizardData() const { return m_data; }
    // The button of a WizardButton bit, or null.
    [[nodiscard]] CButton* GetButton(unsigned bit)
    {
        // Stays null for an unknown bit and also for a button that has not been created, which
        // ForEachButton passes over.
        CButton* found = nullptr;
        ForEachButton(
            [&](CButton& button, unsigned b)
            {
                if (b == bit)
                    found = &button;
            });
        return found;
    }

    // Page-set events are not acted on; a removed page leaves the history.
    int OnPageSetEvent(int type, api::IPageSet*, api::IPage* page) override
    {
        // The history holds bare pointers, so a page that stayed in it could be visited after its
        // deletion. A page may occur several times, and all its entries go.
        if (type == PSE_REMOVED)
            std::erase(m_history, page);
        return 0;
    }

protected:
    // Adds a page made for this wizard; the page goes again when it could not be added.
    int AddRuntimePage(const CString& name, api::IPage* page)
    {
        const CRefPtr<api::IPage> keep(page);
        return AddPage(name, page);
    }

    // The one path of every page change. Only forward moves ask the current page for the next one.
    void GoToPage(api::IPage* target, bool forward)
    {
        if (m_list == nullptr)
            return;
        api::IPage* current = m_list->GetCurrentPage();
        if (target == current)
            return;
        if (current != nullptr && forward)
        {
            // Stays 0 unless the page writes an id into it. With pages 10, 20 and 30, page 10 can
            // answer 30: page 20 is skipped, the history gets 10, and Previous leads from 30 back
            // to 10.
            int nextId = 0;
            ::SendMessage(current->GetWindow(), WM_PAGESET, PSC_NEXTPAGE, reinterpret_cast<LPARAM>(&nextId));
            if (nextId != 0)
                target = m_list->FindPageById(nextId);
        }
        // A null target is rejected after the question, not before, so even the last page can name
        // a page to go to.
        if (target == nullptr || target == current)
            return;
        // An answer other than 0 stops the move, in either direction. It is asked before history
        // and buttons change, so a refusal needs nothing undone.
        if (current != nullptr && current->GetWindow() != nullptr &&
            ::SendMessage(current->GetWindow(), WM_PAGESET, PSC_LEAVE, reinterpret_cast<LPARAM>(current)) !=
                0)
            return;
        if (forward && current != nullptr)
            m_history.push_back(current);
        else if (!forward && !m_history.empty() && m_history.back() == target)
            m_history.pop_back();
        // Previous follows the history, and Finish replaces Next on the last page. Going from a
        // middle page to the last one turns 0x43 into 0x52: Finish on, Next off, Previous and
        // Cancel kept.
        unsigned mask = m_enabled;
        mask = m_history.empty() ? mask & ~static_cast<unsigned>(WB_PREVIOUS) : mask | WB_PREVIOUS;
        mask = m_list->IsLastPage(target) ? (mask | WB_FINISH) & ~static_cast<unsigned>(WB_NEXT)
                                          : (mask | WB_NEXT) & ~static_cast<unsigned>(WB_FINISH);
        SetEnabledButtons(mask);
        // The page stays alive through the move even if the owner removes it meanwhile.
        const CRefPtr<api::IPage> keep(target);
        const LPARAM data = reinterpret_cast<LPARAM>(m_data);
        const LPARAM page = reinterpret_cast<LPARAM>(target);
        if (target->GetWindow() == nullptr)
        {
            // The page has no window until it is selected, so selection must precede the messages
            // here, and PSC_CREATED is sent on this path alone. A page with a window gets its data
            // and PSC_ACTIVATE first and is selected afterwards.
            m_list->SelectPage(target);
            ::SendMessage(target->GetWindow(), WM_PAGESET, PSC_SETDATA, data);
            ::SendMessage(target->GetWindow(), WM_PAGESET, PSC_CREATED, page);
            ::SendMessage(target->GetWindow(), WM_PAGESET, PSC_ACTIVATE, page);
        }
        else
        {
            ::SendMessage(target->GetWindow(), WM_PAGESET, PSC_SETDATA, data);
            ::SendMessage(target->GetWindow(), WM_PAGESET, PSC_ACTIVATE, page);
            m_list->SelectPage(target);
        }
        // The page may change the mask through the pointer. It is applied last, so the page's wish
        // wins over the mask worked out above.
        int buttons = static_cast<int>(m_enabled);
        ::SendMessage(target->GetWindow(), WM_PAGESET, PSC_BUTTONS, reinterpret_cast<LPARAM>(&buttons));
        SetEnabledButtons(static_cast<unsigned>(buttons));
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_DESTROY && m_list != nullptr)
        {
            LRESULT answer = 0;
            // Apart from WM_DESTROY, the list sees messages first, and a 0 from it ends the
            // handling with its answer. WM_DESTROY is held back so that the clean-up below is sure
            // to run.
            if (m_list->OnParentMessage(message, wParam, lParam, &answer, 0) == 0)
                return answer;
        }
        switch (message)
        {
        case WM_CREATE:
        {
            const LRESULT result = Base::WindowProc(message, wParam, lParam);
            if (result == -1)
                return -1;
            if (m_list != nullptr)
                m_list->SetOwnerWindow(this->GetSafeHwnd());
            // Must be set before CreateButtons, which shows the buttons of this mask.
            m_present = WB_NEXT | WB_PREVIOUS | WB_FINISH | WB_CANCEL;
            CreateButtons();
            return result;
        }
        case WM_INITDIALOG:
            // The base's Populate finds no page set at this point unless Bind has already run;
            // Start binds it afterwards. The 0 tells the dialog handling to leave the focus where
            // the wizard put it.
            Base::WindowProc(message, wParam, lParam);
            Start();
            return 0;
        case WM_SIZE:
        {
            const LRESULT result = Base::WindowProc(message, wParam, lParam);
            PlaceCurrentPage();
            LayoutButtons();
            return result;
        }
        case WM_CLOSE:
            // With Cancel disabled the close request is swallowed, so the wizard cannot be closed
            // during such a page.
            if ((m_enabled & WB_CANCEL) == 0)
                return 0;
            break;
        case WM_DESTROY:
            if (m_list != nullptr)
                m_list->Unsubscribe(this);
            break;
        case WM_COMMAND:
            if (!OnWizardCommand(LOWORD(wParam)))
                return 0;
            break;
        case WM_PAGESET:
            // The message goes on to the base as well, where PSC_SHOWN places the page.
            OnPageSetMessage(wParam, lParam);
            break;
        default:
            break;
        }
        return Base::WindowProc(message, wParam, lParam);
    }

private:
    template <class Fn>
    void ForEachButton(Fn fn)
    {
        const std::pair<CButton*, unsigned> buttons[] = {{&m_next, WB_NEXT},
                                                         {&m_previous, WB_PREVIOUS},
                                                         {&m_apply, WB_APPLY},
                                                         {&m_finish, WB_FINISH},
                                                         {&m_cancel, WB_CANCEL}};
        for (const auto& [button, bit] : buttons)
        {
            if (button->GetSafeHwnd() != nullptr)
                fn(*button, bit);
        }
    }

    void CreateButton(CButton& button, UINT id, const char16_t* key, const char16_t* defaultText)
    {
        // An existing button is kept, so CreateButtons can be called again without harm.
        if (button.GetSafeHwnd() != nullptr)
            return;
        const CString text = TranslateText(CString(key), defaultText);
        (void)button.Create(text.GetString(), WS_CHILD | WS_TABSTOP, CRect(0, 0, 0, 0), this, id);
    }

    // False when the command is not to reach the dialog.
    bool OnWizardCommand(UINT id)
    {
        switch (id)
        {
        case kWizardNextId:
            if (m_list != nullptr)
                GoToPage(m_list->GetNextPage(), true);
            return true;
        case kWizardPreviousId:
            if (!m_history.empty())
                GoToPage(m_history.back(), false);
            return true;
        case IDOK:
            // Finish commits once: after the commit a second Finish does nothing.
            return !m_committed;
        case IDCANCEL:
            // Escape and the close box follow the Cancel button.
            if ((m_enabled & WB_CANCEL) == 0)
                return false;
            CanCancel();
            return true;
        default:
            return true;
        }
    }

    void OnPageSetMessage(WPARAM code, LPARAM lParam)
    {
        switch (code)
        {
        case PSC_CANCEL:
            OnCancel();
            break;
        case PSC_SETBUTTONS:
            // The low word of lParam holds the bits to clear, the high word those to set:
            // 0x00100001 turns Next off and Finish on, so 0x43 becomes 0x52.
            SetEnabledButtons(
                (m_enabled & ~static_cast<unsigned>(LOWORD(static_cast<std::uintptr_t>(lParam)))) |
                HIWORD(static_cast<std::uintptr_t>(lParam)));
            break;
        case PSC_RELAY:
            // The callback's return value is dropped, so it answers by writing through lParam,
            // such as the next page id of PSC_NEXTPAGE or the mask of PSC_BUTTONS. The record
            // lives on the sender's stack and must not be kept.
            if (const auto* record = reinterpret_cast<const PageMessageRecord*>(lParam))
                OnPageCallback(record->hwnd, record->pageId, record->message, record->wParam, record->lParam);
            break;
        case PSC_GETWIZARD:
            // The receiver's variable must be a pointer to this same template instance, as the
            // address is stored without conversion.
            if (lParam != 0)
                *reinterpret_cast<CImplPageSetWizard**>(lParam) = this;
            break;
        default:
            break;
        }
    }

    void PlaceCurrentPage()
    {
        api::IPage* page = m_list != nullptr ? m_list->GetCurrentPage() : nullptr;
        CWnd* window = page != nullptr ? CWnd::FromHandle(page->GetWindow()) : nullptr;
        if (window == nullptr)
            return;
        CRect client;
        this->GetClientRect(&client);
        AdjustPageRect(&client);
        // The bar is taken off here because the rectangle above covers the whole client area; the
        // result matches GetPageRect.
        window->SetWindowPos(nullptr, client.left, client.top, client.Width(),
                             client.Height() - GetWizardButtonBarHeight(), SWP_NOACTIVATE | SWP_NOZORDER);
    }

    void LayoutButtons()
    {
        const lib::utils::CDisplay& display = lib::utils::CDisplay::Instance();
        const int width = display.Scale(75);
        const int height = display.Scale(24);
        constexpr int kMargin = 8;
        CRect client;
        this->GetClientRect(&client);
        // Previous and Next are placed from the left, the others from the right edge inwards. With
        // a client 400 wide and buttons 75 wide, Previous is at 8, Next at 91, Finish at 317 and
        // Cancel at 234.
        int left = client.left + kMargin;
        int right = client.right - kMargin;
        const int barTop = client.bottom - height;
        // A client lower than one button hides them all; the next layout with enough height shows
        // them again.
        if (barTop < 0)
        {
            ShowButtons(0xFF, 0);
            return;
        }
        const int top = barTop + display.Scale(-8);
        const auto place = [&](CButton& button, int x)
        {
            if (button.GetSafeHwnd() != nullptr)
                button.SetWindowPos(nullptr, x, top, width, height, SWP_NOACTIVATE | SWP_NOZORDER);
        };
        for (const auto& [button, bit] : {std::pair{&m_previous, WB_PREVIOUS}, std::pair{&m_next, WB_NEXT}})
        {
            if ((m_present & bit) == 0)
                continue;
            place(*button, left);
            left += width + kMargin;
        }
        for (const auto& [button, bit] : {std::pair{&m_apply, WB_APPLY}, std::pair{&m_finish, WB_FINISH},
                                          std::pair{&m_cancel, WB_CANCEL}})
        {
            if ((m_present & bit) == 0)
                continue;
            place(*button, right - width);
            right -= width + kMargin;
        }
        // Adds all present buttons to the shown mask, so one hidden through ShowButtons comes back
        // with the next WM_SIZE.
        ShowButtons(0, m_present);
    }

    unsigned m_enabled = 0;
    unsigned m_present = 0;
    unsigned m_shown = 0;
    CButton m_next;
    CButton m_previous;
    CButton m_apply;
    CButton m_finish;
    CButton m_cancel;
    // Either null or the same list as m_list. It must stay declared before m_list, whose initial
    // value is read from it in the constructor.
    std::unique_ptr<CWizardPageSetList> m_ownedList;
    CWizardPageSetList* m_list;
    // The pages left forward, oldest first, without references of their own; the last one is where
    // Previous leads.
    std::vector<api::IPage*> m_history;
    void* m_data = nullptr;
    // Set by the first successful commit and not cleared again here; from then on IDOK is kept
    // from the dialog.
    bool m_committed = false;
};

} // namespace lib::pageset

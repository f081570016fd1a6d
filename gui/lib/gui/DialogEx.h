#pragma once

#include "gui/lib/gui/Anchor.h"
#include "gui/lib/gui/GroupCtrl.h"
#include "gui/lib/gui/ModifiedCtrl.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/GdiObject.h"

#include <memory>
#include <vector>

namespace lib::gui
{

// An object that exchanges data with a dialog's controls, owned by the dialog.
class CDialogDataExchange
{
public:
    virtual ~CDialogDataExchange();
    virtual void Exchange(CDataExchange* pDX) = 0;
};

// What every dialog of the library shares: Enter and Escape only where the dialog allows them,
// WM_SET_ITEM_TEXT, owned data-exchange objects, anchors and control groups.
template <class Base>
class _CDialog : public CImpModifiedCtrl<Base>
{
public:
    _CDialog();
    explicit _CDialog(UINT templateId, CWnd* parent = nullptr);

    BOOL Create(UINT templateId, CWnd* parent = nullptr) override;
    BOOL Create(LPCTSTR templateName, CWnd* parent = nullptr) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override;
    void OnCancel() override;

    // Creates the dialog from its template; the further arguments are not used.
    virtual BOOL CreateFromTemplate(UINT templateId, CWnd* parent, DWORD = 0, DWORD = 0, DWORD = 0,
                                    DWORD = 0);
    virtual void OnControlHelpersReady() {}

    // Takes ownership of an exchange object, run by DoDataExchange while the window exists.
    void AddDataExchange(std::unique_ptr<CDialogDataExchange> exchange);
    // Sets a control's text (id 0: the caption), as WM_SET_ITEM_TEXT does.
    void SetItemText(int id, const CString& text);

    [[nodiscard]] CAnchor& GetAnchor() { return m_anchor; }
    [[nodiscard]] CGroupCtrl& GetGroups() { return m_groups; }
    [[nodiscard]] UINT GetTemplateId() const { return m_templateId; }
    [[nodiscard]] bool IsEnterAllowed() const { return m_enterAllowed != 0; }
    [[nodiscard]] bool IsEscapeAllowed() const { return m_escapeAllowed != 0; }
    void AllowEnter(bool allow) { m_enterAllowed = allow ? 1 : 0; }
    void AllowEscape(bool allow) { m_escapeAllowed = allow ? 1 : 0; }
    [[nodiscard]] const CRect& GetFirstClientRect() const { return m_firstClientRect; }
    [[nodiscard]] COLORREF GetDialogBackground() const { return m_backgroundColor; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(CDataExchange* pDX) override;
    void SetDialogBackground(COLORREF color) { m_backgroundColor = color; }

private:
    void InitControlHelpers();
    void ResetControlHelpers();
    [[nodiscard]] bool IsSuppressedKey(WPARAM key) const;
    LRESULT OnControlColour(UINT message, WPARAM wParam, LPARAM lParam);

    int m_dataExchangeOn = 1;
    std::vector<std::unique_ptr<CDialogDataExchange>> m_dataExchanges;
    CGroupCtrl m_groups;
    CAnchor m_anchor;
    CRect m_firstClientRect;
    int m_escapeAllowed = 0;
    int m_enterAllowed = 0;
    int m_setUpDone = 0;
    UINT m_templateId = 0;
    int m_whiteControls = 0;
    int m_guard = 0;
    CBrush m_controlBrush;
    COLORREF m_backgroundColor = static_cast<COLORREF>(-1);
};

extern template class _CDialog<::CDialogEx>;

// The dialog class the others name; creatable at run time as "CDialogEx" (template id 0).
class CDialogEx : public _CDialog<::CDialogEx>
{
    DECLARE_DYNCREATE(CDialogEx)
public:
    using _CDialog<::CDialogEx>::_CDialog;
};

} // namespace lib::gui

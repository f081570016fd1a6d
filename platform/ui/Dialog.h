#pragma once

#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Wnd.h"

class CDataExchange;
class QEventLoop;

// A dialog from a template of res/dialogs, modal (DoModal) or modeless (Create). Enter presses the
// default button (or the focused push button) and Escape sends IDCANCEL; IDOK runs OnOK (data exchange,
// then EndDialog(IDOK)) and IDCANCEL OnCancel (EndDialog(IDCANCEL)).
class CDialog : public CWnd
{
    DECLARE_DYNAMIC(CDialog)
    DECLARE_MESSAGE_MAP()

public:
    CDialog();
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    explicit CDialog(LPCTSTR templateName, CWnd* parent = nullptr);

    // The dialog's result (the EndDialog value), or -1 when it could not be made.
    virtual INT_PTR DoModal();
    // A modeless dialog (or a page, for a template with WS_CHILD) inside or owned by parent.
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    virtual BOOL Create(LPCTSTR templateName, CWnd* parent = nullptr);
    BOOL CreateIndirect(const platform::ui::CDialogTemplate& dialogTemplate, CWnd* parent = nullptr);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int result);
    // Runs DoDataExchange to the controls (FALSE) or from them with validation (TRUE); FALSE when a
    // value failed (the user was told).
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Enter and Escape as the dialog manager handles them; TRUE when the key was the dialog's.
    BOOL IsDialogMessage(LPMSG pMsg);
    DWORD GetDefID() const;
    void SetDefID(UINT id);
    void GotoDlgCtrl(CWnd* control);
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    // Dialog units to pixels in this dialog's font.
    void MapDialogRect(LPRECT rect) const;

    UINT m_nIDHelp = 0;
    LPCTSTR m_lpszTemplateName = nullptr;
    CWnd* m_pParentWnd = nullptr;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);

    UINT m_nIDTemplate = 0;
    int m_nModalResult = -1;

private:
    const platform::ui::CDialogTemplate* FindTemplate() const;
    BOOL CreateFromTemplate(const platform::ui::CDialogTemplate& dialogTemplate, CWnd* parent, bool modal);
    void FocusFirstControl();

    CSize m_baseUnits{6, 13};
    UINT m_defId = IDOK;
    bool m_modal = false;
    bool m_endModal = false;
    bool m_focusInitially = false;
    QEventLoop* m_loop = nullptr;
};

// A dialog with a background colour of its own.
class CDialogEx : public CDialog
{
    DECLARE_DYNAMIC(CDialogEx)
public:
    using CDialog::CDialog;
    void SetBackgroundColor(COLORREF color, BOOL repaint = TRUE);
    COLORREF GetBackgroundColor() const { return m_backgroundColor; }
    BOOL OnInitDialog() override;

private:
    void ApplyBackground();
    COLORREF m_backgroundColor = static_cast<COLORREF>(-1);
};

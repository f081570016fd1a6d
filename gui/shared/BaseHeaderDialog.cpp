/*
 * Gives a dialog its white background and loads, shows and frees its header bitmap; the bitmap id
 * must be set before OnInitDialog runs.
 */
#include "gui/shared/BaseHeaderDialog.h"

#include "platform/ui/Resources.h"

namespace shared
{

CBaseHeaderDialog::CBaseHeaderDialog(UINT templateId, CWnd* parent)
    : CBaseDialog(templateId, parent)
{
    SetDialogBackground(0xFFFFFF);
    SetBackgroundColor(0xFFFFFF, TRUE);
    AllowEnter(true);
    AllowEscape(true);
}

CBaseHeaderDialog::~CBaseHeaderDialog()
{
    if (m_banner.m_hWnd != nullptr)
    {
        // The banner borrows the bitmap, so its window goes before the bitmap is deleted.
        m_banner.DestroyWindow();
    }
    if (m_headerBitmap != nullptr)
    {
        DeleteObject(m_headerBitmap);
    }
}

BOOL CBaseHeaderDialog::OnInitDialog()
{
    if (m_headerBitmapId != -1 && m_headerBitmap == nullptr)
    {
        m_headerBitmap = LoadBitmapResource(static_cast<UINT>(m_headerBitmapId));
    }
    if (m_headerBitmap != nullptr)
    {
        // The banner borrows the bitmap; the dialog deletes it.
        m_banner.m_bitmap = m_headerBitmap;
        m_banner.m_ownsBitmap = false;
        m_banner.RotateBitmap();
        if (m_banner.Attach(this))
        {
            OnHeaderAttached();
        }
    }
    // The base runs last, so OnHeaderAttached cannot rely on anything the base sets up here.
    CBaseDialog::OnInitDialog();
    return TRUE;
}

} // namespace shared

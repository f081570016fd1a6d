#pragma once

#include "gui/lib/gui/BannerWnd.h"
#include "gui/shared/BaseDialog.h"

namespace shared
{

// A translating dialog with a banner header carrying a bitmap, a white background, and Enter and
// Escape allowed.
class CBaseHeaderDialog : public CBaseDialog
{
public:
    explicit CBaseHeaderDialog(UINT templateId, CWnd* parent = nullptr);
    ~CBaseHeaderDialog() override;

    BOOL OnInitDialog() override;
    // Called once the banner is attached.
    virtual void OnHeaderAttached() {}

    void SetHeaderBitmapId(int id) { m_headerBitmapId = id; }
    [[nodiscard]] int GetHeaderBitmapId() const { return m_headerBitmapId; }
    [[nodiscard]] HBITMAP GetHeaderBitmap() const { return m_headerBitmap; }
    [[nodiscard]] lib::gui::CBannerWnd& GetBanner() { return m_banner; }

protected:
    lib::gui::CBannerWnd m_banner;
    int m_headerBitmapId = -1;
    HBITMAP m_headerBitmap = nullptr;
};

} // namespace shared

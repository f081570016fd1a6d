#pragma once

#include "platform/ui/ImageList.h"
#include "platform/ui/ListCtrl.h"
#include "platform/ui/MessageMap.h"

#include <vector>

namespace lib::gui
{

// The framework's view-mode commands.
constexpr UINT ID_VIEW_SMALLICON = 59408;
constexpr UINT ID_VIEW_LARGEICON = 59409;
constexpr UINT ID_VIEW_LIST = 59410;
constexpr UINT ID_VIEW_DETAILS = 59411;

// The sort parameter handed to the comparison function of a column sort.
struct SListSortParam
{
    int ascending = 1;
    int column = 0;
    int reserved = 0;
};

// The library's list: the window colours of the framework, the view-mode commands, sorting on a column click
// through a replaceable comparison, item groups, notification hooks and a file-drop hook. Labels cannot be
// edited.
class CListCtrlEx : public CListCtrl
{
    DECLARE_DYNAMIC(CListCtrlEx)
    DECLARE_MESSAGE_MAP()

public:
    CListCtrlEx();
    ~CListCtrlEx() override;

    // The comparison function of a column sort; by default one that rates every pair equal.
    [[nodiscard]] virtual PFNLVCOMPARE GetCompareFunction();
    // The item's data (0 for -1); with wrapped data, the object of the item's wrapper.
    [[nodiscard]] virtual DWORD_PTR GetItemData(int index) const;
    [[nodiscard]] virtual bool IsReportView() const;
    [[nodiscard]] virtual bool IsIconView() const;
    [[nodiscard]] virtual bool IsListView() const;
    [[nodiscard]] virtual bool IsSmallIconView() const;
    [[nodiscard]] virtual bool IsWrappedData() const { return m_wrappedData; }
    virtual bool SortByColumn(NMLISTVIEW* info);
    virtual LRESULT OnGetDispInfo(NMHDR* /*info*/) { return 0; }
    virtual bool OnInitList() { return true; }
    virtual void OnDeleteItem(NMLISTVIEW* info);
    virtual LRESULT OnDblClick(NMHDR* /*info*/) { return 0; }
    virtual LRESULT OnReturn(int /*selectedIndex*/) { return 0; }
    virtual void Setup();
    virtual void OnDropFile(const CString& /*path*/) {}

    // The per-cell colour and font queries: the list's own colours, no font of its own.
    [[nodiscard]] COLORREF OnGetCellTextColor(int /*row*/, int /*column*/) const { return m_textColor; }
    [[nodiscard]] COLORREF OnGetCellBkColor(int /*row*/, int /*column*/) const { return m_backColor; }
    [[nodiscard]] HFONT OnGetCellFont(int /*row*/, int /*column*/) const { return nullptr; }

    // Appends an item with the data in the group; its index, or -1.
    int InsertItemWithData(const CString& text, DWORD_PTR data, int groupId);
    // Turns group view on and puts the group first, so groups show in the reverse order of adding.
    int AddGroup(int groupId, const CString& header);
    // With one item selected, that one is deselected first; with several, they stay.
    void SelectSingleItem(int index);
    [[nodiscard]] int GetSelectedIndex() const;

    void SetKeyTarget(CWnd* target) { m_keyTarget = target; }
    void SetWrappedData(bool wrapped) { m_wrappedData = wrapped; }
    void SetCompareFunction(PFNLVCOMPARE compare) { m_compare = compare; }
    [[nodiscard]] bool IsSetupDone() const { return m_setupDone; }
    [[nodiscard]] bool IsAscending() const { return m_ascending; }
    [[nodiscard]] int GetLastSortedColumn() const { return m_lastColumn; }
    [[nodiscard]] const std::vector<CString>& GetGroupHeaderTexts() const { return m_groupHeaders; }

    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    void PreSubclassWindow() override;
    int OnCreate(LPCREATESTRUCT cs);
    void OnDropFiles(HDROP drop);
    void OnViewMode(UINT id);
    void OnUpdateViewMode(CCmdUI* cmdUI);
    BOOL OnReflectGetDispInfo(NMHDR* header, LRESULT* result);
    void OnReflectEndLabelEdit(NMHDR* header, LRESULT* result);
    void OnReflectColumnClick(NMHDR* header, LRESULT* result);
    BOOL OnReflectDeleteItem(NMHDR* header, LRESULT* result);
    BOOL OnReflectReturn(NMHDR* header, LRESULT* result);
    BOOL OnReflectDblClick(NMHDR* header, LRESULT* result);

private:
    // Hands the hook the data proper and frees the wrapper of a deleted item.
    void DeleteItemStep(NMLISTVIEW* info);

    bool m_setupDone = false;
    CWnd* m_keyTarget = nullptr;
    PFNLVCOMPARE m_compare = nullptr;
    bool m_ascending = true;
    int m_lastColumn = -1;
    bool m_wrappedData = false;
    CImageList m_imageList;
    std::vector<CString> m_groupHeaders;
    COLORREF m_textColor = 0;
    COLORREF m_backColor = 0xFFFFFF;
};

} // namespace lib::gui

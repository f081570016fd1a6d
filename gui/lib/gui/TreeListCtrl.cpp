/*
 * Builds a tree with columns from child windows: an inner tree for the items, a header for the
 * widths and a scroll bar that scrolls sideways by moving tree and header. The row delegate lets
 * the style draw the images and calls back into the container for the label and further columns.
 * Tree notifications reach the container, which passes a chosen set to its own parent under its
 * own id. Header changes are copied into m_columns, which painting and layout read. An item holds
 * one reference to its object, from setting it until the item is deleted.
 */
#include "gui/lib/gui/TreeListCtrl.h"

#include "platform/ui/GlobalData.h"
#include "platform/ui/SysColor.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <cmath>

namespace lib::gui
{
namespace
{

constexpr UINT kCellTextFormat = 0x8824; // DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS
constexpr DWORD kInnerTreeStyle = 0x50018020;
constexpr DWORD kChildStyle = 0x50010005;
constexpr DWORD kRelayWindowMs = 20;
constexpr int kDragDistance = 5;
constexpr COLORREF kFrameColour = RGB(208, 208, 208);

// Signed, because a point left of or above the window has negative coordinates: a word of 0xFFF6
// is -10.
CPoint PointOf(LPARAM lParam)
{
    return {static_cast<short>(LOWORD(static_cast<DWORD>(lParam))),
            static_cast<short>(HIWORD(static_cast<DWORD>(lParam)))};
}

QTreeWidget* TreeWidget(const CWnd& tree)
{
    return qobject_cast<QTreeWidget*>(tree.m_hWnd);
}

// Chooses what the container's parent gets to hear. Selection changes, deletions and requests to
// expand are not in the set, as CTreeCtrl::OnChildNotify turns those into hook calls.
bool IsRelayed(UINT code)
{
    switch (code)
    {
    case TVN_ITEMEXPANDEDW:
    case TVN_BEGINDRAGW:
    case TVN_BEGINRDRAGW:
    case TVN_BEGINLABELEDITW:
    case TVN_ENDLABELEDITW:
    case TVN_ITEMCHANGEDW:
    case NM_DBLCLK:
        return true;
    default:
        return false;
    }
}

// Paints the rows of the inner tree: the tree draws its buttons and images, the container the label
// and the further columns. Editing stays with the tree's own delegate, whose signals are passed on.
class CRowDelegate : public QStyledItemDelegate
{
public:
    // The tree is the parent and so deletes this delegate. The former delegate is only watched:
    // m_inner turns null when it dies, which is why its users test it first.
    CRowDelegate(QAbstractItemDelegate* inner, CTreeListCtrl& owner, QTreeWidget* tree)
        : QStyledItemDelegate(tree)
        , m_inner(inner)
        , m_owner(owner)
        , m_tree(tree)
    {
        Pass(&QAbstractItemDelegate::commitData);
        Pass(&QAbstractItemDelegate::closeEditor);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Without columns there is nothing for the container to lay out, so the former delegate
        // paints the whole row, selection included.
        if (m_owner.GetColumnCount() == 0 || m_inner == nullptr)
        {
            if (m_inner != nullptr)
            {
                m_inner->paint(painter, option, index);
            }
            return;
        }
        QStyleOptionViewItem withText(option);
        initStyleOption(&withText, index);
        QStyle* style = m_tree->style();
        // Measured while the option still carries its text and icon, so the label lands where the
        // style would have put it.
        const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &withText, m_tree);
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        const bool focused = (option.state & QStyle::State_HasFocus) != 0;

        CDC dc(painter);
        const COLORREF background =
            m_tree->isEnabled() ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_BTNFACE);
        const QRect& cell = option.rect;
        dc.FillSolidRect(cell.x(), cell.y(), cell.width(), cell.height(), background);
        QStyleOptionViewItem imageOnly(withText);
        // With the text and the selected, focused and hovered states removed, the style draws just
        // the image. The label and the selection band come from PaintRow, which would otherwise
        // paint over a second highlight.
        imageOnly.text.clear();
        imageOnly.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
        style->drawControl(QStyle::CE_ItemViewItem, &imageOnly, painter, m_tree);

        auto* item = m_tree->itemFromIndex(index);
        const CRect row(cell.x(), cell.y(), cell.x() + cell.width(), cell.y() + cell.height());
        const CRect label(text.x(), text.y(), text.x() + text.width(), text.y() + text.height());
        m_owner.PaintRow(dc, reinterpret_cast<HTREEITEM>(item), row, label, selected, focused);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Row heights come from the former delegate, so the custom painting does not change them.
        return m_inner != nullptr ? m_inner->sizeHint(option, index)
                                  : QStyledItemDelegate::sizeHint(option, index);
    }
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        return m_inner != nullptr ? m_inner->createEditor(parent, option, index) : nullptr;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (m_inner != nullptr)
        {
            m_inner->setEditorData(editor, index);
        }
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (m_inner != nullptr)
        {
            m_inner->setModelData(editor, model, index);
        }
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override
    {
        if (m_inner != nullptr)
        {
            m_inner->updateEditorGeometry(editor, option, index);
        }
    }

private:
    // Passes a signal both ways between the tree's delegate and this one, once.
    template <class Signal>
    void Pass(Signal signal)
    {
        if (m_inner == nullptr)
        {
            return;
        }
        // Builds a slot that emits the same signal on the other delegate. The two connections form
        // a loop, and m_passing cuts it: the echo of a signal arrives while the flag is set and is
        // dropped.
        const auto forward = [this, signal](QAbstractItemDelegate* to)
        {
            return [this, signal, to](auto... args)
            {
                if (m_passing)
                {
                    return;
                }
                m_passing = true;
                (to->*signal)(args...);
                m_passing = false;
            };
        };
        // The receiving delegate is the context of each connection, so the destruction of either
        // delegate ends both.
        connect(m_inner.data(), signal, this, forward(this));
        connect(this, signal, m_inner.data(), forward(m_inner.data()));
    }

    QPointer<QAbstractItemDelegate> m_inner;
    CTreeListCtrl& m_owner;
    QTreeWidget* m_tree;
    bool m_passing = false;
};

} // namespace

// The inner tree.

CTreeListTreeCtrl::~CTreeListTreeCtrl()
{
    // Destroyed here, while the override of OnDeleteItemData below is still in force; in the base
    // destructor the objects of the items would not be released.
    if (m_hWnd != nullptr)
    {
        DestroyWindow();
    }
}

bool CTreeListTreeCtrl::OnDeleteItemData(int value, api::IRefCounted* object)
{
    m_owner.OnDeleteItemData(value, object);
    return true;
}

bool CTreeListTreeCtrl::OnItemExpanding(HTREEITEM item)
{
    m_owner.OnItemExpanding(item);
    return true;
}

bool CTreeListTreeCtrl::OnSelChanged(HTREEITEM item)
{
    m_owner.OnSelChanged(item);
    return true;
}

void CTreeListTreeCtrl::OnDropFile(const CString& path)
{
    if (CWnd* parent = GetParent())
    {
        // A drop from the tree is marked by wParam 0 with the path in lParam, which is how the
        // container tells it from a real drop handle. The call is synchronous, so the path need
        // only live until it returns.
        parent->SendMessage(WM_DROPFILES, 0, reinterpret_cast<LPARAM>(path.GetString()));
    }
}

bool CTreeListTreeCtrl::IsOnItem(CPoint point) const
{
    UINT flags = 0;
    HTREEITEM item = HitTest(point, &flags);
    if (item == nullptr)
    {
        return false;
    }
    // The icon, button and state image count in every style; only the test of the label area
    // depends on full-row selection.
    if ((flags & (TVHT_ONITEMICON | TVHT_ONITEMBUTTON | TVHT_ONITEMSTATEICON)) != 0)
    {
        return true;
    }
    if ((GetStyle() & TVS_FULLROWSELECT) != 0)
    {
        CRect text;
        GetItemRect(item, &text, TRUE);
        CRect client;
        GetClientRect(&client);
        // With full-row selection the hit area runs from the start of the label to the right edge
        // of the client area; the indentation left of the label stays outside.
        text.right = client.right;
        return text.PtInRect(point) != FALSE;
    }
    return (flags & TVHT_ONITEMLABEL) != 0;
}

void CTreeListTreeCtrl::OnDroppedFiles(HDROP drop)
{
    if (drop == nullptr)
    {
        return;
    }
    // Whole paths: a path may be longer than 260 characters.
    const UINT count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i)
    {
        const UINT length = DragQueryFile(drop, i, nullptr, 0);
        // The reported length leaves out the terminating null, so the buffer has one character
        // more: a path of 300 characters needs 301.
        std::u16string path(length + 1, u'\0');
        DragQueryFile(drop, i, path.data(), length + 1);
        path.resize(length);
        OnDropFile(CString(path.c_str()));
    }
    // Frees the memory of the drop, so the handle must not be used after this point.
    DragFinish(drop);
}

BOOL CTreeListTreeCtrl::PreTranslateMessage(MSG* pMsg)
{
    // Key presses are treated specially only while a label editor is open; without one the message
    // takes the usual path.
    CEdit* edit = pMsg != nullptr && pMsg->message == WM_KEYDOWN ? GetEditControl() : nullptr;
    if (edit == nullptr || edit->m_hWnd == nullptr)
    {
        return CImpHover<CTreeCtrl>::PreTranslateMessage(pMsg);
    }
    const UINT key = static_cast<UINT>(pMsg->wParam);
    // The high bit of the key state means pressed, which makes the signed result negative.
    const bool control = GetKeyState(static_cast<int>(VK_CONTROL)) < 0;
    if (key == VK_ESCAPE || key == VK_RETURN)
    {
        // Escape ends the edit as cancelled, Return as accepted. The key stops here, so a
        // surrounding dialog does not also act on it.
        EndEditLabelNow(key == VK_ESCAPE ? TRUE : FALSE);
        return TRUE;
    }
    if (key != VK_DELETE && !control)
    {
        return CImpHover<CTreeCtrl>::PreTranslateMessage(pMsg);
    }
    // Straight to the editor, past every window above it.
    const Qt::Key qtKey = key == VK_DELETE ? Qt::Key_Delete : static_cast<Qt::Key>(key);
    // Letters have the same code in both key sets, so Ctrl+C arrives as 0x43 and is sent as Key_C.
    QKeyEvent press(QEvent::KeyPress, qtKey, control ? Qt::ControlModifier : Qt::NoModifier);
    // QWidget declares event() protected while QObject has it public, hence the cast; the call is
    // virtual and still reaches the editor's own version.
    static_cast<QObject*>(edit->m_hWnd)->event(&press);
    return TRUE;
}

void CTreeListTreeCtrl::CopyToParent(UINT message, WPARAM wParam, LPARAM lParam) const
{
    if (CWnd* parent = GetParent())
    {
        parent->SendMessage(message, wParam, lParam);
    }
}

LRESULT CTreeListTreeCtrl::OnLeftButtonDown(WPARAM, LPARAM lParam)
{
    const CPoint point = PointOf(lParam);
    UINT flags = 0;
    HTREEITEM item = HitTest(point, &flags);
    if (item == nullptr)
    {
        return Default();
    }
    const HTREEITEM caret = GetSelectedItem();
    CRect label;
    GetItemRect(item, &label, TRUE);
    // A press arms a possible drag unless it falls on the label of the item that is already
    // selected. The drag itself starts in OnMouseMoveDrag once the mouse has moved far enough.
    if (item != caret || label.PtInRect(point) == FALSE)
    {
        m_dragItem = item;
        m_dragPoint = point;
    }
    if (item != caret)
    {
        // The selection moves on the press itself, and the default handling of the press is
        // skipped for this item.
        SelectItem(item);
        SetFocus();
        return 0;
    }
    return Default();
}

LRESULT CTreeListTreeCtrl::OnMouseMoveDrag(WPARAM, LPARAM lParam)
{
    const CPoint point = PointOf(lParam);
    const double dx = point.x - m_dragPoint.x;
    const double dy = point.y - m_dragPoint.y;
    // The distance is cut to a whole number before the comparison, so a drag needs 6 pixels or
    // more: a move by (3, 4) is 5 and waits, a move by (4, 5) is 6.4, cut to 6, and starts.
    if (static_cast<int>(std::sqrt(dx * dx + dy * dy)) <= kDragDistance)
    {
        return 0;
    }
    CWnd* parent = GetParent();
    NMTREEVIEWW info;
    info.hdr.hwndFrom = m_hWnd;
    info.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    info.hdr.code = TVN_BEGINDRAGW;
    info.action = TVC_BYMOUSE;
    info.itemNew.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_IMAGE;
    info.itemNew.hItem = m_dragItem;
    // This is the raw data word: in identifier mode the receiver gets the address of the
    // CDataIdentifier, not the object.
    info.itemNew.lParam = static_cast<LPARAM>(::CTreeCtrl::GetItemData(m_dragItem));
    int selectedImage = 0;
    GetItemImage(m_dragItem, info.itemNew.iImage, selectedImage);
    // The place of the press is reported, not the place where the threshold was crossed.
    info.ptDrag = m_dragPoint;
    // Disarmed before the parent is told, because its handler may take further mouse moves, and
    // those must not start the same drag again.
    m_dragItem = nullptr;
    if (parent != nullptr)
    {
        parent->SendMessage(WM_NOTIFY, info.hdr.idFrom, reinterpret_cast<LPARAM>(&info));
    }
    return 0;
}

LRESULT CTreeListTreeCtrl::OnRightButtonDown(LPARAM lParam)
{
    HTREEITEM caret = GetSelectedItem();
    if (caret == nullptr)
    {
        return 0;
    }
    HTREEITEM hit = HitTest(PointOf(lParam));
    // A press on empty space gives a null hit, which is passed on and clears the selection.
    if (hit != caret)
    {
        SelectItem(hit);
        SetFocus();
    }
    return 0;
}

LRESULT CTreeListTreeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_LBUTTONDOWN:
    {
        CopyToParent(message, wParam, lParam);
        return OnLeftButtonDown(wParam, lParam);
    }
    case WM_LBUTTONUP:
        m_dragItem = nullptr;
        CopyToParent(message, wParam, lParam);
        break;
    case WM_MOUSEMOVE:
        if (m_dragItem != nullptr)
        {
            // The base class still sees the move, so the hover handling goes on during a drag; its
            // result is dropped.
            CImpHover<CTreeCtrl>::WindowProc(message, wParam, lParam);
            return OnMouseMoveDrag(wParam, lParam);
        }
        break;
    case WM_LBUTTONDBLCLK:
    {
        CopyToParent(message, wParam, lParam);
        NMHDR header;
        header.hwndFrom = m_hWnd;
        // Carries the id the tree was created with. Should the base class report the same double
        // click as well, Relay finds code, id and source equal and drops the second one.
        header.idFrom = CTreeListCtrl::kTreeId;
        header.code = NM_DBLCLK;
        CopyToParent(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
        break;
    }
    case WM_RBUTTONDOWN:
        return OnRightButtonDown(lParam);
    case WM_CONTEXTMENU:
    {
        const CPoint point = PointOf(lParam);
        m_owner.OnItemContextMenu(this, point.x, point.y);
        return 0;
    }
    case WM_KEYDOWN:
    {
        if (wParam == VK_F2)
        {
            // Edited here once: the tree's own F2 handling does not run as well.
            CopyToParent(message, wParam, lParam);
            if (HTREEITEM caret = GetSelectedItem())
            {
                SetFocus();
                EditLabel(caret);
            }
            return 0;
        }
        // The tree handles the key before the parent hears of it, so on an arrow key the parent
        // finds the new selection. The tree's result is the one returned.
        const LRESULT result = CImpHover<CTreeCtrl>::WindowProc(message, wParam, lParam);
        CopyToParent(message, wParam, lParam);
        return result;
    }
    case WM_HSCROLL:
        // Swallowed because the container does the sideways scrolling by moving the whole tree; a
        // scroll inside the tree would come on top of it.
        return 0;
    case WM_DROPFILES:
        OnDroppedFiles(reinterpret_cast<HDROP>(wParam));
        return 0;
    default:
        break;
    }
    return CImpHover<CTreeCtrl>::WindowProc(message, wParam, lParam);
}

// The corner filler.

LRESULT CTreeListCtrlDummy::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Reported as done, since the paint below fills the whole client area and erasing first would
    // only flicker.
    if (message == WM_ERASEBKGND)
    {
        return TRUE;
    }
    if (message == WM_PAINT && m_hWnd != nullptr)
    {
        QPainter painter(m_hWnd);
        CDC dc(&painter);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, afxGlobalData.clrBtnFace);
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// The horizontal scroll bar.

BOOL CTreeListScrollBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    if (!CWnd::Create(nullptr, nullptr, style, rect, parent, id))
    {
        return FALSE;
    }
    // A child of this window, so Qt deletes the bar together with it.
    m_bar = new QScrollBar(Qt::Horizontal, m_hWnd);
    m_bar->setGeometry(0, 0, m_hWnd->width(), m_hWnd->height());
    m_bar->show();
    QObject::connect(m_bar, &QScrollBar::sliderMoved, m_hWnd,
                     [this](int value)
                     {
                         if (CWnd* owner = GetParent())
                         {
                             // The position travels in the high word, which the container reads
                             // back as a signed 16-bit number, so values up to 32767 arrive
                             // unchanged.
                             owner->SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, value),
                                                reinterpret_cast<LPARAM>(m_hWnd));
                         }
                     });
    QObject::connect(m_bar, &QScrollBar::actionTriggered, m_hWnd,
                     [this](int action)
                     {
                         UINT code = 0xFFFF;
                         switch (action)
                         {
                         case QAbstractSlider::SliderSingleStepAdd:
                             code = SB_LINERIGHT;
                             break;
                         case QAbstractSlider::SliderSingleStepSub:
                             code = SB_LINELEFT;
                             break;
                         case QAbstractSlider::SliderPageStepAdd:
                             code = SB_PAGERIGHT;
                             break;
                         case QAbstractSlider::SliderPageStepSub:
                             code = SB_PAGELEFT;
                             break;
                         default:
                             // Other actions send nothing. A drag of the slider is among them, as
                             // sliderMoved above already reports it.
                             return;
                         }
                         if (CWnd* owner = GetParent())
                         {
                             owner->SendMessage(WM_HSCROLL, MAKEWPARAM(code, 0),
                                                reinterpret_cast<LPARAM>(m_hWnd));
                         }
                     });
    return TRUE;
}

void CTreeListScrollBar::SetRange(int maximum, int page)
{
    if (m_bar == nullptr)
    {
        return;
    }
    // The last position is the one that brings the end of the content to the right edge: content
    // of 800 in a page of 300 gives 0 to 500. Content that fits gives the range 0 to 0.
    m_bar->setRange(0, std::max(0, maximum - page));
    m_bar->setPageStep(std::max(1, page));
}

void CTreeListScrollBar::SetPos(int position)
{
    if (m_bar != nullptr)
    {
        // Blocked so that a position set by code is not announced by the bar. The bar also limits
        // the value to its current range, so SetRange has to come first when the size has changed.
        const QSignalBlocker block(m_bar);
        m_bar->setValue(position);
    }
}

int CTreeListScrollBar::GetPos() const
{
    return m_bar != nullptr ? m_bar->value() : 0;
}

LRESULT CTreeListScrollBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZE && m_bar != nullptr)
    {
        m_bar->setGeometry(0, 0, LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam)));
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// The container.

CTreeListCtrl::CTreeListCtrl()
    : m_tree(*this)
{
}

CTreeListCtrl::~CTreeListCtrl()
{
    // The children go while every member can still hear of the items.
    if (m_hWnd != nullptr)
    {
        // Deleting the items calls back through m_tree into OnDeleteItemData, which releases their
        // objects. Once the members are being destroyed, that path is no longer usable.
        DestroyWindow();
    }
}

bool CTreeListCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // The low 16 bits belong to the inner tree, the high ones to the container: 0x50010005 splits
    // into 0x0005 and 0x50010000. This must precede the creation, because CreateChildren runs from
    // WM_CREATE and PreSubclassWindow tests m_treeStyle.
    m_treeStyle = static_cast<int>(style & 0xFFFF);
    return CWnd::Create(nullptr, nullptr, (style & 0xFFFF0000) | WS_CHILD, rect, parent, id) != FALSE;
}

bool CTreeListCtrl::CreateChild(CWnd* parent, UINT id)
{
    return Create(kChildStyle, CRect(0, 0, 0, 0), parent, id);
}

bool CTreeListCtrl::CreateFromPlaceholder(CWnd* parent, UINT id)
{
    CWnd* placeholder = parent != nullptr ? parent->GetDlgItem(static_cast<int>(id)) : nullptr;
    if (placeholder == nullptr)
    {
        return false;
    }
    // The new control takes over the placeholder's id, so the placeholder gives it up first; two
    // siblings with one id would make GetDlgItem ambiguous.
    placeholder->SetDlgCtrlID(-1);
    CRect rect;
    placeholder->GetWindowRect(&rect);
    parent->ScreenToClient(&rect);
    return Create(placeholder->GetStyle() | WS_VISIBLE, rect, parent, id);
}

void CTreeListCtrl::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    // A value of -1 means that Create was not used and an existing window is being attached. No
    // WM_CREATE is handled in that case, so the style is taken from the window and the children
    // are made here. After Create the branch is skipped, which keeps the children from being made
    // twice.
    if (m_treeStyle == -1)
    {
        m_treeStyle = static_cast<int>(GetStyle() & 0xFFFF);
        CreateChildren();
    }
}

// Makes the children in dependency order: the row painter needs the tree's widget, and the layout
// at the end needs the tree, the header and the scroll bar to exist. A failure stops at once and
// leaves the children made so far.
bool CTreeListCtrl::CreateChildren()
{
    ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    // A style still at -1 has every bit set and would switch on every tree style, so it counts as
    // 0.
    const DWORD treeStyle = static_cast<DWORD>(std::max(0, m_treeStyle)) | kInnerTreeStyle;
    if (!m_tree.Create(treeStyle, CRect(0, 0, 0, 0), this, kTreeId))
    {
        return false;
    }
    m_tree.ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    if (auto* frame = qobject_cast<QFrame*>(m_tree.m_hWnd))
    {
        frame->setFrameShape(QFrame::NoFrame);
    }
    InstallRowPainter();
    if (!m_header.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 0, 0), this, kHeaderId) ||
        !m_cornerHeader.Create(WS_CHILD, CRect(0, 0, 0, 0), this, kCornerHeaderId) ||
        !m_scrollBar.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(0, 0, 0, 0), this, kScrollBarId))
    {
        return false;
    }
    if (!m_filler.Create(nullptr, nullptr, WS_CHILD, CRect(0, 0, 0, 0), this, 0))
    {
        return false;
    }
    CRect client;
    GetClientRect(&client);
    RecalcLayout(client.Width(), client.Height());
    ModifyStyle(WS_DLGFRAME, 0);
    m_header.Invalidate();
    m_cornerHeader.Invalidate();
    if (!IsWindowEnabled())
    {
        // The WM_ENABLE of a container disabled earlier came before the children existed, so the
        // state is applied to them now.
        EnableChildren(FALSE);
    }
    return true;
}

void CTreeListCtrl::InstallRowPainter()
{
    QTreeWidget* tree = TreeWidget(m_tree);
    if (tree == nullptr)
    {
        return;
    }
    // The argument is evaluated before the replacement, so the new delegate wraps the one the tree
    // had and can hand editing and sizes to it.
    tree->setItemDelegate(new CRowDelegate(tree->itemDelegate(), *this, tree));
}

// Items and data.

HTREEITEM CTreeListCtrl::GetSelectedItem() const
{
    return m_tree.m_hWnd != nullptr ? m_tree.GetSelectedItem() : nullptr;
}

void CTreeListCtrl::SelectItem(HTREEITEM item)
{
    m_tree.SelectItem(item);
    m_tree.EnsureVisible(item);
}

BOOL CTreeListCtrl::DeleteItem(HTREEITEM item)
{
    return m_tree.DeleteItem(item);
}

void CTreeListCtrl::DeleteAllItems()
{
    m_tree.DeleteAllItems();
}

void CTreeListCtrl::ExpandItem(HTREEITEM item)
{
    m_tree.Expand(item, TVE_EXPAND);
}

CEdit* CTreeListCtrl::EditLabel(HTREEITEM item)
{
    return m_tree.EditLabel(item);
}

CString CTreeListCtrl::GetItemText(HTREEITEM item) const
{
    return m_tree.GetItemText(item);
}

BOOL CTreeListCtrl::SetItemText(HTREEITEM item, const CString& text)
{
    return m_tree.SetItemText(item, text.GetString());
}

CString CTreeListCtrl::GetCellText(HTREEITEM item, int column) const
{
    // Only column 0 has a stored text, the label. SetCellText likewise refuses the other columns.
    return column == 0 ? GetItemText(item) : CString();
}

bool CTreeListCtrl::SetCellText(HTREEITEM item, int column, const CString& text)
{
    return column == 0 && SetItemText(item, text) != FALSE;
}

api::IRefCounted* CTreeListCtrl::GetItemData(HTREEITEM item) const
{
    return item != nullptr ? m_tree.GetItemData(item) : nullptr;
}

api::IRefCounted* CTreeListCtrl::GetItemDataDirect(HTREEITEM item) const
{
    // Unlike GetItemData this gives null for raw data, because outside identifier mode no item has
    // an identifier.
    return GetIdentifierObject(m_tree.GetIdentifier(item));
}

api::IRefCounted* CTreeListCtrl::GetIdentifierObject(const CDataIdentifier* identifier) const
{
    return identifier != nullptr ? identifier->m_object : nullptr;
}

int CTreeListCtrl::GetItemValue(HTREEITEM item) const
{
    const CDataIdentifier* identifier = m_tree.GetIdentifier(item);
    // A result of -1 is ambiguous: the item may have no identifier, or one that SetItemData
    // created without a value.
    return identifier != nullptr ? identifier->m_value : -1;
}

// Keeps the rule of one counted reference per item. Null is refused, so an item's object can be
// replaced but not cleared through this call. Setting the object already there succeeds without
// touching any count.
bool CTreeListCtrl::SetItemData(HTREEITEM item, api::IRefCounted* object)
{
    if (object == nullptr)
    {
        return false;
    }
    api::IRefCounted* previous = GetItemData(item);
    if (previous == object)
    {
        return true;
    }
    // The pointer is stored before any count changes, so a refusal by the tree leaves both objects
    // as they were.
    if (!m_tree.SetItemData(item, object))
    {
        return false;
    }
    // The new reference first: the old object may hold the last path to the new one.
    object->AddRef();
    if (previous != nullptr)
    {
        previous->Release();
    }
    return true;
}

bool CTreeListCtrl::AttachItemData(HTREEITEM item, int value, api::IRefCounted* object)
{
    if (object == nullptr)
    {
        return false;
    }
    api::IRefCounted* previous = GetItemData(item);
    // An item that already holds this object counts as done, and its value is not looked at.
    if (previous == object)
    {
        return true;
    }
    if (!m_tree.AttachItemData(item, value, object))
    {
        return false;
    }
    // As in SetItemData, the new reference is taken before the old one goes, since releasing the
    // old object might otherwise destroy the new one.
    object->AddRef();
    if (previous != nullptr)
    {
        previous->Release();
    }
    return true;
}

void CTreeListCtrl::OnDeleteItemData(int, api::IRefCounted* object)
{
    if (object != nullptr)
    {
        // Gives back the reference that SetItemData or AttachItemData took for the item.
        object->Release();
    }
}

bool CTreeListCtrl::OnItemExpanding(HTREEITEM)
{
    Invalidate();
    return true;
}

// Columns and layout.

int CTreeListCtrl::InsertColumn(int index, const CString& caption, int width)
{
    if (index < 0)
    {
        return -1;
    }
    // Once the header exists it is the source of the columns and m_columns is rebuilt from it;
    // before that the column is entered in m_columns directly. The two differ for an index past
    // the end: with 2 columns, index 5 is appended as 2 by the header but refused with -1 without
    // it.
    if (m_header.m_hWnd != nullptr)
    {
        HDITEMW item;
        item.mask = HDI_WIDTH | HDI_FORMAT;
        item.cxy = width;
        item.fmt = HDF_LEFT;
        if (!caption.IsEmpty())
        {
            item.mask |= HDI_TEXT;
            item.fmt |= HDF_STRING;
            item.text = caption;
        }
        const int at = m_header.InsertItem(index, &item);
        if (at < 0)
        {
            return -1;
        }
        SyncColumns();
        m_tree.Invalidate();
        m_columnsDefined = true;
        return at;
    }
    else
    {
        if (static_cast<std::size_t>(index) > m_columns.size())
        {
            return -1;
        }
        m_columns.insert(m_columns.begin() + index, Column{HDF_LEFT, width});
        m_totalWidth += width;
    }
    m_columnsDefined = true;
    return index;
}

void CTreeListCtrl::SyncColumns()
{
    // The total is summed afresh, so repeated calls do not add up: widths 120 and 80 give 200 each
    // time.
    m_totalWidth = 0;
    m_columns.resize(static_cast<std::size_t>(m_header.GetItemCount()));
    for (int i = 0; i < m_header.GetItemCount(); ++i)
    {
        HDITEMW item;
        if (m_header.GetItem(i, &item))
        {
            m_columns[static_cast<std::size_t>(i)] = Column{item.fmt, item.cxy};
            m_totalWidth += item.cxy;
        }
    }
}

int CTreeListCtrl::UsedVerticalBarWidth() const
{
    QTreeWidget* tree = TreeWidget(m_tree);
    if (tree == nullptr)
    {
        return 0;
    }
    const QScrollBar* bar = tree->verticalScrollBar();
    // Judged by the bar's range, not its visibility: equal ends mean that all rows fit and no
    // width is lost.
    return bar != nullptr && bar->minimum() != bar->maximum() ? GetSystemMetrics(SM_CXVSCROLL) : 0;
}

int CTreeListCtrl::ScrollLimit() const
{
    CRect client;
    GetClientRect(&client);
    // The vertical bar covers part of the client area, so its width is added: columns of 500 and a
    // bar of 17 in a client width of 400 leave 117 to scroll. Columns that fit give 0.
    return std::max(0, m_totalWidth + UsedVerticalBarWidth() - client.Width());
}

// Places the children for a given size, or for the current client area when width and height are
// -1. The scroll bar and the corner filler are only moved for a given size, so a scroll step
// leaves them where they are.
void CTreeListCtrl::RecalcLayout(int width, int height)
{
    if (m_tree.m_hWnd == nullptr)
    {
        return;
    }
    const bool given = width != -1 && height != -1;
    int w = width;
    int h = height;
    if (!given)
    {
        CRect client;
        GetClientRect(&client);
        w = client.Width();
        h = client.Height();
    }
    else if ((GetStyle() & WS_BORDER) != 0)
    {
        --w;
        --h;
    }
    const int total = m_totalWidth;
    const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
    const int vUsed = UsedVerticalBarWidth();
    // Widening the window or narrowing a column can leave the old offset beyond the end, so it is
    // brought back into range.
    m_horizontalOffset = std::clamp(m_horizontalOffset, 0, std::max(0, total + vUsed - w));
    const bool haveBar = m_scrollBar.m_hWnd != nullptr;
    if (haveBar)
    {
        // The range is set before GetPos is read, because a smaller range also lowers the bar's
        // position.
        m_scrollBar.SetRange(total, w);
    }
    const int pos = w < total && haveBar ? m_scrollBar.GetPos() : 0;
    // Scrolling shifts the tree left and widens it by the same amount, which keeps its right edge,
    // and so its vertical bar, in place: with w 300 and pos 40 the tree starts at -40, is 340 wide
    // and ends at 300.
    const int wx = w + pos;
    // The bar appears only if the columns are wider than the window and the height has room for
    // both the header and the bar.
    const bool needBar = w < total && h >= m_headerHeight + barHeight;
    if (haveBar)
    {
        m_scrollBar.ShowWindow(needBar ? SW_SHOW : SW_HIDE);
    }
    const int treeHeight = h - (needBar ? barHeight : 0) - m_headerHeight;
    constexpr UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (m_columnsDefined)
    {
        // The header moves with the tree, so captions stay above their columns, and stops short of
        // the vertical bar.
        m_header.SetWindowPos(nullptr, -pos, 0, wx - vUsed, m_headerHeight, flags);
        if (w - barWidth > 0)
        {
            m_cornerHeader.SetWindowPos(nullptr, w - barWidth, 0, barWidth, m_headerHeight, flags);
        }
        m_tree.SetWindowPos(nullptr, -pos, m_headerHeight, wx, treeHeight, flags);
    }
    else
    {
        // Without columns there is no header strip, so the tree starts at 0 and gets that height
        // as well.
        m_tree.SetWindowPos(nullptr, -pos, 0, wx, treeHeight + m_headerHeight, flags);
    }
    if (given && haveBar)
    {
        m_scrollBar.SetWindowPos(nullptr, 0, h - barHeight, w - vUsed, barHeight, flags);
        // Only with both bars in use is there a free square where they meet, and the filler covers
        // it.
        if (vUsed != 0 && needBar)
        {
            m_filler.SetWindowPos(nullptr, w - barHeight, h - barHeight, barHeight, barHeight, flags);
            m_filler.ShowWindow(SW_SHOW);
        }
        else
        {
            m_filler.ShowWindow(SW_HIDE);
        }
    }
    if (m_columnsDefined)
    {
        m_cornerHeader.ShowWindow(vUsed != 0 ? SW_SHOW : SW_HIDE);
    }
}

void CTreeListCtrl::OnHorizontalScroll(UINT code, int position)
{
    if (m_scrollBar.m_hWnd == nullptr)
    {
        return;
    }
    CRect client;
    GetClientRect(&client);
    const int limit = ScrollLimit();
    int offset = m_horizontalOffset;
    switch (code)
    {
    case SB_LINELEFT:
        offset -= kScrollLine;
        break;
    case SB_LINERIGHT:
        offset += kScrollLine;
        break;
    case SB_PAGELEFT:
        offset -= client.Width();
        break;
    case SB_PAGERIGHT:
        offset += client.Width();
        break;
    case SB_THUMBTRACK:
        // A drag reports the position itself, while the other codes are steps from the current
        // offset.
        offset = position;
        break;
    case SB_LEFT:
        offset = 0;
        break;
    case SB_RIGHT:
        offset = limit;
        break;
    default:
        // Codes without a case change nothing and cause no layout.
        return;
    }
    // A step may overshoot: from offset 100 with a limit of 117, a page of 400 gives 500 and is
    // cut to 117.
    m_horizontalOffset = std::clamp(offset, 0, limit);
    // The position goes to the bar first, because RecalcLayout reads it from there when it places
    // the tree and header.
    m_scrollBar.SetPos(m_horizontalOffset);
    RecalcLayout(-1, -1);
}

bool CTreeListCtrl::RedrawAll()
{
    Invalidate();
    if (m_tree.m_hWnd != nullptr)
    {
        m_tree.RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
    }
    if (m_header.m_hWnd != nullptr)
    {
        m_header.Invalidate();
    }
    if (m_cornerHeader.m_hWnd != nullptr)
    {
        m_cornerHeader.Invalidate();
    }
    return true;
}

void CTreeListCtrl::EnableRedraw(bool enable)
{
    // The state is a flag, not a counter: after two calls to switch drawing off, a single call
    // switches it on again.
    if (m_redraw == enable)
    {
        return;
    }
    m_redraw = enable;
    if (m_tree.m_hWnd != nullptr)
    {
        m_tree.SendMessage(WM_SETREDRAW, enable ? TRUE : FALSE);
    }
    if (m_hWnd != nullptr)
    {
        SendMessage(WM_SETREDRAW, enable ? TRUE : FALSE);
    }
    if (enable)
    {
        // Changes made while drawing was off left no trace on the screen, so everything is
        // repainted once.
        RedrawAll();
        Invalidate();
    }
}

void CTreeListCtrl::EnableChildren(BOOL enable)
{
    for (CWnd* child : std::initializer_list<CWnd*>{&m_tree, &m_header, &m_cornerHeader, &m_scrollBar})
    {
        if (child->m_hWnd != nullptr)
        {
            child->EnableWindow(enable);
        }
    }
}

// Drawing.

void CTreeListCtrl::DrawCellText(CDC* dc, const CRect& rect, const CString& text, UINT format)
{
    if (dc == nullptr)
    {
        return;
    }
    // DrawText takes a rectangle it may modify, so it gets a copy. The format only needs to add an
    // alignment to the common flags.
    CRect area = rect;
    dc->DrawText(text, &area, format | kCellTextFormat);
}

void CTreeListCtrl::DrawItemImage(CDC* dc, const CRect& rect, int image, UINT state)
{
    if (dc == nullptr || m_imageList.GetSafeHandle() == nullptr || m_imageList.GetImageCount() == 0)
    {
        return;
    }
    m_imageList.Draw(dc, image, CPoint(rect.left, rect.top),
                     (state & 0x10) != 0 ? ILD_TRANSPARENT : ILD_FOCUS);
}

// Draws one row for the delegate: background, selection band, focus frame, grid lines, label and
// then the further columns. Coordinates are those of the inner tree, not the container's. The
// order matters, as the band would cover lines and text drawn before it.
void CTreeListCtrl::PaintRow(CDC& dc, HTREEITEM item, const CRect& row, const CRect& text, bool selected,
                             bool focused)
{
    if (row.IsRectEmpty() || m_columns.empty())
    {
        return;
    }
    const bool enabled = IsWindowEnabled() != FALSE;
    const COLORREF background = enabled ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_BTNFACE);
    // A row drawn by the hook skips everything below. The test comes before the font is selected,
    // so there is nothing to restore on this way out.
    if (OwnerDrawRow(&dc, item, row))
    {
        return;
    }
    CFont* font = m_tree.GetFont();
    CFont* oldFont = font != nullptr ? dc.SelectObject(font) : nullptr;
    const CString label = GetItemText(item);

    CRect client;
    GetClientRect(&client);
    CRect labelRect = text;
    // The tree lies shifted to the left by the scroll offset, so the visible right edge in its
    // coordinates is the client width plus that offset.
    labelRect.right = std::min(labelRect.right, static_cast<LONG>(client.Width() + m_horizontalOffset));
    dc.FillSolidRect(&labelRect, background);
    CRect measured = labelRect;
    dc.DrawText(label, &measured, DT_CALCRECT | DT_NOPREFIX);
    // The label ends 4 past its text but no later than 4 before the end of the first column: left
    // 20 and text 60 give 84 in a column of 100, but 66 in a column of 70.
    labelRect.right =
        std::min(static_cast<int>(labelRect.left) + measured.Width() + 4, m_columns[0].width - 4);

    const COLORREF textBackground = selected ? GetSysColor(COLOR_HIGHLIGHT) : background;
    const COLORREF textColour = selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT);
    const CRect band(labelRect.left, row.top, m_totalWidth, row.bottom);
    // If the first column is narrower than the indentation, the label's right edge falls before
    // its left: left 40 in a column of 30 gives 26. Such a row gets no highlight.
    dc.FillSolidRect(&band, labelRect.right < labelRect.left ? background : textBackground);
    if (focused)
    {
        dc.DrawFocusRect(&band);
    }
    int edge = 0;
    // The running sum gives the right edge of each column, and after the loop the end of the
    // bottom line: widths 120 and 80 give separators at 120 and 200 and a line up to 200.
    for (const Column& column : m_columns)
    {
        edge += column.width;
        CRect cut(row.left, row.top, edge, row.bottom);
        dc.DrawEdge(&cut, BDR_SUNKENINNER, BF_RIGHT);
    }
    CRect bottom(row.left, row.top, edge, row.bottom);
    dc.DrawEdge(&bottom, BDR_SUNKENINNER, BF_BOTTOM);

    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(textColour);
    CRect labelText = labelRect;
    labelText.DeflateRect(2, 1);
    dc.DrawText(label, &labelText, kCellTextFormat);

    const bool fullRow = (m_tree.GetStyle() & TVS_FULLROWSELECT) != 0;
    // The further columns take the label's colour when the tree selects full rows or the control
    // is disabled; otherwise they keep the menu text colour even in a selected row.
    dc.SetTextColor(enabled && !fullRow ? GetSysColor(COLOR_MENUTEXT) : textColour);
    int x = m_columns[0].width;
    for (std::size_t i = 1; i < m_columns.size(); ++i)
    {
        const Column& column = m_columns[i];
        // Leaves 2 plus the indent free on the left and 4 on the right: a column at 100 of width
        // 80 without an indent gives 102 to 176.
        const CRect cell(x + 2 + m_subItemIndent, labelRect.top + 1, x + column.width - 4,
                         labelRect.bottom - 1);
        const int justify = column.format & HDF_JUSTIFYMASK;
        const UINT alignment = justify == HDF_RIGHT ? DT_RIGHT : justify == HDF_CENTER ? DT_CENTER : DT_LEFT;
        // A column too narrow for its margins gives an empty cell and is not drawn, yet x still
        // moves on so that later columns keep their place. Width 5 at 100 would give 102 to 101.
        if (cell.left >= 0 && cell.right >= 0 && cell.left < cell.right)
        {
            DrawSubItem(&dc, cell, item, static_cast<int>(i), alignment);
        }
        x += column.width;
    }
    if (oldFont != nullptr)
    {
        dc.SelectObject(oldFont);
    }
}

// Messages.

void CTreeListCtrl::Relay(NMHDR& header)
{
    const DWORD now = GetTickCount();
    // The unsigned subtraction stays right when the tick count wraps round: from 0xFFFFFFFA to 4
    // it gives 10.
    if (header.code == m_lastCode && header.idFrom == m_lastId && header.hwndFrom == m_lastSource &&
        now - m_lastTick < kRelayWindowMs)
    {
        return;
    }
    m_lastCode = header.code;
    m_lastId = header.idFrom;
    m_lastSource = header.hwndFrom;
    m_lastTick = now;
    CWnd* parent = GetParent();
    if (parent == nullptr || header.hwndFrom != m_tree.m_hWnd)
    {
        return;
    }
    if (header.code == TVN_ITEMEXPANDEDW)
    {
        RedrawAll();
    }
    NMHDR* relayed = &header;
    const HWND source = header.hwndFrom;
    const UINT_PTR sourceId = header.idFrom;
    // The sender is replaced in the tree's own structure, which keeps the fields after the header
    // available to the parent. The old values are put back after the call, because the structure
    // belongs to the sender.
    relayed->hwndFrom = m_hWnd;
    relayed->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    parent->SendMessage(WM_NOTIFY, relayed->idFrom, reinterpret_cast<LPARAM>(relayed));
    relayed->hwndFrom = source;
    relayed->idFrom = sourceId;
    // Taken again because the parent's handler may run for a long time; a repeat that arrives
    // right after it must still fall inside the window.
    m_lastTick = GetTickCount();
}

LRESULT CTreeListCtrl::OnNotifyMessage(WPARAM wParam, LPARAM lParam)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header == nullptr)
    {
        return 0;
    }
    if (header->hwndFrom == m_header.m_hWnd && header->code == HDN_ITEMCHANGINGW)
    {
        const auto* info = reinterpret_cast<NMHEADERW*>(lParam);
        // Only a width change of column 0 can be refused. ChangeItem in the header takes the
        // non-zero answer as a veto and keeps the old width, so a drag stops at the minimum.
        const bool narrowsFirst = info->iItem == 0 && info->pitem != nullptr &&
                                  (info->pitem->mask & HDI_WIDTH) != 0 &&
                                  info->pitem->cxy < m_minFirstColumnWidth;
        return narrowsFirst ? TRUE : FALSE;
    }
    if (header->hwndFrom == m_header.m_hWnd && header->code == HDN_ITEMCHANGEDW)
    {
        // The widths are copied first, as the repaint and the layout work from m_columns and
        // m_totalWidth.
        SyncColumns();
        m_header.Invalidate();
        RedrawAll();
        RecalcLayout(-1, -1);
        return 0;
    }
    if (IsRelayed(header->code))
    {
        Relay(*header);
        return 0;
    }
    return CWnd::WindowProc(WM_NOTIFY, wParam, lParam);
}

LRESULT CTreeListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
    {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        // A result of -1 means the window is not going to exist, so no children are made for it.
        if (result != -1)
        {
            CreateChildren();
        }
        return result;
    }
    case WM_SIZE:
        CWnd::WindowProc(message, wParam, lParam);
        RecalcLayout(LOWORD(static_cast<DWORD>(lParam)), HIWORD(static_cast<DWORD>(lParam)));
        return 0;
    case WM_HSCROLL:
        OnHorizontalScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_NOTIFY:
        return OnNotifyMessage(wParam, lParam);
    case WM_PAGESET:
        // A wParam of -1 or a missing text ends the hover, which the hook hears as an empty
        // string.
        OnHeaderHover(static_cast<int>(wParam) == -1 || lParam == 0
                          ? CString()
                          : CString(reinterpret_cast<LPCTSTR>(lParam)));
        return 0;
    case WM_DROPFILES:
        // This is the form CTreeListTreeCtrl::OnDropFile sends, with the path in lParam. A message
        // with a real drop handle goes on to the base class.
        if (wParam == 0 && lParam != 0)
        {
            OnDropFile(CString(reinterpret_cast<LPCTSTR>(lParam)));
            return 0;
        }
        break;
    case WM_SETFOCUS:
        if (m_tree.m_hWnd != nullptr)
        {
            // The container has no keyboard handling of its own, so the focus moves on to the
            // tree.
            m_tree.SetFocus();
            return 0;
        }
        break;
    case WM_ENABLE:
    {
        const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
        // Runs after the base class, so the container has its new state when the children follow
        // it.
        EnableChildren(static_cast<BOOL>(wParam));
        return result;
    }
    case WM_ERASEBKGND:
        // Claims the background as erased, which avoids flicker, as the children cover the area
        // apart from the frame.
        return TRUE;
    case WM_PAINT:
        if ((GetStyle() & WS_BORDER) != 0 && m_hWnd != nullptr)
        {
            // The children leave the frame's pixel free at the right and bottom.
            QPainter painter(m_hWnd);
            CDC dc(&painter);
            CRect client;
            GetClientRect(&client);
            dc.Draw3dRect(&client, kFrameColour, kFrameColour);
            return 0;
        }
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

} // namespace lib::gui

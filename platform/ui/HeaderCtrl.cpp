/*
 * Presents a Qt header view as a window of class "SysHeader32". Text, alignment and the caller's
 * value of a column are header data in the view's model, while its width is kept by the view
 * itself. A view arrives either through the window class or by adoption of a list's heading row,
 * and both ways connect the Qt signals that become notifications to the parent. The methods look
 * the view up from m_hWnd at each call and report failure when there is none; their positions are
 * Qt's logical section numbers.
 */
#include "platform/ui/HeaderCtrl.h"

#include "platform/ui/QtString.h"
#include "platform/ui/WindowClass.h"
#include "platform/ui/WndHook.h"

#include <QHeaderView>
#include <QStandardItemModel>

IMPLEMENT_DYNAMIC(CHeaderCtrl, CWnd)

namespace
{

// A role of its own, so that a column's lParam does not collide with the display and alignment
// roles that Qt reads for painting.
constexpr int kParamRole = Qt::UserRole + 1;

// Looks only at the justify bits; a value such as 3, which is neither right nor centre, falls to
// left. The vertical flag is added because an alignment stored in the model replaces the view's
// default as a whole.
Qt::Alignment AlignmentOf(int fmt)
{
    switch (fmt & HDF_JUSTIFYMASK)
    {
    case HDF_RIGHT:
        return Qt::AlignRight | Qt::AlignVCenter;
    case HDF_CENTER:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

// Reverses AlignmentOf and ignores the vertical flag. A column with no stored alignment gives an
// invalid variant, which reads as 0 and so as HDF_LEFT.
int FormatOf(const QVariant& alignment)
{
    const auto align = static_cast<Qt::Alignment>(alignment.toInt());
    if ((align & Qt::AlignRight) != 0)
    {
        return HDF_RIGHT;
    }
    return (align & Qt::AlignHCenter) != 0 ? HDF_CENTER : HDF_LEFT;
}

// The header is sender and context at once, so the connections end with it and the captured
// pointer cannot outlive it.
void Connect(QHeaderView* header)
{
    QObject::connect(header, &QHeaderView::sectionResized, header,
                     [header](int section, int, int size)
                     {
                         // Both notifications carry the new width, as Qt emits the signal after
                         // resizing. The structures live on this stack frame: a handler that wants
                         // to keep the values must copy them. The mask says that only cxy is
                         // filled.
                         HDITEMW item;
                         item.mask = HDI_WIDTH;
                         item.cxy = size;
                         NMHEADERW info;
                         info.iItem = section;
                         info.pitem = &item;
                         info.hdr.code = HDN_ITEMCHANGINGW;
                         platform::ui::NotifyParent(header, info.hdr);
                         info.hdr.code = HDN_ITEMCHANGEDW;
                         platform::ui::NotifyParent(header, info.hdr);
                     });
    QObject::connect(header, &QHeaderView::sectionClicked, header,
                     [header](int section)
                     {
                         NMHEADERW info;
                         info.hdr.code = HDN_ITEMCLICKW;
                         info.iItem = section;
                         platform::ui::NotifyParent(header, info.hdr);
                     });
}

QWidget* CreateHeaderWidget(const CREATESTRUCT&, QWidget* parent)
{
    auto* header = new QHeaderView(Qt::Horizontal, parent);
    // The header is the model's parent and deletes it. The model starts without columns;
    // InsertItem adds them.
    header->setModel(new QStandardItemModel(0, 0, header));
    // Without this the view emits no sectionClicked, and the parent would get no HDN_ITEMCLICK.
    header->setSectionsClickable(true);
    // A stretched last section would take up the remaining space instead of keeping the width
    // given to it.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    Connect(header);
    return header;
}

CWnd* MakeHeader()
{
    return new CHeaderCtrl;
}

// Gives null for a null handle and for a widget of another type; the null checks of the methods
// below rely on this.
QHeaderView* Header(HWND hwnd)
{
    return qobject_cast<QHeaderView*>(hwnd);
}

} // namespace

const platform::ui::CWindowClass& platform::ui::HeaderWindowClass()
{
    static const CWindowClass windowClass{u"SysHeader32", &CreateHeaderWidget, &MakeHeader, nullptr, nullptr};
    return windowClass;
}

// Does for a ready-made header what creation through the window class does for a new one, but
// leaves its model and resize settings to the list. Call it once per header: every call connects
// again, and the parent would then hear of each change twice.
void platform::ui::AdoptHeader(QWidget* widget)
{
    auto* header = qobject_cast<QHeaderView*>(widget);
    if (header == nullptr)
    {
        return;
    }
    SetWindowClassOf(header, &HeaderWindowClass());
    SetWindowStyleBits(header, WS_CHILD | WS_VISIBLE);
    RegisterWindow(header);
    Connect(header);
}

BOOL CHeaderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(u"SysHeader32", u"", style, rect, parent, id);
}

int CHeaderCtrl::GetItemCount() const
{
    const QHeaderView* header = Header(m_hWnd);
    return header != nullptr && header->model() != nullptr ? header->count() : -1;
}

// Adds an empty column first and then lets SetItem fill in what the mask names. Returns the
// position really used, which can differ from the one asked for.
int CHeaderCtrl::InsertItem(int position, HDITEM* item)
{
    QHeaderView* header = Header(m_hWnd);
    QAbstractItemModel* model = header != nullptr ? header->model() : nullptr;
    if (model == nullptr || item == nullptr)
    {
        return -1;
    }
    // Positions outside the range append: with 3 columns, both -1 and 7 become 3.
    const int at = position < 0 || position > model->columnCount() ? model->columnCount() : position;
    if (!model->insertColumn(at))
    {
        return -1;
    }
    SetItem(at, item);
    return at;
}

// The model itself refuses a position outside its columns. Columns behind the removed one move
// down by one.
BOOL CHeaderCtrl::DeleteItem(int position)
{
    QHeaderView* header = Header(m_hWnd);
    QAbstractItemModel* model = header != nullptr ? header->model() : nullptr;
    return model != nullptr && model->removeColumn(position);
}

// The mask is input: it names the members to fill, and the others keep what the caller left in
// them.
BOOL CHeaderCtrl::GetItem(int position, HDITEM* item) const
{
    const QHeaderView* header = Header(m_hWnd);
    const QAbstractItemModel* model = header != nullptr ? header->model() : nullptr;
    if (model == nullptr || item == nullptr || position < 0 || position >= model->columnCount())
    {
        return FALSE;
    }
    if ((item->mask & HDI_WIDTH) != 0)
    {
        item->cxy = header->sectionSize(position);
    }
    if ((item->mask & HDI_TEXT) != 0 && item->pszText != nullptr && item->cchTextMax > 0)
    {
        const CString text =
            platform::ui::CStringFromQString(model->headerData(position, Qt::Horizontal).toString());
        // One place is kept for the terminating zero: with cchTextMax 8, a text of 10 characters
        // is cut to 7.
        const int count = std::min(text.GetLength(), item->cchTextMax - 1);
        std::copy_n(text.GetString(), count, item->pszText);
        item->pszText[count] = 0;
    }
    if ((item->mask & HDI_FORMAT) != 0)
    {
        item->fmt = FormatOf(model->headerData(position, Qt::Horizontal, Qt::TextAlignmentRole));
    }
    if ((item->mask & HDI_LPARAM) != 0)
    {
        item->lParam =
            static_cast<LPARAM>(model->headerData(position, Qt::Horizontal, kParamRole).toLongLong());
    }
    return TRUE;
}

BOOL CHeaderCtrl::SetItem(int position, HDITEM* item)
{
    QHeaderView* header = Header(m_hWnd);
    QAbstractItemModel* model = header != nullptr ? header->model() : nullptr;
    if (model == nullptr || item == nullptr || position < 0 || position >= model->columnCount())
    {
        return FALSE;
    }
    if ((item->mask & HDI_TEXT) != 0)
    {
        model->setHeaderData(
            position, Qt::Horizontal,
            platform::ui::QStringFromCString(CString(item->pszText != nullptr ? item->pszText : u"")));
    }
    if ((item->mask & HDI_FORMAT) != 0)
    {
        model->setHeaderData(position, Qt::Horizontal, static_cast<int>(AlignmentOf(item->fmt)),
                             Qt::TextAlignmentRole);
    }
    if ((item->mask & HDI_LPARAM) != 0)
    {
        model->setHeaderData(position, Qt::Horizontal, QVariant::fromValue<qlonglong>(item->lParam),
                             kParamRole);
    }
    if ((item->mask & HDI_WIDTH) != 0)
    {
        // A negative width becomes 0. When this changes the size, the view emits sectionResized,
        // so the parent is notified just as after a drag by the user.
        header->resizeSection(position, std::max(item->cxy, 0));
    }
    return TRUE;
}

BOOL CHeaderCtrl::GetItemRect(int position, LPRECT rect) const
{
    const QHeaderView* header = Header(m_hWnd);
    if (header == nullptr || rect == nullptr || position < 0 || position >= header->count())
    {
        return FALSE;
    }
    // Viewport coordinates take scrolling into account, so left can be negative. A section at 80
    // that is 50 wide in a header 20 high gives {80, 0, 130, 20}.
    const int left = header->sectionViewportPosition(position);
    *rect = RECT{left, 0, left + header->sectionSize(position), header->height()};
    return TRUE;
}

int CHeaderCtrl::HitTest(HDHITTESTINFO* info) const
{
    const QHeaderView* header = Header(m_hWnd);
    if (header == nullptr || info == nullptr)
    {
        return -1;
    }
    // The lookup uses x alone and gives -1 beyond the last section; y has to be tested separately.
    // In a header 20 high, y = 20 is already outside, and iItem is then reset to -1.
    info->iItem = header->logicalIndexAt(info->pt.x);
    info->flags =
        info->iItem < 0 || info->pt.y < 0 || info->pt.y >= header->height() ? HHT_NOWHERE : HHT_ONHEADER;
    if (info->flags == HHT_NOWHERE)
    {
        info->iItem = -1;
    }
    return info->iItem;
}

/*
 * Shows text, frames and pictures in a QLabel behind a CWnd wrapper. ApplyStyle turns the style
 * bits into alignment, wrapping and frame, both when the label is made and when its style changes
 * later. Mouse events on the label become notifications to the parent if the style asks for them.
 * A picture is copied into the label, while its handle is kept beside it as a property so that the
 * getters can return it.
 */
#include "platform/ui/Static.h"

#include "platform/ui/WindowClass.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QVariant>

IMPLEMENT_DYNAMIC(CStatic, CWnd)

namespace
{

// Names of the dynamic properties that hold the handles as integers; the label's pixmap cannot be
// turned back into the handle it came from.
constexpr const char* kBitmap = "ondalis.bitmap";
constexpr const char* kIcon = "ondalis.icon";

class CStaticWidget : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The style is read at the time of the click, so a later change of SS_NOTIFY takes effect
        // without a new widget.
        if ((platform::ui::WindowStyle(this) & SS_NOTIFY) != 0 && event->button() == Qt::LeftButton)
        {
            platform::ui::NotifyParentCommand(this, STN_CLICKED);
        }
        QLabel::mouseReleaseEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        if ((platform::ui::WindowStyle(this) & SS_NOTIFY) != 0)
        {
            platform::ui::NotifyParentCommand(this, STN_DBLCLK);
        }
        QLabel::mouseDoubleClickEvent(event);
    }
};

void ApplyStyle(QLabel* label, DWORD style)
{
    // The kind is one value within the mask and is compared as a whole, while SS_CENTERIMAGE and
    // SS_SUNKEN are separate bits that combine with it.
    const DWORD kind = style & SS_TYPEMASK;
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    if (kind == SS_CENTER)
    {
        align = Qt::AlignHCenter | Qt::AlignTop;
    }
    else if (kind == SS_RIGHT)
    {
        align = Qt::AlignRight | Qt::AlignTop;
    }
    if ((style & SS_CENTERIMAGE) != 0)
    {
        // Replaces the vertical part alone: SS_CENTER with SS_CENTERIMAGE ends up centred both
        // ways.
        align = (align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter;
    }
    label->setAlignment(align);
    label->setWordWrap(kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT);
    // Keeps QLabel from reading text such as "<b>" as markup.
    label->setTextFormat(Qt::PlainText);
    switch (kind)
    {
    case SS_ETCHEDHORZ:
        label->setFrameStyle(QFrame::HLine | QFrame::Sunken);
        break;
    case SS_ETCHEDFRAME:
    case SS_BLACKFRAME:
        label->setFrameStyle(QFrame::Box | QFrame::Sunken);
        break;
    default:
        // NoFrame is set explicitly, so a frame from an earlier style goes away when the style
        // changes.
        label->setFrameStyle((style & SS_SUNKEN) != 0 ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
        break;
    }
}

QWidget* CreateStaticWidget(const CREATESTRUCT& cs, QWidget* parent)
{
    auto* label = new CStaticWidget(parent);
    ApplyStyle(label, static_cast<DWORD>(cs.style));
    return label;
}

// The old style is not needed, since ApplyStyle sets alignment, wrapping and frame afresh from the
// new one.
void StaticStyleChanged(QWidget* widget, DWORD, DWORD style)
{
    if (auto* label = qobject_cast<QLabel*>(widget))
    {
        ApplyStyle(label, style);
    }
}

CWnd* MakeStatic()
{
    return new CStatic;
}

} // namespace

const platform::ui::CWindowClass& platform::ui::StaticWindowClass()
{
    static const CWindowClass windowClass{u"Static", &CreateStaticWidget, &MakeStatic, nullptr,
                                          &StaticStyleChanged};
    return windowClass;
}

BOOL CStatic::Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create(u"Static", text, style, rect, parent, id);
}

HBITMAP CStatic::SetBitmap(HBITMAP bitmap)
{
    // Read before the property is overwritten below, as it is the return value.
    HBITMAP previous = GetBitmap();
    auto* label = qobject_cast<QLabel*>(m_hWnd);
    if (label == nullptr)
    {
        return nullptr;
    }
    const QImage* image = platform::ui::GetBitmapImage(bitmap);
    // A handle without an image clears the picture.
    label->setPixmap(image != nullptr ? QPixmap::fromImage(*image) : QPixmap());
    label->setProperty(kBitmap, QVariant::fromValue<qulonglong>(reinterpret_cast<qulonglong>(bitmap)));
    return previous;
}

HBITMAP CStatic::GetBitmap() const
{
    // A label that was given no bitmap lacks the property; the empty QVariant converts to 0 and so
    // to null.
    return m_hWnd != nullptr ? reinterpret_cast<HBITMAP>(m_hWnd->property(kBitmap).toULongLong()) : nullptr;
}

HICON CStatic::SetIcon(HICON icon)
{
    HICON previous = GetIcon();
    auto* label = qobject_cast<QLabel*>(m_hWnd);
    if (label == nullptr)
    {
        return nullptr;
    }
    // The label gets its own pixmap of the icon's image; the property keeps just the handle.
    label->setPixmap(icon != nullptr ? QPixmap::fromImage(icon->m_image) : QPixmap());
    label->setProperty(kIcon, QVariant::fromValue<qulonglong>(reinterpret_cast<qulonglong>(icon)));
    return previous;
}

HICON CStatic::GetIcon() const
{
    return m_hWnd != nullptr ? reinterpret_cast<HICON>(m_hWnd->property(kIcon).toULongLong()) : nullptr;
}

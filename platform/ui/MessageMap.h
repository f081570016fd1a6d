/*
 * Connects window messages, commands and control notifications to member functions through static
 * tables. A class puts DECLARE_MESSAGE_MAP in its body and fills its table between a BEGIN macro
 * and END_MESSAGE_MAP; an ON_ macro adds one entry, made of the keys to match and a stub that
 * unpacks an AFX_MSGCALL into the handler's arguments. Each table also names its base class's
 * table, so a search runs from the most derived class towards the base. CCmdTarget does the search
 * and routes commands, while CCmdUI travels in pExtra to update handlers and brings back the state
 * they set.
 */
#pragma once

#include "platform/base/String.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Object.h"

// Names are enough here because the macros expand later, in the file that holds the map. That file
// needs the complete CWnd, since ON_WM_SETFOCUS and its like call CWnd::FromHandle.
class CCmdTarget;
class CCmdUI;
class CDC;
class CMenu;
class CScrollBar;
class CWnd;

// The command codes of OnCmdMsg: a command (also a control's notification code), or a request to update
// the user interface of a command through a CCmdUI.
constexpr int CN_COMMAND = 0;
// Entries keep the code as a UINT, where -1 turns into 0xFFFFFFFF, so the int code given to
// OnCmdMsg has to be converted the same way before it is compared.
constexpr int CN_UPDATE_COMMAND_UI = -1;

// A dropped set of files, as WM_DROPFILES hands it to its handler.
struct HDROP__;
using HDROP = HDROP__*;
// The number of files (index 0xFFFFFFFF), or the length of the name at index; copies it when buf is given.
UINT DragQueryFile(HDROP drop, UINT index, LPTSTR buf, UINT bufChars);
// Under the Win32 convention this releases the drop, so it comes after the last DragQueryFile on
// the same handle.
void DragFinish(HDROP drop);

// One call into a message-map handler.
struct AFX_MSGCALL
{
    // One record serves all kinds of handler, and a stub reads only the fields its signature
    // needs: an ON_COMMAND_RANGE stub uses nID alone, an ON_MESSAGE stub uses wParam, lParam and
    // pResult.
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    // The id that came in, not the id stored in the entry; a handler for a range tells its
    // commands apart by it.
    UINT nID = 0;
    // The stubs cast this pointer without a check, so what it points to must fit the kind of entry
    // that was found.
    void* pExtra = nullptr; // the CCmdUI of an update handler, the NMHDR of a notification
    // Must point to a real LRESULT before a stub with a result runs, because ON_MESSAGE,
    // ON_WM_CREATE and others write through it without a null test. Stubs of void handlers such as
    // OnDestroy leave it alone, so the value set beforehand stays as the result.
    LRESULT* pResult = nullptr;
};

// A handler's stub: calls the member function and answers whether the message was handled.
using AFX_PMSG = BOOL (*)(CCmdTarget* target, AFX_MSGCALL& call);

// Tells a search which family an entry belongs to and so which of its keys count. Command and
// update entries both carry WM_COMMAND in nMessage, and this value keeps the two families apart.
enum AfxSig : UINT
{
    // The table stores no length, so a walk over the entries has to stop at this value.
    AfxSigEnd = 0,
    AfxSigMessage,  // nMessage
    AfxSigCommand,  // WM_COMMAND with nCode, ids nID..nLastID
    AfxSigUpdateUI, // update handler for ids nID..nLastID
    AfxSigNotify,   // WM_NOTIFY with nCode, ids nID..nLastID
    AfxSigReflect   // a notification reflected back to the control (WM_REFLECT_BASE + WM_COMMAND / WM_NOTIFY)
};

// The ON_ macros fill this by position, so a field that is added or moved means a change in every
// one of them. ON_COMMAND_RANGE(100, 105, fn), for instance, gives WM_COMMAND, 0, 100, 105,
// AfxSigCommand and the stub.
struct AFX_MSGMAP_ENTRY
{
    // Reflected entries hold a sum here: 0xBC00 + 0x004E = 0xBC4E for WM_NOTIFY and 0xBC00 +
    // 0x0111 = 0xBD11 for WM_COMMAND. A control's own reflect entries therefore can't be mistaken
    // for entries that handle its children.
    UINT nMessage;
    // Holds small positive codes for WM_COMMAND and negative numbers turned unsigned for
    // WM_NOTIFY; entries for plain messages leave it 0.
    UINT nCode;
    UINT nID;
    // The range includes this id. Macros for a single id store the same number in nID and nLastID,
    // so one range test covers both forms.
    UINT nLastID;
    UINT nSig;
    // Null only in the closing entry. A FALSE answer means the handler declined, which the _EX
    // macros make possible.
    AFX_PMSG pfn;
};

// One link in the chain of tables, made once per class by END_MESSAGE_MAP.
struct AFX_MSGMAP
{
    // A function instead of a pointer to the base table, because that table is a local static that
    // comes into being when its function first runs. The link thus doesn't depend on the order in
    // which source files initialise their statics.
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// The state of one command's user interface (menu item, button) asked of the update handlers.
class CCmdUI
{
public:
    virtual ~CCmdUI() = default;
    // The default arguments make a bare Enable() or SetCheck() switch the state on; a handler must
    // pass FALSE or 0 to switch it off.
    virtual void Enable(BOOL on = TRUE);
    // An int instead of a BOOL, which leaves room for a third state besides off and on.
    virtual void SetCheck(int check = 1);
    virtual void SetRadio(BOOL on = TRUE);
    virtual void SetText(LPCTSTR text);
    // Asks the target's update handler; with no handler and disableIfNoHandler, a command without a
    // command handler is disabled. True when some handler answered.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    // The defaulted destructor deletes neither the menu nor the window in m_pOther, so both belong
    // to someone else and must outlive the use of this object.
    CMenu* m_pMenu = nullptr;
    CWnd* m_pOther = nullptr;
    // Starts FALSE while m_bEnabled starts TRUE, so the pair can tell an item that is enabled by
    // default from one whose state was set.
    BOOL m_bEnableChanged = FALSE;

    // What the handlers said, for the owner of the item.
    BOOL m_bEnabled = TRUE;
    // Stays 0, unchecked, for an item whose handlers say nothing about a check mark.
    int m_nCheck = 0;
    // An empty m_strText could be the starting value or a text set on purpose, and this flag tells
    // the two apart.
    bool m_bTextChanged = false;
    CString m_strText;
};

// Common base of the classes with message maps. Stubs receive a CCmdTarget pointer and cast it
// down to the class whose table held the entry, which is valid because the entry was reached
// through the object's own chain of tables. A class that inherits CCmdTarget virtually can't use
// the macros, since static_cast doesn't go down from a virtual base.
class CCmdTarget : public CObject
{
    DECLARE_DYNAMIC(CCmdTarget)
public:
    // Routes a command (nCode CN_COMMAND or a control notification code) or a user-interface update
    // (CN_UPDATE_COMMAND_UI, pExtra the CCmdUI) to this object's message map. With pHandlerInfo given,
    // only answers whether a handler exists.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);

protected:
    // Names the table of exactly this class and is what a derived table stores as its base link.
    // Protected access is enough, because END_MESSAGE_MAP takes its address inside a member
    // function of the derived class.
    static const AFX_MSGMAP* GetThisMessageMap();
    // Virtual, so a search that starts in CCmdTarget code still begins at the table of the
    // object's real class.
    virtual const AFX_MSGMAP* GetMessageMap() const;

public:
    // The first entry of this object's maps (most derived first) that takes the message.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nSig, UINT nMessage, UINT nCode, UINT nID) const;
};

// Leaves the access at protected, so members declared after it need their own access specifier. A
// class that uses it must also define one map block, or the two functions have no definition.
#define DECLARE_MESSAGE_MAP()                                                                                \
protected:                                                                                                   \
    static const AFX_MSGMAP* GetThisMessageMap();                                                            \
    const AFX_MSGMAP* GetMessageMap() const override;

// Opens the function body and the entry array and leaves both open for END_MESSAGE_MAP to close.
// The entry macros rely on the two aliases instead of class names; ThisClass may go unused because
// an empty map has no stub that mentions it. Entry macros end with their own comma, so they follow
// one another without separators. baseClass should be the nearest base with a map, since naming a
// remoter one leaves the tables in between out of the search.
#define BEGIN_MESSAGE_MAP_BODY_(theClass, baseClass)                                                         \
    {                                                                                                        \
        using ThisClass [[maybe_unused]] = theClass;                                                         \
        using TheBaseClass = baseClass;                                                                      \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// Defines both functions outside the class and not inline, so the block belongs in exactly one
// source file.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                               \
    const AFX_MSGMAP* theClass::GetMessageMap() const                                                        \
    {                                                                                                        \
        return GetThisMessageMap();                                                                          \
    }                                                                                                        \
    const AFX_MSGMAP* theClass::GetThisMessageMap() BEGIN_MESSAGE_MAP_BODY_(theClass, baseClass)

// Takes the template's name and its parameter separately, because each definition needs the
// template head in front and theClass<type_name> behind it. It fits templates with a single type
// parameter. Every instantiation gets its own static table, and as a template the block may stand
// in a header.
#define BEGIN_TEMPLATE_MESSAGE_MAP(theClass, type_name, baseClass)                                           \
    template <typename type_name>                                                                            \
    const AFX_MSGMAP* theClass<type_name>::GetMessageMap() const                                             \
    {                                                                                                        \
        return GetThisMessageMap();                                                                          \
    }                                                                                                        \
    template <typename type_name>                                                                            \
    const AFX_MSGMAP* theClass<type_name>::GetThisMessageMap()                                               \
        BEGIN_MESSAGE_MAP_BODY_(theClass<type_name>, baseClass)

// Adds the closing entry, ends the array and joins it to the base class's function in messageMap.
// Both statics are set up once and live to the end of the program, so the returned pointer stays
// valid and is the same on each call.
#define END_MESSAGE_MAP()                                                                                    \
    {                                                                                                        \
        0, 0, 0, 0, AfxSigEnd, nullptr                                                                       \
    }                                                                                                        \
    }                                                                                                        \
    ;                                                                                                        \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};            \
    return &messageMap;                                                                                      \
    }

// Works only inside a stub, where t_ is the parameter, and inside a map block, where ThisClass is
// defined. The cast is not checked at run time.
#define AFX_THIS_ (static_cast<ThisClass*>(t_))
// The lambda captures nothing, which is what lets it convert to the plain function pointer
// AFX_PMSG. It stands inside a member function of the class, so it may call private and protected
// handlers. The body is a single macro argument: its commas must stay within parentheses, and it
// has to return a BOOL.
#define AFX_STUB_(body) [](CCmdTarget* t_, [[maybe_unused]] AFX_MSGCALL& c_) -> BOOL { body }
// Both halves are read as signed, so points left of or above the origin survive: lParam 0x0005FFFE
// gives (-2, 5), not (65534, 5).
#define AFX_POINT_ (CPoint(GET_X_LPARAM(c_.lParam), GET_Y_LPARAM(c_.lParam)))

// Any message: LRESULT fn(WPARAM, LPARAM).
#define ON_MESSAGE(message, memberFxn)                                                                       \
    {                                                                                                        \
        message, 0, 0, 0, AfxSigMessage,                                                                     \
            AFX_STUB_(*c_.pResult = (AFX_THIS_->*(memberFxn))(c_.wParam, c_.lParam); return TRUE;)           \
    }                                                                                                        \
    ,

// Commands: void fn(); ranges void fn(UINT id); _EX forms BOOL fn(UINT id), FALSE passes the command on.
#define ON_COMMAND(id, memberFxn)                                                                            \
    {                                                                                                        \
        WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), AfxSigCommand,                 \
            AFX_STUB_((AFX_THIS_->*(memberFxn))(); return TRUE;)                                             \
    }                                                                                                        \
    ,
// Passes the id even though the entry covers just one, so the same member function can serve
// several entries.
#define ON_COMMAND_EX(id, memberFxn)                                                                         \
    {                                                                                                        \
        WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), AfxSigCommand,                 \
            AFX_STUB_(return (AFX_THIS_->*(memberFxn))(c_.nID);)                                             \
    }                                                                                                        \
    ,
// Both ends belong to the range: 100 to 105 covers six ids. The search takes the first entry that
// fits, so an entry for a single id inside the range must stand before it to be reached.
#define ON_COMMAND_RANGE(id, idLast, memberFxn)                                                              \
    {                                                                                                        \
        WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(idLast), AfxSigCommand,             \
            AFX_STUB_((AFX_THIS_->*(memberFxn))(c_.nID); return TRUE;)                                       \
    }                                                                                                        \
    ,
// May share a map with an ON_COMMAND for the same id, as code and signature differ. The stub
// answers TRUE whatever the handler does, so a handler that leaves the CCmdUI untouched still
// counts as an answer.
#define ON_UPDATE_COMMAND_UI(id, memberFxn)                                                                  \
    {                                                                                                        \
        WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), static_cast<UINT>(id), static_cast<UINT>(id),   \
            AfxSigUpdateUI,                                                                                  \
            AFX_STUB_((AFX_THIS_->*(memberFxn))(static_cast<CCmdUI*>(c_.pExtra)); return TRUE;)              \
    }                                                                                                        \
    ,
// Unlike the handler of a command range, this one isn't given the id as an argument and has to
// read m_nID from the CCmdUI.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                                    \
    {                                                                                                        \
        WM_COMMAND, static_cast<UINT>(CN_UPDATE_COMMAND_UI), static_cast<UINT>(id),                          \
            static_cast<UINT>(idLast), AfxSigUpdateUI,                                                       \
            AFX_STUB_((AFX_THIS_->*(memberFxn))(static_cast<CCmdUI*>(c_.pExtra)); return TRUE;)              \
    }                                                                                                        \
    ,

// Control notifications through WM_COMMAND: void fn(); ranges void fn(UINT id).
#define ON_CONTROL(code, id, memberFxn)                                                                      \
    {                                                                                                        \
        WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), AfxSigCommand,    \
            AFX_STUB_((AFX_THIS_->*(memberFxn))(); return TRUE;)                                             \
    }                                                                                                        \
    ,
// Only the id is a range. A handler that should react to two codes of the same controls needs two
// entries.
#define ON_CONTROL_RANGE(code, id, idLast, memberFxn)                                                        \
    {                                                                                                        \
        WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(idLast),               \
            AfxSigCommand, AFX_STUB_((AFX_THIS_->*(memberFxn))(c_.nID); return TRUE;)                        \
    }                                                                                                        \
    ,
// BN_CLICKED and CN_COMMAND are both 0, so this builds the same keys as ON_COMMAND with that id.
// If a map has both, the first one gets the click.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
// STN_CLICKED is 0 as well, so only the id separates a click on a static control from a button
// click or a command.
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
// Codes repeat between kinds of control: LBN_SELCHANGE and CBN_SELCHANGE are both 1. A list box
// and a combo box that share a parent therefore need different ids.
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)

// Notifications through WM_NOTIFY: void fn(NMHDR*, LRESULT*); ranges void fn(UINT id, NMHDR*, LRESULT*);
// _EX forms BOOL fn(UINT id, NMHDR*, LRESULT*), FALSE passes the notification on.
#define ON_NOTIFY(code, id, memberFxn)                                                                       \
    {                                                                                                        \
        WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), AfxSigNotify,      \
            AFX_STUB_((AFX_THIS_->*(memberFxn))(static_cast<NMHDR*>(c_.pExtra), c_.pResult); return TRUE;)   \
    }                                                                                                        \
    ,
// The id comes first in the argument list, ahead of the record and the result pointer, so a
// handler written for ON_NOTIFY doesn't fit here.
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn)                                                         \
    {                                                                                                        \
        WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(idLast), AfxSigNotify,  \
            AFX_STUB_((AFX_THIS_->*(memberFxn))(c_.nID, static_cast<NMHDR*>(c_.pExtra), c_.pResult);         \
                      return TRUE;)                                                                          \
    }                                                                                                        \
    ,
// What the handler writes to *pResult stays there even if it then returns FALSE, because the stub
// undoes nothing.
#define ON_NOTIFY_EX(code, id, memberFxn)                                                                    \
    {                                                                                                        \
        WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), AfxSigNotify,      \
            AFX_STUB_(return (AFX_THIS_->*(memberFxn))(c_.nID, static_cast<NMHDR*>(c_.pExtra), c_.pResult);) \
    }                                                                                                        \
    ,

// Notifications a control takes back from its parent before the parent sees them.
// ON_NOTIFY_REFLECT: void fn(NMHDR*, LRESULT*) (the parent sees nothing); _EX: BOOL fn(NMHDR*, LRESULT*),
// FALSE lets the parent handle it too. ON_CONTROL_REFLECT: void fn(); _EX: BOOL fn().
#define ON_NOTIFY_REFLECT(code, memberFxn)                                                                   \
    {                                                                                                        \
        WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(code), 0, 0, AfxSigReflect,                           \
            AFX_STUB_((AFX_THIS_->*(memberFxn))(static_cast<NMHDR*>(c_.pExtra), c_.pResult); return TRUE;)   \
    }                                                                                                        \
    ,
// The id fields are 0 in reflected entries: the control that sent the notification is also the one
// that handles it, so message and code are all there is to match.
#define ON_NOTIFY_REFLECT_EX(code, memberFxn)                                                                \
    {                                                                                                        \
        WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(code), 0, 0, AfxSigReflect,                           \
            AFX_STUB_(return (AFX_THIS_->*(memberFxn))(static_cast<NMHDR*>(c_.pExtra), c_.pResult);)         \
    }                                                                                                        \
    ,
// The handler gets no arguments, because a WM_COMMAND notification brings no record; it asks its
// own window for the state it needs. A BOOL member also compiles here, but its result is dropped
// and the parent is not told.
#define ON_CONTROL_REFLECT(code, memberFxn)                                                                  \
    {                                                                                                        \
        WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(code), 0, 0, AfxSigReflect,                          \
            AFX_STUB_((AFX_THIS_->*(memberFxn))(); return TRUE;)                                             \
    }                                                                                                        \
    ,
// The stub returns the handler's value, so a void member doesn't compile here.
#define ON_CONTROL_REFLECT_EX(code, memberFxn)                                                               \
    {                                                                                                        \
        WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(code), 0, 0, AfxSigReflect,                          \
            AFX_STUB_(return (AFX_THIS_->*(memberFxn))();)                                                   \
    }                                                                                                        \
    ,
// Lets a button class react to its own click without an entry in each parent that uses it.
#define ON_BN_CLICKED_REFLECT(memberFxn) ON_CONTROL_REFLECT(BN_CLICKED, memberFxn)

// The standard messages, each with its fixed handler name and parameters.
#define AFX_ON_WM_(message, body)                                                                            \
    {                                                                                                        \
        message, 0, 0, 0, AfxSigMessage, AFX_STUB_(body return TRUE;)                                        \
    }                                                                                                        \
    ,
// The handler's name is fixed, so a class that adds this entry without declaring OnCreate calls
// the one it inherits. By Win32 convention the handler returns 0 to go on and -1 to give up the
// creation.
#define ON_WM_CREATE()                                                                                       \
    AFX_ON_WM_(WM_CREATE, *c_.pResult = AFX_THIS_->OnCreate(reinterpret_cast<LPCREATESTRUCT>(c_.lParam));)
#define ON_WM_DESTROY() AFX_ON_WM_(WM_DESTROY, AFX_THIS_->OnDestroy();)
// In the Win32 order this comes after WM_DESTROY, when the child windows are already gone, so work
// that needs the children belongs in OnDestroy.
#define ON_WM_NCDESTROY() AFX_ON_WM_(WM_NCDESTROY, AFX_THIS_->OnNcDestroy();)
// Width is in the low half and height in the high half, both unsigned: lParam 0x01E00280 means 640
// by 480. The first argument is one of the SIZE_ kinds.
#define ON_WM_SIZE()                                                                                         \
    AFX_ON_WM_(WM_SIZE,                                                                                      \
               AFX_THIS_->OnSize(static_cast<UINT>(c_.wParam), LOWORD(static_cast<WPARAM>(c_.lParam)),       \
                                 HIWORD(static_cast<WPARAM>(c_.lParam)));)
// Read as signed, unlike the size, because a position may be negative: a low half of 0xFFF6 is x =
// -10.
#define ON_WM_MOVE() AFX_ON_WM_(WM_MOVE, AFX_THIS_->OnMove(GET_X_LPARAM(c_.lParam), GET_Y_LPARAM(c_.lParam));)
#define ON_WM_PAINT() AFX_ON_WM_(WM_PAINT, AFX_THIS_->OnPaint();)
#define ON_WM_NCPAINT() AFX_ON_WM_(WM_NCPAINT, AFX_THIS_->OnNcPaint();)
// wParam is taken as a CDC pointer itself and not as a handle to look up, so whoever sends the
// message must put a CDC object there. A nonzero result says, as in Win32, that the background has
// been erased.
#define ON_WM_ERASEBKGND()                                                                                   \
    AFX_ON_WM_(WM_ERASEBKGND, *c_.pResult = AFX_THIS_->OnEraseBkgnd(reinterpret_cast<CDC*>(c_.wParam));)
// wParam is the timer's id. One OnTimer serves all timers of the window, so the handler has to
// test it.
#define ON_WM_TIMER() AFX_ON_WM_(WM_TIMER, AFX_THIS_->OnTimer(static_cast<UINT_PTR>(c_.wParam));)
#define ON_WM_CLOSE() AFX_ON_WM_(WM_CLOSE, AFX_THIS_->OnClose();)
// wParam names the other window in the change, here the one that loses the focus, and may be null.
#define ON_WM_SETFOCUS()                                                                                     \
    AFX_ON_WM_(WM_SETFOCUS, AFX_THIS_->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(c_.wParam)));)
// Here wParam is the window that receives the focus, the reverse of ON_WM_SETFOCUS.
#define ON_WM_KILLFOCUS()                                                                                    \
    AFX_ON_WM_(WM_KILLFOCUS, AFX_THIS_->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(c_.wParam)));)
#define ON_WM_ENABLE() AFX_ON_WM_(WM_ENABLE, AFX_THIS_->OnEnable(static_cast<BOOL>(c_.wParam));)
#define ON_WM_SHOWWINDOW()                                                                                   \
    AFX_ON_WM_(WM_SHOWWINDOW,                                                                                \
               AFX_THIS_->OnShowWindow(static_cast<BOOL>(c_.wParam), static_cast<UINT>(c_.lParam));)
// Splits lParam into repeat count and flags: 0x00480003 gives count 3 and flags 0x48. It expands
// to three arguments with commas between them, so it can stand only inside a call's parentheses.
#define AFX_KEY_ARGS_                                                                                        \
    static_cast<UINT>(c_.wParam), static_cast<UINT>(LOWORD(static_cast<WPARAM>(c_.lParam))),                 \
        static_cast<UINT>(HIWORD(static_cast<WPARAM>(c_.lParam)))
#define ON_WM_KEYDOWN() AFX_ON_WM_(WM_KEYDOWN, AFX_THIS_->OnKeyDown(AFX_KEY_ARGS_);)
#define ON_WM_KEYUP() AFX_ON_WM_(WM_KEYUP, AFX_THIS_->OnKeyUp(AFX_KEY_ARGS_);)
// In Win32, F10 and keys pressed with Alt held arrive as this message and not as WM_KEYDOWN, so a
// class that wants them needs this entry too.
#define ON_WM_SYSKEYDOWN() AFX_ON_WM_(WM_SYSKEYDOWN, AFX_THIS_->OnSysKeyDown(AFX_KEY_ARGS_);)
// The first argument is a character code here, not a virtual key: 0x70 is the letter p in OnChar
// but VK_F1 in OnKeyDown.
#define ON_WM_CHAR() AFX_ON_WM_(WM_CHAR, AFX_THIS_->OnChar(AFX_KEY_ARGS_);)
// The first argument is a set of MK_ bits, so a left press with Ctrl held arrives as 0x0001 +
// 0x0008 = 0x0009 and has to be tested with a mask.
#define AFX_MOUSE_(message, fn) AFX_ON_WM_(message, AFX_THIS_->fn(static_cast<UINT>(c_.wParam), AFX_POINT_);)
#define ON_WM_MOUSEMOVE() AFX_MOUSE_(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_(WM_LBUTTONUP, OnLButtonUp)
// In Win32 this replaces the second WM_LBUTTONDOWN of a double click, so code that counts presses
// has to handle both messages.
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() AFX_MOUSE_(WM_RBUTTONDBLCLK, OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() AFX_MOUSE_(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_MBUTTONUP() AFX_MOUSE_(WM_MBUTTONUP, OnMButtonUp)
// Comes only after a TrackMouseEvent request with TME_HOVER.
#define ON_WM_MOUSEHOVER() AFX_MOUSE_(WM_MOUSEHOVER, OnMouseHover)
#define ON_WM_MOUSELEAVE() AFX_ON_WM_(WM_MOUSELEAVE, AFX_THIS_->OnMouseLeave();)
// The high half of wParam is signed: 0xFF880000 is a turn of -120, with no keys held. In Win32 the
// point is in screen coordinates here, unlike that of the other mouse messages.
#define ON_WM_MOUSEWHEEL()                                                                                   \
    AFX_ON_WM_(WM_MOUSEWHEEL, *c_.pResult = AFX_THIS_->OnMouseWheel(                                         \
                                  LOWORD(c_.wParam), GET_WHEEL_DELTA_WPARAM(c_.wParam), AFX_POINT_);)
// In Win32 the point is in screen coordinates, and a menu asked for by keyboard arrives with
// lParam -1, which unpacks to (-1, -1); the handler then picks a position itself.
#define ON_WM_CONTEXTMENU()                                                                                  \
    AFX_ON_WM_(WM_CONTEXTMENU,                                                                               \
               AFX_THIS_->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(c_.wParam)), AFX_POINT_);)
// The scroll code is in the low half of wParam and the thumb position in the high half, which
// holds 16 bits, so larger positions don't fit. lParam is null when the window's own bar scrolls.
// reinterpret_cast compiles with CScrollBar only declared but shifts no pointer, so CWnd must lie
// at the start of CScrollBar.
#define AFX_SCROLL_(message, fn)                                                                             \
    AFX_ON_WM_(message, AFX_THIS_->fn(LOWORD(c_.wParam), HIWORD(c_.wParam),                                  \
                                      reinterpret_cast<CScrollBar*>(                                         \
                                          CWnd::FromHandle(reinterpret_cast<HWND>(c_.lParam))));)
#define ON_WM_HSCROLL() AFX_SCROLL_(WM_HSCROLL, OnHScroll)
#define ON_WM_VSCROLL() AFX_SCROLL_(WM_VSCROLL, OnVScroll)
// The handler receives the drop handle, reads the names with DragQueryFile and ends with
// DragFinish.
#define ON_WM_DROPFILES()                                                                                    \
    AFX_ON_WM_(WM_DROPFILES, AFX_THIS_->OnDropFiles(reinterpret_cast<HDROP>(c_.wParam));)
// lParam carries the hit-test code in its low half and the mouse message that caused the call in
// its high half. A TRUE result means that the handler has set the cursor.
#define ON_WM_SETCURSOR()                                                                                    \
    AFX_ON_WM_(WM_SETCURSOR,                                                                                 \
               *c_.pResult = AFX_THIS_->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(c_.wParam)),     \
                                                    LOWORD(static_cast<WPARAM>(c_.lParam)),                  \
                                                    HIWORD(static_cast<WPARAM>(c_.lParam)));)
// The result is a sum of DLGC_ bits, for example DLGC_WANTARROWS with DLGC_WANTCHARS = 0x0081.
#define ON_WM_GETDLGCODE() AFX_ON_WM_(WM_GETDLGCODE, *c_.pResult = AFX_THIS_->OnGetDlgCode();)
// The window that gains the capture is in lParam, not in wParam as with the focus messages. A drag
// in progress has to end here too, since the button release may go to another window.
#define ON_WM_CAPTURECHANGED()                                                                               \
    AFX_ON_WM_(WM_CAPTURECHANGED,                                                                            \
               AFX_THIS_->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(c_.lParam)));)

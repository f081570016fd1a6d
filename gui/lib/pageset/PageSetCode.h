#pragma once

#include "platform/ui/Messages.h"

// The codes of WM_PAGESET (wParam) between pages, page sets and the dialogs that hold them.
enum PageSetCode : WPARAM
{
    PSC_CANCEL = 0,
    PSC_COMMIT = 2, // lParam the page-set node
    PSC_INIT = 3,
    PSC_SHOWN = 4,        // lParam the page (api::IPage*)
    PSC_SETDATA = 5,      // lParam the wizard's data pointer
    PSC_ATTACH = 6,       // lParam the page set (api::IPageSet*)
    PSC_CREATED = 101,    // lParam the page
    PSC_ACTIVATE = 102,   // lParam the page
    PSC_LEAVE = 103,      // lParam the page being left; a non-zero result keeps the wizard on it
    PSC_BUTTONS = 104,    // lParam int* with the enabled button bits
    PSC_SETBUTTONS = 105, // lParam MAKELONG(bits to clear, bits to set)
    PSC_NEXTPAGE = 106,   // lParam int* page id, 0 on entry
    PSC_GETID = 107,      // lParam int*
    PSC_RELAY = 108,      // lParam PageMessageRecord*
    PSC_GETWIZARD = 109,  // lParam a pointer to a pointer
};

// A page's own message, relayed to its parent with PSC_RELAY. It lives on the sender's stack for the
// duration of the send.
struct PageMessageRecord
{
    HWND hwnd = nullptr;
    int pageId = 0;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

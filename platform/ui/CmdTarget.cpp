/*
 * Routes commands and update requests through message maps. A map is an array of entries closed by
 * AfxSigEnd plus a link to the base map, and the search goes through a map's own entries before it
 * follows that link. OnCmdMsg either runs the matching handler or only reports whether one exists,
 * and CCmdUI::DoUpdate uses both forms to set an item's state.
 */
#include "platform/ui/MessageMap.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The root map holds only the end mark and has no base link, which is what ends every walk
    // that reaches it.
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSigEnd, nullptr}};
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

namespace
{

bool Matches(const AFX_MSGMAP_ENTRY& e, UINT nSig, UINT nMessage, UINT nCode, UINT nID)
{
    if (e.nSig != nSig || e.nMessage != nMessage)
    {
        return false;
    }
    switch (nSig)
    {
    case AfxSigMessage:
        return true;
    case AfxSigReflect:
        return e.nCode == nCode;
    case AfxSigUpdateUI:
        return nID >= e.nID && nID <= e.nLastID;
    default:
        // Commands need the same code and an ID inside the entry's range, both ends included: 100
        // to 110 takes 105 and 110 but not 111.
        return e.nCode == nCode && nID >= e.nID && nID <= e.nLastID;
    }
}

template <class Fn>
bool ForEachEntry(const AFX_MSGMAP* map, UINT nSig, UINT nMessage, UINT nCode, UINT nID, Fn&& fn)
{
    for (; map != nullptr; map = map->pfnGetBaseMap != nullptr ? map->pfnGetBaseMap() : nullptr)
    {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e->nSig != AfxSigEnd; ++e)
        {
            // A match counts only if fn accepts it; otherwise the walk goes on, through the base
            // maps too.
            if (Matches(*e, nSig, nMessage, nCode, nID) && fn(*e))
            {
                return true;
            }
        }
    }
    return false;
}

} // namespace

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(UINT nSig, UINT nMessage, UINT nCode, UINT nID) const
{
    const AFX_MSGMAP_ENTRY* found = nullptr;
    ForEachEntry(GetMessageMap(), nSig, nMessage, nCode, nID,
                 [&](const AFX_MSGMAP_ENTRY& e)
                 {
                     found = &e;
                     return true;
                 });
    return found;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo)
{
    const UINT sig = nCode == CN_UPDATE_COMMAND_UI ? AfxSigUpdateUI : AfxSigCommand;
    const UINT code = static_cast<UINT>(nCode);
    if (pHandlerInfo != nullptr)
    {
        // A query only: no handler runs and nothing is written to pHandlerInfo.
        return FindMessageEntry(sig, WM_COMMAND, code, nID) != nullptr;
    }
    LRESULT ignored = 0;
    // An _EX handler that answers FALSE lets the search go on to the next entry.
    return ForEachEntry(GetMessageMap(), sig, WM_COMMAND, code, nID,
                        [&](const AFX_MSGMAP_ENTRY& e)
                        {
                            AFX_MSGCALL call;
                            call.message = WM_COMMAND;
                            call.nID = nID;
                            call.pExtra = pExtra;
                            call.pResult = &ignored;
                            return e.pfn(this, call) != FALSE;
                        });
}

void CCmdUI::Enable(BOOL on)
{
    m_bEnabled = on;
    // Set even when the value stays the same, because DoUpdate needs to know whether a handler
    // decided at all.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int check)
{
    m_nCheck = check;
}

void CCmdUI::SetRadio(BOOL on)
{
    // Shares m_nCheck with SetCheck, so the later call wins.
    m_nCheck = on ? 1 : 0;
}

void CCmdUI::SetText(LPCTSTR text)
{
    m_strText = text != nullptr ? CString(text) : CString();
    m_bTextChanged = true;
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler)
{
    // Cleared first, so that a decision left from an earlier update isn't taken for this one.
    m_bEnableChanged = FALSE;
    const BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (!m_bEnableChanged && disableIfNoHandler)
    {
        int info = 0;
        // No update handler called Enable, so the item is enabled exactly when the target reports
        // a handler for the command. Passing &info makes this a question and keeps the command
        // from running. An update handler that only sets a check mark also ends up here.
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}

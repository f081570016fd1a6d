/*
 * Asks for a path through the prompt interface and cuts the answer into name, extension, title and
 * folder. The getters read m_path, which is empty until DoModal has returned IDOK; a later cancel
 * leaves the previous path in place.
 */
#include "platform/ui/FileDialog.h"

#include "platform/base/Prompt.h"

CFileDialog::CFileDialog(BOOL openFileDialog, LPCTSTR defaultExt, LPCTSTR fileName, DWORD flags,
                         LPCTSTR filter, CWnd*, DWORD, BOOL)
    : m_open(openFileDialog)
    , m_defaultExt(defaultExt != nullptr ? defaultExt : u"")
    , m_fileName(fileName != nullptr ? fileName : u"")
    , m_filter(filter != nullptr ? filter : u"")
{
    m_ofn.Flags = flags;
    // ".txt" is stored as "txt", because DoModal adds the dot itself.
    if (m_defaultExt.GetLength() > 0 && m_defaultExt[0] == u'.')
    {
        m_defaultExt = m_defaultExt.Mid(1);
    }
}

INT_PTR CFileDialog::DoModal()
{
    platform::IPrompt& prompt = platform::GetPrompt();
    CString path =
        m_open ? prompt.GetOpenFileName(m_filter, m_fileName) : prompt.GetSaveFileName(m_filter, m_fileName);
    if (path.IsEmpty())
    {
        return IDCANCEL;
    }
    const int slash = path.ReverseFind(u'/');
    // Only the part after the last slash is searched, so with "txt" the path "/a.b/plan" becomes
    // "/a.b/plan.txt". A name that has a dot anywhere is left alone.
    if (!m_defaultExt.IsEmpty() && path.Mid(slash + 1).Find(u'.') < 0)
    {
        path += u'.';
        path += m_defaultExt;
    }
    m_path = path;
    return IDOK;
}

CString CFileDialog::GetFileName() const
{
    return m_path.Mid(m_path.ReverseFind(u'/') + 1);
}

CString CFileDialog::GetFileExt() const
{
    const CString name = GetFileName();
    // The last dot decides: "a.tar.gz" has the extension "gz", and GetFileTitle gives "a.tar".
    const int dot = name.ReverseFind(u'.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString CFileDialog::GetFileTitle() const
{
    const CString name = GetFileName();
    const int dot = name.ReverseFind(u'.');
    return dot < 0 ? name : name.Left(dot);
}

CString CFileDialog::GetFolderPath() const
{
    const int slash = m_path.ReverseFind(u'/');
    return slash < 0 ? CString() : m_path.Left(slash);
}

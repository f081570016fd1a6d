/*
 * Turns error causes into exceptions and readable messages. File code passes an errno through
 * OsErrorToCause to get a portable cause, and the exception keeps both along with the path. The
 * text is built only when a handler asks for it, from the cause and the stored file name.
 */
#include "platform/base/Exception.h"

#include <algorithm>
#include <cerrno>

CString CException::GetErrorMessage() const
{
    return CString(u"An unknown error has occurred.");
}

// Gets the text through the virtual overload, so a derived class supplies its own message here
// too. Text that is too long is cut, not refused: a maxLength of 10 yields at most 9 characters
// and the terminating zero.
bool CException::GetErrorMessage(char16_t* buffer, UINT maxLength, UINT* helpContext) const
{
    if (helpContext)
        *helpContext = 0;
    if (buffer == nullptr || maxLength == 0)
        return false;
    const CString message = GetErrorMessage();
    const auto n = std::min<std::size_t>(static_cast<std::size_t>(message.GetLength()), maxLength - 1);
    std::copy_n(message.GetString(), n, buffer);
    buffer[n] = 0;
    return true;
}

CFileException::CFileException(int cause, long osError, const CString& fileName)
    : m_cause(cause)
    , m_lOsError(osError)
    , m_strFileName(fileName)
{
}

// Many errno values fold into one cause, so the mapping cannot be reversed; values not listed
// become genericException.
int CFileException::OsErrorToCause(int errnoValue)
{
    switch (errnoValue)
    {
    case 0:
        return none;
    case ENOENT:
        return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return badPath;
    case EMFILE:
    case ENFILE:
        return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EEXIST:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case ESPIPE:
    case EINVAL:
        return badSeek;
    case EIO:
        return hardIO;
    case EBUSY:
    case ETXTBSY:
        return sharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return diskFull;
    default:
        return genericException;
    }
}

CString CFileException::GetErrorMessage() const
{
    // Each fragment completes the sentence formatted below, so it must read on from the file name,
    // as in "The file /tmp/a was not found."
    CString what;
    switch (m_cause)
    {
    case fileNotFound:
        what = u"was not found";
        break;
    case badPath:
        what = u"has a path that is not valid";
        break;
    case accessDenied:
        what = u"could not be accessed";
        break;
    case diskFull:
        what = u"could not be written: the disk is full";
        break;
    case endOfFile:
        what = u"ended unexpectedly";
        break;
    // Also covers causes without wording of their own, such as tooManyOpenFiles, badSeek and
    // sharingViolation.
    default:
        what = u"could not be read or written";
        break;
    }
    CString message;
    message.Format(u"The file %s %s.", m_strFileName.IsEmpty() ? CString(u"(unknown)") : m_strFileName, what);
    return message;
}

CArchiveException::CArchiveException(int cause, const CString& fileName)
    : m_cause(cause)
    , m_strFileName(fileName)
{
}

CString CArchiveException::GetErrorMessage() const
{
    switch (m_cause)
    {
    case readOnly:
        return CString(u"Attempted to write to an archive opened for loading.");
    case writeOnly:
        return CString(u"Attempted to read from an archive opened for storing.");
    case endOfFile:
        return CString(u"Unexpected end of file while reading an archive.");
    // The three format causes share one text; only m_cause tells them apart.
    case badIndex:
    case badClass:
    case badSchema:
        return CString(u"The archive holds data in an unexpected format.");
    default:
        return CString(u"An archive error has occurred.");
    }
}

void AfxThrowArchiveException(int cause, const CString& fileName)
{
    throw CArchiveException(cause, fileName);
}

void AfxThrowFileException(int cause, long osError, const CString& fileName)
{
    throw CFileException(cause, osError, fileName);
}

/*
 * Defines the errors that the file and archive classes throw. The derived types carry a cause and
 * a file name, and a handler holding a const CException& still gets their own text, because
 * GetErrorMessage is virtual.
 */
#pragma once

#include "platform/base/String.h"
#include "platform/base/Types.h"

// Thrown by value, caught as const CException&.
class CException
{
public:
    virtual ~CException() = default;
    // Kept so that framework-style handlers read the same; thrown by value, nothing to free.
    void Delete() {}
    virtual CString GetErrorMessage() const;
    bool GetErrorMessage(char16_t* buffer, UINT maxLength, UINT* helpContext = nullptr) const;
};

class CFileException : public CException
{
public:
    enum Cause : int
    {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    CFileException() = default;
    CFileException(int cause, long osError = -1, const CString& fileName = CString());

    // Several errno values share a cause, so the exact one survives only in m_lOsError.
    static int OsErrorToCause(int errnoValue);

    using CException::GetErrorMessage;
    // Overriding this overload alone would hide the buffer version, hence the using line above.
    CString GetErrorMessage() const override;

    int m_cause = none;
    // Stays -1 when the thrower gave no system error code.
    long m_lOsError = -1;
    CString m_strFileName;
};

class CArchiveException : public CException
{
public:
    enum Cause : int
    {
        none,
        genericException,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema
    };

    CArchiveException() = default;
    explicit CArchiveException(int cause, const CString& fileName = CString());

    using CException::GetErrorMessage;
    CString GetErrorMessage() const override;

    int m_cause = none;
    CString m_strFileName;
};

// Being noreturn, it ends a failed check by itself: CArchive::Get needs no return after it.
[[noreturn]] void AfxThrowArchiveException(int cause, const CString& fileName = CString());
[[noreturn]] void AfxThrowFileException(int cause, long osError = -1, const CString& fileName = CString());

#include "platform/ExtendedError.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace platform {

namespace {

namespace errorClass {
constexpr std::uint8_t OutOfResource = 1, Authorization = 3, Hardware = 5, Application = 7, NotFound = 8, BadFormat = 9,
                       Locked = 10, Media = 11, AlreadyExists = 12, Unknown = 13;
}
namespace action {
constexpr std::uint8_t Retry = 1, DelayRetry = 2, Reenter = 3, Abort = 4, RetryAfterUser = 7;
}
namespace locus {
constexpr std::uint8_t Unknown = 1, BlockDevice = 2, Memory = 5;
}

// DOS keeps this per process; we keep it per thread so that a worker thread
// can never overwrite what the main loop is about to report.
thread_local ExtendedError lastError;
// The errno behind lastError; 0 when it was set from a DOS code.
thread_local int lastErrno = 0;
// The drive letter behind a last error of 15 "Invalid drive"; 0 when unknown.
thread_local char lastDrive = 0;

const char* DosErrorText(std::uint16_t code)
{
    using namespace dosError;
    switch (code) {
        case None: return "No error";
        case FileNotFound: return "File not found";
        case PathNotFound: return "Path not found";
        case TooManyOpenFiles: return "Too many open files";
        case AccessDenied: return "Access denied";
        case InvalidHandle: return "Invalid handle";
        case InsufficientMemory: return "Insufficient memory";
        case InvalidDrive: return "Invalid drive";
        case NotSameDevice: return "Not same device";
        case NoMoreFiles: return "No more files";
        case WriteProtected: return "Disk write-protected";
        case WriteFault: return "Write fault";
        case ReadFault: return "Read fault";
        case SharingViolation: return "Sharing violation";
        case FileExists: return "File exists";
        case InvalidParameter: return "Invalid parameter";
        default: return "General failure";
    }
}

}  // namespace

ExtendedError ExtendedErrorForCode(std::uint16_t code)
{
    using namespace dosError;
    switch (code) {
        case None: return {};
        case FileNotFound: return {code, errorClass::NotFound, action::Reenter, locus::BlockDevice};
        case PathNotFound: return {code, errorClass::NotFound, action::Reenter, locus::BlockDevice};
        case TooManyOpenFiles: return {code, errorClass::OutOfResource, action::Abort, locus::Unknown};
        case AccessDenied: return {code, errorClass::Authorization, action::Reenter, locus::BlockDevice};
        case InvalidHandle: return {code, errorClass::Application, action::Abort, locus::Unknown};
        case InsufficientMemory: return {code, errorClass::OutOfResource, action::Abort, locus::Memory};
        case BadEnvironment: return {code, errorClass::Application, action::Abort, locus::Memory};
        case BadFormat: return {code, errorClass::BadFormat, action::Reenter, locus::BlockDevice};
        case InvalidDrive: return {code, errorClass::NotFound, action::Reenter, locus::BlockDevice};
        case NotSameDevice: return {code, errorClass::Unknown, action::Reenter, locus::BlockDevice};
        case NoMoreFiles: return {code, errorClass::NotFound, action::Reenter, locus::BlockDevice};
        case WriteProtected: return {code, errorClass::Media, action::RetryAfterUser, locus::BlockDevice};
        case WriteFault: return {code, errorClass::Hardware, action::RetryAfterUser, locus::BlockDevice};
        case ReadFault: return {code, errorClass::Hardware, action::Retry, locus::BlockDevice};
        case SharingViolation: return {code, errorClass::Locked, action::DelayRetry, locus::BlockDevice};
        case FileExists: return {code, errorClass::AlreadyExists, action::Reenter, locus::BlockDevice};
        case InvalidParameter: return {code, errorClass::Application, action::Abort, locus::Unknown};
        default: return {code, errorClass::Unknown, action::Abort, locus::Unknown};
    }
}

ExtendedError ExtendedErrorForErrno(int err)
{
    using namespace dosError;
    switch (err) {
        case 0: return {};
        case ENOENT: return ExtendedErrorForCode(FileNotFound);
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP: return ExtendedErrorForCode(PathNotFound);
        case EMFILE:
        case ENFILE: return ExtendedErrorForCode(TooManyOpenFiles);
        case EACCES:
        case EPERM:
        case EISDIR:
        case ENOTEMPTY: return ExtendedErrorForCode(AccessDenied);
        case EBADF: return ExtendedErrorForCode(InvalidHandle);
        case ENOMEM: return ExtendedErrorForCode(InsufficientMemory);
        case E2BIG: return ExtendedErrorForCode(BadEnvironment);
        case ENOEXEC: return ExtendedErrorForCode(BadFormat);
        case ENXIO:
        case ENODEV: return ExtendedErrorForCode(InvalidDrive);
        case EXDEV: return ExtendedErrorForCode(NotSameDevice);
        case EROFS: return ExtendedErrorForCode(WriteProtected);
        // A full disk is reported as a write fault that the user can mend
        // (free space, then retry), but as lack of a resource rather than a
        // broken disk. DOS's 39 is reserved in its tables, and 82 "cannot make
        // directory entry" would be wrong when the data, not the entry, did
        // not fit.
        case ENOSPC:
        case EDQUOT: return {WriteFault, errorClass::OutOfResource, action::RetryAfterUser, locus::BlockDevice};
        case EIO: return ExtendedErrorForCode(ReadFault);
        case EBUSY:
        case ETXTBSY: return ExtendedErrorForCode(SharingViolation);
        case EEXIST: return ExtendedErrorForCode(FileExists);
        case EINVAL: return ExtendedErrorForCode(InvalidParameter);
        default: return ExtendedErrorForCode(GeneralFailure);
    }
}

ExtendedError LastExtendedError()
{
    return lastError;
}

void SetLastErrorFromErrno(int err)
{
    lastError = ExtendedErrorForErrno(err);
    lastErrno = err;
    lastDrive = 0;
}

void SetLastErrorFromWriteErrno(int err)
{
    lastError = err == EIO ? ExtendedErrorForCode(dosError::WriteFault) : ExtendedErrorForErrno(err);
    lastErrno = err;
    lastDrive = 0;
}

void SetLastDosError(std::uint16_t code)
{
    lastError = ExtendedErrorForCode(code);
    lastErrno = 0;
    lastDrive = 0;
}

void SetLastInvalidDrive(char drive)
{
    SetLastDosError(dosError::InvalidDrive);
    lastDrive = static_cast<char>(drive >= 'a' && drive <= 'z' ? drive - 'a' + 'A' : drive);
}

const char* LastErrorText()
{
    if (lastErrno != 0)
        return std::strerror(lastErrno);
    if (lastError.Code == dosError::InvalidDrive && lastDrive != 0) {
        // The sysop's mend is one setting away: say which.
        thread_local std::string text;
        const std::string letter(1, lastDrive);
        text = "Invalid drive " + letter + ": (KARVO_DRIVE_" + letter + " is not set)";
        return text.c_str();
    }
    return DosErrorText(lastError.Code);
}

}  // namespace platform

#include "platform/ExtendedError.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace platform {
namespace {

TEST(ExtendedError, MapsErrnoAsDosWould)
{
    struct Case {
        int Err;
        ExtendedError Dos;
    };
    const Case cases[] = {
        {0, {0, 0, 0, 0}},       {ENOENT, {2, 8, 3, 2}},  {ENOTDIR, {3, 8, 3, 2}},  {EMFILE, {4, 1, 4, 1}},
        {EACCES, {5, 3, 3, 2}},  {EPERM, {5, 3, 3, 2}},   {EISDIR, {5, 3, 3, 2}},   {EBADF, {6, 7, 4, 1}},
        {ENOMEM, {8, 1, 4, 5}},  {EXDEV, {17, 13, 3, 2}}, {EROFS, {19, 11, 7, 2}},  {ENOSPC, {29, 1, 7, 2}},
        {EIO, {30, 5, 1, 2}},    {EBUSY, {32, 10, 2, 2}}, {EEXIST, {80, 12, 3, 2}}, {EINVAL, {87, 7, 4, 1}},
        {EPIPE, {31, 13, 4, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Err);
        EXPECT_EQ(ExtendedErrorForErrno(c.Err), c.Dos);
    }
}

TEST(ExtendedError, RemembersTheLastFailure)
{
    SetLastErrorFromErrno(EEXIST);
    EXPECT_EQ(LastExtendedError().Code, 80);
    SetLastDosError(dosError::InvalidDrive);
    // The parentheses around the braced record keep its commas from splitting the macro's
    // arguments.
    EXPECT_EQ(LastExtendedError(), (ExtendedError{15, 8, 3, 2}));
    // Write failures have a mapping of their own: EIO must come back as WriteFault here.
    SetLastErrorFromWriteErrno(EIO);
    EXPECT_EQ(LastExtendedError().Code, dosError::WriteFault);
    SetLastErrorFromWriteErrno(EACCES);
    EXPECT_EQ(LastExtendedError().Code, dosError::AccessDenied);
}

}  // namespace
}  // namespace platform

#pragma once

#include <cstdint>

namespace platform {

// The DOS extended error information (INT 21h function 59h) of the last call
// of this layer that failed. Code is the DOS error code; Class, Action and
// Locus are the companion values DOS reports with it.
struct ExtendedError {
    std::uint16_t Code = 0;
    std::uint8_t Class = 0, Action = 0, Locus = 0;
    bool operator==(const ExtendedError&) const = default;
};

namespace dosError {
constexpr std::uint16_t None = 0;
constexpr std::uint16_t FileNotFound = 2;
constexpr std::uint16_t PathNotFound = 3;
constexpr std::uint16_t TooManyOpenFiles = 4;
constexpr std::uint16_t AccessDenied = 5;
constexpr std::uint16_t InvalidHandle = 6;
constexpr std::uint16_t InsufficientMemory = 8;
constexpr std::uint16_t BadEnvironment = 10;
constexpr std::uint16_t BadFormat = 11;
constexpr std::uint16_t InvalidDrive = 15;
constexpr std::uint16_t NotSameDevice = 17;
constexpr std::uint16_t NoMoreFiles = 18;
constexpr std::uint16_t WriteProtected = 19;
constexpr std::uint16_t WriteFault = 29;
constexpr std::uint16_t ReadFault = 30;
constexpr std::uint16_t GeneralFailure = 31;
constexpr std::uint16_t SharingViolation = 32;
constexpr std::uint16_t FileExists = 80;
constexpr std::uint16_t InvalidParameter = 87;
}  // namespace dosError

// The extended error of the last failing call of this layer (per thread).
ExtendedError LastExtendedError();
// Records errno `err` as the last error, for code that fails outside the layer.
void SetLastErrorFromErrno(int err);
// Like SetLastErrorFromErrno, but for a failed write: an I/O error is a write fault.
void SetLastErrorFromWriteErrno(int err);
// Records a DOS error code (with the class, action and locus DOS gives it).
void SetLastDosError(std::uint16_t code);
// Records 15 "Invalid drive" for the unmapped drive letter `drive`, whose
// words then name the setting that maps it.
void SetLastInvalidDrive(char drive);
// errno -> DOS error; an errno DOS has no word for becomes 31 "General failure".
ExtendedError ExtendedErrorForErrno(int err);
// DOS error code -> the full record DOS would report for it.
ExtendedError ExtendedErrorForCode(std::uint16_t code);

// The words for the last error, for a message to the sysop: the system's
// own text where the failure came from a system call ("No space left on
// device", "Permission denied"), else the DOS name of the code ("Invalid
// drive", "Invalid drive D: (KARVO_DRIVE_D is not set)" for an unmapped
// drive).
const char* LastErrorText();

}  // namespace platform

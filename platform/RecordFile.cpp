/*
 * Serves a file's records in order: Open must succeed before ReadRecord hands out anything.
 */
#include "platform/RecordFile.h"

#include "platform/ExtendedError.h"

namespace platform {

bool RecordFile::Open(std::string_view dosPath)
{
    File.reset();
    if (RecordSize == 0) {
        SetLastDosError(dosError::InvalidParameter);
        return false;
    }
    File = ByteFile::Open(dosPath, ByteFile::Mode::Read);
    return File.has_value();
}

bool RecordFile::ReadRecord(std::vector<std::uint8_t>& record)
{
    if (!File)
        return false;
    record.resize(RecordSize);
    // With 10-byte records a 25-byte file gives two; the 5 bytes left count as the end.
    if (File->Read(record.data(), RecordSize) != RecordSize) {
        record.clear();
        return false;
    }
    return true;
}

}  // namespace platform

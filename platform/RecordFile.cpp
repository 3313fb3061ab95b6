#include "platform/RecordFile.h"

#include "platform/ExtendedError.h"

namespace platform {

bool RecordFile::Open(std::string_view dosPath)
{
    file.reset();
    if (recordSize == 0) {
        SetLastDosError(dosError::InvalidParameter);
        return false;
    }
    file = ByteFile::Open(dosPath, ByteFile::Mode::Read);
    return file.has_value();
}

bool RecordFile::ReadRecord(std::vector<std::uint8_t>& record)
{
    if (!file)
        return false;
    record.resize(recordSize);
    if (file->Read(record.data(), recordSize) != recordSize) {
        record.clear();
        return false;
    }
    return true;
}

}  // namespace platform

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ByteFile.h"

namespace platform {

// Reads a file of fixed-size records in order, over a ByteFile it owns.
class RecordFile {
public:
    explicit RecordFile(std::size_t recordSize) : RecordSize(recordSize) {}

    // False (error 87) for a record size of 0, or when the file cannot be opened.
    bool Open(std::string_view dosPath);
    // The next whole record; false at the end. A partial last record is not returned.
    bool ReadRecord(std::vector<std::uint8_t>& record);
    bool Failed() const { return File && File->Failed(); }

private:
    std::size_t RecordSize;
    std::optional<ByteFile> File;
};

}  // namespace platform

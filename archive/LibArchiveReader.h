#pragma once

#include <memory>

#include "archive/ArchiveReader.h"

namespace archive {

class LibArchiveSession;

// Lists the archives of the formats that the program reads through
// libarchive (RAR 4 and 5, 7z, tar plain or compressed, CAB), one session
// per listing, with only the format of its type enabled. Names come in
// UTF-8 where the format declares its character set; a leading "./" is
// not listed, but the archiver is given the stored path whole.
class LibArchiveReader final : public ArchiveReader {
public:
    explicit LibArchiveReader(ArchiveType type);
    ~LibArchiveReader() override;

    void First(ArchiveEntry& entry) override;
    void Next(ArchiveEntry& entry) override;
    bool EndedAtDamage() const override { return Damaged; }

private:
    ArchiveType Type;
    std::unique_ptr<LibArchiveSession> Session;
    bool Damaged = false;
};

}  // namespace archive

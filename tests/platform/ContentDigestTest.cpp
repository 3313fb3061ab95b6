#include "platform/ContentDigest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/support/TempDir.h"

namespace {

using karvo::test::TempDir;

std::string Hex(const platform::Sha256::Digest& digest)
{
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : digest) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

TEST(ContentDigest, GivesTheSha256OfThePublishedExamples)
{
    struct Row {
        std::string Input;
        const char* Digest;
    };
    const Row rows[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Input.substr(0, 10));
        platform::Sha256 whole;
        whole.Update(row.Input.data(), row.Input.size());
        EXPECT_EQ(Hex(whole.Finish()), row.Digest);
        // Fed in uneven pieces, across the 64-byte blocks.
        platform::Sha256 pieces;
        for (std::size_t at = 0; at < row.Input.size(); at += 37)
            pieces.Update(row.Input.data() + at, std::min<std::size_t>(37, row.Input.size() - at));
        EXPECT_EQ(Hex(pieces.Finish()), row.Digest);
    }
}

TEST(ContentDigest, ReadsRegularFilesOnly)
{
    TempDir dir;
    const std::string file = dir.Write("ABC.TXT", "abc");
    ASSERT_TRUE(platform::DigestOfFile(file));
    EXPECT_EQ(Hex(*platform::DigestOfFile(file)), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_FALSE(platform::DigestOfFile(dir / "none"));
    EXPECT_FALSE(platform::DigestOfFile(dir.MakeDirectory("sub")));
}

}  // namespace

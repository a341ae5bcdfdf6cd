#include "foundation/io/ScrambledImage.h"

#include "foundation/excp/Exception.h"
#include "foundation/io/Decompress.h"
#include "foundation/security/PasswordStore.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace llib::io {
namespace {

// The file bound the picture readers pass: no container here comes near it.
constexpr std::uint64_t kLargest = std::uint64_t{1} << 20;

std::string le32(std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    return {static_cast<char>(u), static_cast<char>(u >> 8), static_cast<char>(u >> 16),
            static_cast<char>(u >> 24)};
}

std::string deflate(const std::string& data) {
    uLongf size = compressBound(data.size());
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef*>(out.data()), &size,
              reinterpret_cast<const Bytef*>(data.data()), data.size(), 9);
    out.resize(size);
    return out;
}

std::string container(const std::string& payload, std::int32_t inflatedSize, std::uint8_t key,
                      std::int32_t width = 800, std::int32_t height = 600) {
    std::string body = deflate(payload);
    for (char& c : body) {
        c = static_cast<char>(c ^ key);
    }
    return le32(0) + std::string(1, '\0') + le32(width) + le32(height) + le32(inflatedSize) + body;
}

class ScrambledImageTest : public ::testing::Test {
protected:
    void SetUp() override { security::PasswordStore::put("ltx", 0x5A17C3A5); }
    void TearDown() override { security::PasswordStore::put("ltx", 0); }
    testsupport::TempDir dir;
    const std::string picture = std::string("\x89PNG fake picture bytes ") + std::string(300, 'p');
};

TEST_F(ScrambledImageTest, UnpacksTheHeaderAndInflatesTheUnscrambledPayload) {
    dir.write("a.ltx", container(picture, static_cast<std::int32_t>(picture.size()), 0xA5, 64, 32));
    const ScrambledImage image = readScrambledImage(File(u"a.ltx"), "ltx", kLargest);
    EXPECT_EQ(image.width, 64);
    EXPECT_EQ(image.height, 32);
    EXPECT_EQ(std::string(image.image.bytes().begin(), image.image.bytes().end()), picture);
    // A larger capacity than needed is fine: the inflated size is what counts.
    dir.write("b.ltx", container(picture, 1 << 20, 0xA5));
    EXPECT_EQ(readScrambledImage(File(u"b.ltx"), "ltx", kLargest).image.size(),
              static_cast<std::int32_t>(picture.size()));
}

TEST_F(ScrambledImageTest, BadSizesWrongScramblingAndTruncationRaiseTheInflationTexts) {
    const auto n = static_cast<std::int32_t>(picture.size());
    // zlib's own answers: cut inside the data, the input runs out first
    // (Z_DATA_ERROR); cut only the checksum, the full buffer is the error.
    std::string cutData = container(picture, n, 0xA5);
    cutData.resize(cutData.size() - 10);
    std::string cutChecksum = container(picture, n, 0xA5);
    cutChecksum.resize(cutChecksum.size() - 4);
    struct Case {
        const char* name;
        std::string bytes;
        const char16_t* message;
    } cases[] = {
        {"small.ltx", container(picture, n / 2, 0xA5), u"Z_BUF_ERRORが発生しました。"},
        {"zero.ltx", container(picture, 0, 0xA5), u"Z_DATA_ERRORが発生しました。"},
        {"negative.ltx", container(picture, -5, 0xA5), u"Z_DATA_ERRORが発生しました。"},
        {"huge.ltx", container(picture, 0x7FFFFFFF, 0xA5), u"Z_MEM_ERRORが発生しました。"},
        {"wrongkey.ltx", container(picture, n, 0x11), u"Z_DATA_ERRORが発生しました。"},
        {"cutdata.ltx", cutData, u"Z_DATA_ERRORが発生しました。"},
        {"cutchecksum.ltx", cutChecksum, u"Z_BUF_ERRORが発生しました。"},
        {"header.ltx", le32(0) + std::string(1, '\0') + le32(1), nullptr},
    };
    for (const Case& c : cases) {
        dir.write(c.name, c.bytes);
        try {
            (void)readScrambledImage(File(LString(c.name)), "ltx", kLargest);
            ADD_FAILURE() << c.name;
        } catch (const excp::IOException& e) {
            if (c.message) {
                EXPECT_EQ(e.getMessage(), c.message) << c.name;
            }
        } catch (const excp::EOFException&) {
            EXPECT_EQ(c.message, nullptr) << c.name;
        }
    }
}

TEST(Decompress, RejectsSizesFromTheHeaderBeforeAllocating) {
    ByteArray target(3, reinterpret_cast<const std::uint8_t*>("old"));
    EXPECT_THROW((void)decompress(kMaxInflatedSize + 1, ByteArray(), target), excp::IOException);
    EXPECT_EQ(target.size(), 3); // untouched on failure
}

// The buffer zlib inflates into may be smaller than the header's size when
// the stream could never fill it; the answers must stay those of the full
// size, for the densest stream zlib writes as for a cut one.
TEST(Decompress, AnswersAsTheHeaderSizeForTheDensestAndTheCutStreams) {
    const std::string zeros(16 << 20, '\0');
    const std::string dense = deflate(zeros);
    ASSERT_GT(zeros.size() / dense.size(), 1024u); // near deflate's densest
    const ByteArray source(static_cast<std::int32_t>(dense.size()),
                           reinterpret_cast<const std::uint8_t*>(dense.data()));
    const auto n = static_cast<std::int32_t>(zeros.size());
    for (const std::int32_t size : {n, n + 1, kMaxInflatedSize}) {
        ByteArray target;
        ASSERT_TRUE(decompress(size, source, target)) << size;
        EXPECT_TRUE(target.bytes() == std::vector<std::uint8_t>(zeros.size(), 0)) << size;
    }
    ByteArray target;
    try {
        (void)decompress(n - 1, source, target);
        ADD_FAILURE() << "a size one short inflated";
    } catch (const excp::IOException& e) {
        EXPECT_EQ(e.getMessage(), u"Z_BUF_ERRORが発生しました。");
    }
    // Without its checksum the stream runs out with room to spare: corrupt
    // data, not a full buffer, whatever the room that is really allocated.
    const std::string cut = dense.substr(0, dense.size() - 4);
    const ByteArray cutSource(static_cast<std::int32_t>(cut.size()),
                              reinterpret_cast<const std::uint8_t*>(cut.data()));
    for (const std::int32_t size : {n + 1, kMaxInflatedSize}) {
        try {
            (void)decompress(size, cutSource, target);
            ADD_FAILURE() << "a cut stream inflated, size " << size;
        } catch (const excp::IOException& e) {
            EXPECT_EQ(e.getMessage(), u"Z_DATA_ERRORが発生しました。") << size;
        }
    }
}

} // namespace
} // namespace llib::io

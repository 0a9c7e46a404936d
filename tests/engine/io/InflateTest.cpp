/*
 * Compresses sample data with zlib itself and checks that engine::inflateData restores it from
 * both zlib and gzip wrappers. Damaged, oversized or uncompressed input must fail and leave the
 * output as it was.
 */
#include "engine/io/Inflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace {

enum class Wrapper { Zlib, Gzip };
void PrintTo(const Wrapper& c, std::ostream* os) {
    *os << (c == Wrapper::Zlib ? "Zlib" : "Gzip");
}

std::vector<uint8_t> compress(const std::vector<uint8_t>& data, Wrapper wrapper) {
    z_stream stream{};
    // 16 added to the window bits asks deflate for a gzip wrapper.
    EXPECT_EQ(
        deflateInit2(&stream, 9, Z_DEFLATED, wrapper == Wrapper::Gzip ? 15 + 16 : 15, 8, Z_DEFAULT_STRATEGY),
        Z_OK);
    // deflateBound gives the worst-case size, so the single Z_FINISH call below can finish the
    // stream; the buffer is then cut to the bytes written.
    std::vector<uint8_t> out(deflateBound(&stream, data.size()));
    // zlib declares next_in without const by default, though deflate only reads from it.
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Compressible but not trivial: a repeating ramp with a drifting phase.
std::vector<uint8_t> sampleData(size_t size) {
    std::vector<uint8_t> data(size);
    // The ramp repeats every 256 bytes and shifts by one every 1000: at i = 1000 the sum is 7001,
    // which is stored as 89.
    for (size_t i = 0; i < size; ++i)
        data[i] = static_cast<uint8_t>((i * 7 + i / 1000) & 0xFF);
    return data;
}

class InflateStream : public testing::TestWithParam<Wrapper> {};

TEST_P(InflateStream, RestoresTheOriginal) {
    // From a single byte up to a size that makes an output buffer grow well past the packed
    // length.
    for (size_t size : {size_t{1}, size_t{100}, size_t{300000}}) {
        const auto original = sampleData(size);
        const auto packed = compress(original, GetParam());
        std::vector<uint8_t> out;
        ASSERT_TRUE(engine::inflateData(packed.data(), packed.size(), out)) << size;
        EXPECT_EQ(out, original);
    }
}

TEST_P(InflateStream, TruncatedOrCorruptFailsAndLeavesOutputAlone) {
    const auto packed = compress(sampleData(50000), GetParam());
    std::vector<uint8_t> corrupt = packed;
    corrupt[corrupt.size() / 2] ^= 0xFF;
    std::vector<uint8_t> badChecksum = packed;
    // A zlib stream ends in its Adler-32 checksum, a gzip stream in the stored length that follows
    // the CRC. The flipped bit therefore hits the checksum in one and the length in the other, and
    // both must be verified.
    badChecksum.back() ^= 0x01;
    // The cuts fall inside the header, halfway, and one byte before the end, where the data is
    // complete but the trailer is not.
    const std::vector<std::vector<uint8_t>> cases = {
        {packed.begin(), packed.begin() + 1},
        {packed.begin(), packed.begin() + static_cast<ptrdiff_t>(packed.size() / 2)},
        {packed.begin(), packed.end() - 1},
        corrupt,
        badChecksum,
    };
    for (const auto& bytes : cases) {
        std::vector<uint8_t> out = {42};
        EXPECT_FALSE(engine::inflateData(bytes.data(), bytes.size(), out)) << bytes.size() << " bytes";
        EXPECT_EQ(out, std::vector<uint8_t>{42});
    }
}

TEST_P(InflateStream, RespectsTheOutputCap) {
    const auto original = sampleData(100000);
    const auto packed = compress(original, GetParam());
    std::vector<uint8_t> out;
    // The cap is inclusive: 100000 bytes fit a cap of 100000 and fail at 99999.
    EXPECT_TRUE(engine::inflateData(packed.data(), packed.size(), out, original.size()));
    EXPECT_FALSE(engine::inflateData(packed.data(), packed.size(), out, original.size() - 1));
}

INSTANTIATE_TEST_SUITE_P(Inflate, InflateStream, testing::Values(Wrapper::Zlib, Wrapper::Gzip),
                         [](const auto& info) { return info.param == Wrapper::Zlib ? "Zlib" : "Gzip"; });

TEST(Inflate, DecompressionBombStopsAtTheDefaultCap) {
    // One byte over the default cap, so the smallest possible excess must be refused, with no
    // partial output left behind.
    const std::vector<uint8_t> zeros(engine::kDefaultInflateLimit + 1, 0);
    const auto packed = compress(zeros, Wrapper::Gzip);
    std::vector<uint8_t> out;
    EXPECT_FALSE(engine::inflateData(packed.data(), packed.size(), out));
    EXPECT_TRUE(out.empty());
}

TEST(Inflate, RefusesEmptyAndUncompressedInput) {
    std::vector<uint8_t> out;
    const std::vector<uint8_t> plain = {'p', 'l', 'a', 'i', 'n', ' ', 't', 'e', 'x', 't'};
    EXPECT_FALSE(engine::inflateData(nullptr, 0, out));
    // A valid pointer with length 0 counts as empty too. The full text then fails on its header:
    // 'p' is 0x70, which starts neither a zlib nor a gzip stream.
    EXPECT_FALSE(engine::inflateData(plain.data(), 0, out));
    EXPECT_FALSE(engine::inflateData(plain.data(), plain.size(), out));
}

}  // namespace

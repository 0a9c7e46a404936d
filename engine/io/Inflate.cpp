/*
 * Unpacks a compressed buffer in steps of up to 16 KiB: zlib gets more input when it has none
 * left, inflates into a chunk on the stack, and the chunk is appended to a private result.
 * Reaching the end of the stream is the one way to succeed, and bytes after that end are ignored.
 */
#include "engine/io/Inflate.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace engine {

bool inflateData(const uint8_t* data, size_t length, std::vector<uint8_t>& out, size_t maxOut) {
    if (!data || length == 0) return false;
    z_stream stream{};
    // 15 window bits, +32: accept both zlib and gzip headers.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) return false;

    std::vector<uint8_t> result;
    result.reserve(std::min(maxOut, length * 4));
    uint8_t chunk[16384];
    size_t remaining = length;
    const uint8_t* next = data;
    bool ok = false;
    for (;;) {
        if (stream.avail_in == 0 && remaining > 0) {
            // avail_in is a uInt, so input longer than UINT_MAX goes in by pieces.
            const size_t feed = std::min<size_t>(remaining, UINT_MAX);
            stream.next_in = const_cast<Bytef*>(next);
            stream.avail_in = static_cast<uInt>(feed);
            next += feed;
            remaining -= feed;
        }
        stream.next_out = chunk;
        stream.avail_out = sizeof chunk;
        const int status = inflate(&stream, Z_NO_FLUSH);
        const size_t produced = sizeof chunk - stream.avail_out;
        // Comparing with the room left cannot wrap, because the result never grows past maxOut.
        // With maxOut 20000 and 16384 bytes held, 3616 more bytes fit and 3617 fail.
        if (produced > maxOut - result.size()) break;
        result.insert(result.end(), chunk, chunk + produced);
        if (status == Z_STREAM_END) {
            ok = true;
            break;
        }
        // Anything but progress is corrupt data; progress with no input left is a cut-off stream.
        if (status != Z_OK) break;
        if (produced == 0 && stream.avail_in == 0 && remaining == 0) break;
    }
    inflateEnd(&stream);
    if (ok) out = std::move(result);
    return ok;
}

}  // namespace engine

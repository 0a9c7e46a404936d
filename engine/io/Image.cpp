/*
 * Holds one picture as RGBA8 pixels, filled from a file, from encoded bytes or from raw pixels,
 * and writes it out as PNG or JPEG. Both encoded sources end in decode, which chooses a decoder by
 * signature and touches the members only after it has succeeded. Size, alpha flags and pixels
 * describe each other, so they are replaced together. Encoding and saving first fetch
 * straight-alpha pixels through straightPixels, since the stored ones may be premultiplied.
 */
#include "engine/io/Image.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/CappedRead.h"
#include "engine/io/DecodedImage.h"
#include "engine/io/FileLimits.h"
#include "engine/io/JpegCodec.h"
#include "engine/io/PixelAlpha.h"
#include "engine/io/PngCodec.h"
#include "engine/io/TemporaryFile.h"
#include "engine/io/TiffCodec.h"
#if VF_WITH_WEBP
#include "engine/io/WebpCodec.h"
#endif

namespace engine {
namespace {

// "shot.PNG" gives ".png", but a file named just ".png" has no extension and gives "". The lambda
// takes unsigned char because tolower is undefined for negative char values.
std::string lowerExtension(const std::string& path) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// Writes beside the target and renames, so a failed save never leaves half a file behind, and a
// link planted at either name is never written through.
bool writeFileReplacing(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    detail::TemporaryFile temporary;
    // The chain stops at the first step that fails and leaves its reason in `error`. Syncing comes
    // before the move so that the final name does not appear ahead of the data on disk.
    return temporary.create(path + ".part", error) && temporary.write(bytes.data(), bytes.size(), error) &&
           temporary.sync(error) && temporary.moveTo(path, error);
}

}  // namespace

bool Image::initWithImageFile(const std::string& fullPath) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (fullPath.empty()) error = "empty path";
    // An empty path skips the read and keeps its own reason for the log.
    if (!error.empty() ||
        detail::readFileCapped(fullPath, FileLimits::kPicture, bytes, error) != detail::ReadStatus::Ok) {
        logError("Image: cannot read '%s': %s", fullPath.c_str(), error.c_str());
        return false;
    }
    return decode(bytes.data(), bytes.size(), fullPath);
}

bool Image::initWithImageData(const uint8_t* data, size_t length) {
    return decode(data, length, "<memory>");
}

bool Image::decode(const uint8_t* data, size_t length, const std::string& name) {
    // Decoding goes into a local, so a failure halfway leaves the current picture intact.
    detail::DecodedImage decoded;
    std::string error;
    bool ok = false;
    if (!data || length == 0)
        error = "no data";
    else if (detail::isPngSignature(data, length))
        ok = detail::decodePng(data, length, decoded, error);
    else if (detail::isJpegSignature(data, length))
        ok = detail::decodeJpeg(data, length, decoded, error);
    else if (detail::isTiffSignature(data, length))
        ok = detail::decodeTiff(data, length, decoded, error);
#if VF_WITH_WEBP
    else if (detail::isWebpSignature(data, length))
        ok = detail::decodeWebp(data, length, decoded, error);
#endif
    else
        error = "unknown format";
    if (!ok) {
        logError("Image: cannot decode '%s': %s", name.c_str(), error.c_str());
        return false;
    }
    m_width = decoded.width;
    m_height = decoded.height;
    m_hasAlpha = decoded.hasAlpha;
    // This must be reset when an image is reused: a flag left from an earlier premultiplied
    // picture would make premultiplyAlpha skip the new one and straightPixels divide colours that
    // were never multiplied.
    m_premultiplied = false;
    m_pixels = std::move(decoded.pixels);
    return true;
}

bool Image::initWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied) {
    // Negative sides become 0 before the conversion to unsigned, so -5 is refused as "empty image"
    // instead of wrapping to a huge number.
    const char* problem =
        rgba ? detail::imageSizeProblem(width > 0 ? width : 0, height > 0 ? height : 0) : "no pixel data";
    if (problem) {
        logError("Image: cannot take raw pixels %dx%d: %s", width, height, problem);
        return false;
    }
    // Rows must be packed without padding: a 2x3 picture reads 24 bytes. `rgba` must not point
    // into this image's own pixels, since assign may free them while copying.
    m_pixels.assign(rgba, rgba + size_t(width) * size_t(height) * 4);
    m_width = width;
    m_height = height;
    // Set without looking at the pixels, so a fully opaque raw picture also reports alpha.
    m_hasAlpha = true;
    m_premultiplied = premultiplied;
    return true;
}

void Image::premultiplyAlpha() {
    // A second pass would darken the colours again: 200 at alpha 128 becomes about 100, then about
    // 50.
    if (m_premultiplied) return;
    detail::premultiplyPixels(m_pixels.data(), m_pixels.size() / 4);
    m_premultiplied = true;
}

Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Color4B(0, 0, 0, 0);
    // In a picture 10 pixels wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92. The values come
    // back as stored, premultiplied or not.
    const uint8_t* p = m_pixels.data() + (size_t(y) * size_t(m_width) + size_t(x)) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

// The result points either into m_pixels or into `scratch`, so the caller must keep both alive and
// unchanged while using it.
const uint8_t* Image::straightPixels(std::vector<uint8_t>& scratch) const {
    if (m_pixels.empty()) return nullptr;
    if (!m_premultiplied) return m_pixels.data();
    // Works on a copy because the image itself must stay premultiplied; this briefly doubles the
    // memory for the pixels.
    scratch = m_pixels;
    detail::unpremultiplyPixels(scratch.data(), scratch.size() / 4);
    return scratch.data();
}

bool Image::encodeJpeg(std::vector<uint8_t>& out, int quality) const {
    std::vector<uint8_t> scratch;
    std::string error;
    if (!detail::encodeJpeg(straightPixels(scratch), m_width, m_height, quality, out, error)) {
        logError("Image: cannot encode JPEG: %s", error.c_str());
        return false;
    }
    return true;
}

bool Image::encodePng(std::vector<uint8_t>& out, bool withAlpha) const {
    std::vector<uint8_t> scratch;
    std::string error;
    if (!detail::encodePng(straightPixels(scratch), m_width, m_height, withAlpha, out, error)) {
        logError("Image: cannot encode PNG: %s", error.c_str());
        return false;
    }
    return true;
}

bool Image::saveToFile(const std::string& path, bool isToRGB) const {
    const std::string ext = lowerExtension(path);
    std::vector<uint8_t> scratch;
    const uint8_t* pixels = straightPixels(scratch);
    std::vector<uint8_t> bytes;
    std::string error;
    bool ok = false;
    if (ext == ".jpg" || ext == ".jpeg")
        ok = detail::encodeJpeg(pixels, m_width, m_height, 90, bytes, error);
    else if (ext == ".png")
        ok = detail::encodePng(pixels, m_width, m_height, !isToRGB, bytes, error);
    else
        error = "unsupported extension";
    // Nothing is written unless encoding succeeded, so an unsupported extension or a failed encode
    // leaves an existing file alone.
    if (ok) ok = writeFileReplacing(path, bytes, error);
    if (!ok) logError("Image: cannot save '%s': %s", path.c_str(), error.c_str());
    return ok;
}

// Fields are copied one by one, so a field added to the class must be added here too.
Image* Image::copy() const {
    auto* image = new Image();
    image->m_width = m_width;
    image->m_height = m_height;
    image->m_hasAlpha = m_hasAlpha;
    image->m_premultiplied = m_premultiplied;
    image->m_pixels = m_pixels;
    return image;
}

}  // namespace engine

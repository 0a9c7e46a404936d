#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"

namespace engine {

// A picture in memory: RGBA8 pixels, rows from the top. Decodes PNG, JPEG and TIFF by content (and
// WebP in the browser build) and encodes PNG and JPEG. Every failure logs one line and leaves the image as it
// was.
class Image : public Ref {
public:
    Image() = default;

    // Reads the file and decodes it by its content, whatever its extension.
    bool initWithImageFile(const std::string& fullPath);
    // Detects PNG, JPEG, TIFF (or WebP) by signature. Safe on arbitrary bytes.
    bool initWithImageData(const uint8_t* data, size_t length);
    // Copies width × height RGBA8 pixels.
    bool initWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied);

    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    const uint8_t* getData() const { return m_pixels.data(); }
    uint8_t* getMutableData() { return m_pixels.data(); }
    size_t getDataLength() const { return m_pixels.size(); }
    // True when the source had an alpha channel or a transparent colour.
    bool hasAlpha() const { return m_hasAlpha; }
    // Decoders produce straight alpha; only premultiplyAlpha() or raw data make this true.
    bool isPremultipliedAlpha() const { return m_premultiplied; }
    void premultiplyAlpha();
    // A transparent black pixel when (x, y) lies outside; y counts from the top.
    Color4B getPixel(int x, int y) const;

    // By extension: ".png" (with alpha unless isToRGB) or ".jpg"/".jpeg" (quality 90, no alpha).
    // The file is replaced only once it is completely written.
    bool saveToFile(const std::string& path, bool isToRGB = true) const;
    bool encodeJpeg(std::vector<uint8_t>& out, int quality = 90) const;
    bool encodePng(std::vector<uint8_t>& out, bool withAlpha) const;

    // A new image (reference count 1, owned by the caller) with the same pixels.
    Image* copy() const;

private:
    bool decode(const uint8_t* data, size_t length, const std::string& name);
    // The pixels with straight alpha, as the encoders want them; nullptr when there are none.
    const uint8_t* straightPixels(std::vector<uint8_t>& scratch) const;

    int m_width = 0;
    int m_height = 0;
    bool m_hasAlpha = false;
    bool m_premultiplied = false;
    std::vector<uint8_t> m_pixels;
};

}  // namespace engine

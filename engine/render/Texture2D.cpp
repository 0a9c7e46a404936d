#include "engine/render/Texture2D.h"

#include "engine/base/Log.h"
#include "engine/io/Image.h"
#include "engine/render/RendererBase.h"

namespace engine {

Texture2D* Texture2D::createDetached(int pixelsWide, int pixelsHigh, bool premultiplied) {
    return new Texture2D(nullptr, 0, pixelsWide, pixelsHigh, premultiplied);
}

Texture2D::Texture2D(detail::RendererBase* owner, uint32_t name, int pixelsWide, int pixelsHigh,
                     bool premultiplied)
    : m_owner(owner), m_name(name), m_premultiplied(premultiplied) {
    setSize(pixelsWide, pixelsHigh);
}

Texture2D::~Texture2D() {
    if (m_owner) m_owner->textureDestroyed(this);
    safeRelease(m_keptImage);
}

void Texture2D::setSize(int pixelsWide, int pixelsHigh) {
    m_pixelsWide = pixelsWide > 0 ? pixelsWide : 0;
    m_pixelsHigh = pixelsHigh > 0 ? pixelsHigh : 0;
}

void Texture2D::setKeptImage(Image* image) {
    assignRetained(m_keptImage, image);
}

bool Texture2D::loadSourceImage(Image& out) const {
    if (m_keptImage) {
        return out.initWithRawData(m_keptImage->getData(), m_keptImage->getWidth(), m_keptImage->getHeight(),
                                   m_keptImage->isPremultipliedAlpha());
    }
    if (m_sourcePath.empty()) return false;
    if (!out.initWithImageFile(m_sourcePath)) {
        logError("Texture2D: cannot reload picture '%s'", m_sourcePath.c_str());
        return false;
    }
    return true;
}

void Texture2D::detach() {
    m_owner = nullptr;
    m_name = 0;
}

}  // namespace engine

#include "DressUp/DressPhoto.h"

#include "Component/Util.h"
#include "Shell/AlumnAdapter.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Image.h"
#include "engine/nodes/RenderTexture.h"

std::string DressPhoto::take(engine::Node* page, engine::Node* hidden) {
    if (!page) return "";
    const engine::Size& size = page->getContentSize();
    engine::RenderTexture* texture =
        engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height));
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    if (texture && renderer) {
        const bool hiddenWasVisible = hidden && hidden->isVisible();
        // The page blinks when it opens; a photo taken then must not come out empty.
        const bool pageWasVisible = page->isVisible();
        if (hidden) hidden->setVisible(false);
        page->setVisible(true);
        texture->beginWithClear(0.f, 0.f, 0.f, 0.f);
        page->visit(renderer, engine::AffineTransform::identity());
        texture->end();
        page->setVisible(pageWasVisible);
        if (hidden) hidden->setVisible(hiddenWasVisible);
    } else {
        engine::log("DressPhoto: nothing to draw the photo with");
    }

    // The pixels are read and encoded once: the gallery gets a copy of the file written here.
    engine::Image* image = texture ? texture->newImage() : nullptr;
    if (texture && !image) engine::logError("DressPhoto: cannot read the photo's pixels");
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + Util::getPhotoFileName();
    const bool saved = image && image->saveToFile(path, true);

    // Without an image the gallery save reports the failure to the player.
    AlumnAdapter::saveToAlumn(image, saved ? path : std::string());
    if (image) image->release();
    return saved ? path : std::string();
}

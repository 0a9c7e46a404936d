#pragma once

#include "autoplay/ScenePlayer.h"

// Opens each of the three item pickers in turn and picks an item from it, then presses next for
// the finish page and the photo button on it, once.
class DressUpPlayer : public ScenePlayer {
public:
    const char* sceneName() const override { return "DressUpLayer"; }
    void reset() override;
    void play(engine::Node* layer, Hand& hand) override;

    // Whether the finish page was seen with its photo button.
    bool reachedFinishPage() const { return m_finishPage; }
    bool pressedPhoto() const { return m_pressedPhoto; }

private:
    int m_picked = 0;
    bool m_finishPage = false;
    bool m_pressedPhoto = false;
};

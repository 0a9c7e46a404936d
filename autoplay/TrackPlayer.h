#pragma once

#include "autoplay/ScenePlayer.h"

// Draws the trail in one stroke from footprint to footprint (the trail's FootPrint children, tags
// 0 to 5) once all six are shown and the hand that shows the way has come and gone (or, without
// its picture, after the time it would take). A stroke that did not take is tried again; after a
// few, tries start one footprint further on, to finish a line already drawn part of the way.
class TrackPlayer : public ScenePlayer {
public:
    const char* sceneName() const override { return "TrackLayer"; }
    void reset() override;
    void play(engine::Node* layer, Hand& hand) override;

private:
    int m_attempts = 0;
    int m_readyFrames = 0;
    bool m_sawHint = false;
    bool m_hintGone = false;
};

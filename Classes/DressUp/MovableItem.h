#pragma once

#include <string>

#include "DressUp/ItemBase.h"
#include "engine/base/Geometry.h"

// An ItemBase that follows the finger, but only while its centre stays inside the move rect (edges
// included); a refused move is lost, not clamped. It can play a select sound when picked up and a
// moving sound while dragged; both stop when the drag ends.
class MovableItem : public ItemBase {
public:
    // Null (with the texture cache's log line) when the picture cannot be loaded.
    static MovableItem* create(const std::string& fileName);
    const char* getClassName() const override { return "MovableItem"; }

    // Also sets the move rect to the visible screen.
    bool initWithFile(const std::string& fileName) override;

    // World design units.
    void setMoveRect(const engine::Rect& rect) { m_moveRect = rect; }
    const engine::Rect& getMoveRect() const { return m_moveRect; }
    // Empty names play nothing.
    void setSelectSoundEffect(const std::string& name) { m_sSelectSound = name; }
    void setMovingSoundEffect(const std::string& name) { m_sMovingSound = name; }
    void setMovingSoundEffectLoop(bool loop) { m_bMovingSoundLoop = loop; }

    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

protected:
    MovableItem() = default;
    // The work done when a drag ends: the sounds stop.
    virtual void _touchEndDoing();

private:
    void _stopSoundEffect();

    engine::Rect m_moveRect;
    std::string m_sSelectSound;
    unsigned int m_uSelectSoundHandle = 0;
    std::string m_sMovingSound;
    unsigned int m_uMovingSoundHandle = 0;
    bool m_bMovingSoundLoop = true;
};

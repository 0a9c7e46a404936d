/*
 * Translates SDL mouse, finger and key events into touches and back keys queued on the director.
 * handle takes one event, converts its position to drawable pixels and records which touches are
 * down and where. cancelAll uses that record to end them all at their last positions. Releases
 * that arrive after that find no touch on record and are swallowed, so the engine gets no second
 * end for the same touch.
 */
#include "desktop/host/SdlInput.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/KeypadDispatcher.h"

namespace {

using engine::TouchPhase;

void queue(TouchPhase phase, int id, float px, float py) {
    engine::Director::getInstance()->queueTouch(phase, id, px, py);
}

bool isBackKey(SDL_Scancode code) {
    return code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_BACKSPACE || code == SDL_SCANCODE_AC_BACK;
}

}  // namespace

// With a window 800 wide and a drawable 1600 wide, x = 100 becomes 200. A window size of zero
// leaves the coordinate unscaled, which avoids a division by zero.
void SdlInput::pixelsFromWindow(int x, int y, float& px, float& py) const {
    int windowW = 0, windowH = 0, drawableW = 0, drawableH = 0;
    SDL_GetWindowSize(m_window, &windowW, &windowH);
    SDL_GL_GetDrawableSize(m_window, &drawableW, &drawableH);
    px = windowW > 0 ? static_cast<float>(x) * drawableW / windowW : static_cast<float>(x);
    py = windowH > 0 ? static_cast<float>(y) * drawableH / windowH : static_cast<float>(y);
}

// SDL gives finger positions as fractions of the window, so they are multiplied by the drawable
// size directly.
void SdlInput::pixelsFromFinger(float x, float y, float& px, float& py) const {
    int drawableW = 0, drawableH = 0;
    SDL_GL_GetDrawableSize(m_window, &drawableW, &drawableH);
    px = x * static_cast<float>(drawableW);
    py = y * static_cast<float>(drawableH);
}

int SdlInput::fingerId(SDL_FingerID finger) {
    if (auto known = m_fingers.find(finger); known != m_fingers.end()) return known->second.id;
    // The search starts at 1 because the mouse uses 0. If fingers 1 and 2 are down and 1 lifts,
    // the next new finger gets 1 again.
    int id = 1;
    while (std::any_of(m_fingers.begin(), m_fingers.end(),
                       [id](const auto& entry) { return entry.second.id == id; }))
        ++id;
    m_fingers[finger].id = id;
    return id;
}

bool SdlInput::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also reports touches as a mouse; those arrive as fingers already.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
                return false;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // A second press or a release without a press changes nothing; it counts as handled
            // but queues no touch.
            if (down == m_mouseDown) return true;
            m_mouseDown = down;
            pixelsFromWindow(event.button.x, event.button.y, m_mouseX, m_mouseY);
            queue(down ? TouchPhase::Began : TouchPhase::Ended, 0, m_mouseX, m_mouseY);
            return true;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !m_mouseDown) return false;
            pixelsFromWindow(event.motion.x, event.motion.y, m_mouseX, m_mouseY);
            queue(TouchPhase::Moved, 0, m_mouseX, m_mouseY);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // This test must come before fingerId, which would register an unknown finger as a new
            // touch.
            if (event.type != SDL_FINGERDOWN && !m_fingers.count(event.tfinger.fingerId)) return true;
            const int id = fingerId(event.tfinger.fingerId);
            Finger& finger = m_fingers[event.tfinger.fingerId];
            pixelsFromFinger(event.tfinger.x, event.tfinger.y, finger.x, finger.y);
            const TouchPhase phase = event.type == SDL_FINGERDOWN ? TouchPhase::Began
                                     : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                                  : TouchPhase::Moved;
            queue(phase, id, finger.x, finger.y);
            // Erasing the finger frees its id, so it has to wait until the end has been queued.
            if (phase == TouchPhase::Ended) m_fingers.erase(event.tfinger.fingerId);
            return true;
        }
        case SDL_KEYDOWN:
            if (!isBackKey(event.key.keysym.scancode)) return false;
            // Holding the key down sends repeats; only the first press is queued.
            if (!event.key.repeat) engine::Director::getInstance()->queueKey(engine::KeyCode::Back);
            return true;
        default:
            return false;
    }
}

void SdlInput::cancelAll() {
    if (m_mouseDown) queue(TouchPhase::Cancelled, 0, m_mouseX, m_mouseY);
    m_mouseDown = false;
    for (const auto& [key, finger] : m_fingers)
        queue(TouchPhase::Cancelled, finger.id, finger.x, finger.y);
    m_fingers.clear();
}

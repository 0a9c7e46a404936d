/*
 * Browser mouse, touch and key callbacks become touches and back-key presses queued on the
 * engine's Director. Each callback gets the WebInput back through its user-data pointer, scales
 * the event position and stores it before queueing. The stored mouse flag and finger map decide
 * which later moves and releases count, and they let cancelAll() end open touches without an event
 * to read a position from.
 */
#include "web/host/WebInput.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Director.h"
#include "engine/core/KeypadDispatcher.h"

namespace {

using engine::TouchPhase;

void queue(TouchPhase phase, int id, float px, float py) {
    engine::Director::getInstance()->queueTouch(phase, id, px, py);
}

}  // namespace

// The callbacks keep this pointer as user data, so the object must outlive their registration.
void WebInput::install() {
    emscripten_set_mousedown_callback(m_canvas, this, true, &WebInput::onMouse);
    // Moves and releases outside the canvas still belong to a drag that started on it.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebInput::onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebInput::onMouse);
    // Touch events keep going to the element where the touch began, so the canvas is enough even
    // when a finger slides off it.
    emscripten_set_touchstart_callback(m_canvas, this, true, &WebInput::onTouch);
    emscripten_set_touchmove_callback(m_canvas, this, true, &WebInput::onTouch);
    emscripten_set_touchend_callback(m_canvas, this, true, &WebInput::onTouch);
    emscripten_set_touchcancel_callback(m_canvas, this, true, &WebInput::onTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, true, &WebInput::onKey);
}

// With a 1600-pixel buffer shown 800 CSS pixels wide, x = 100 becomes 200. No canvas offset is
// subtracted, so the canvas must sit at the viewport's top left corner. A zero CSS size passes the
// coordinate through unscaled, avoiding a division by zero.
void WebInput::pixelsFromPage(double x, double y, float& px, float& py) const {
    int width = 0, height = 0;
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_canvas_element_size(m_canvas, &width, &height);
    emscripten_get_element_css_size(m_canvas, &cssWidth, &cssHeight);
    px = static_cast<float>(cssWidth > 0.0 ? x * width / cssWidth : x);
    py = static_cast<float>(cssHeight > 0.0 ? y * height / cssHeight : y);
}

// A known identifier keeps its id; with ids 1 and 3 taken, a new finger gets 2.
int WebInput::touchId(int identifier) {
    if (auto known = m_fingers.find(identifier); known != m_fingers.end()) return known->second.id;
    int id = 1;
    while (std::any_of(m_fingers.begin(), m_fingers.end(),
                       [id](const auto& entry) { return entry.second.id == id; }))
        ++id;
    m_fingers[identifier].id = id;
    return id;
}

EM_BOOL WebInput::onMouse(int type, const EmscriptenMouseEvent* event, void* self) {
    auto* input = static_cast<WebInput*>(self);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        if (!input->m_mouseDown) return false;
        input->pixelsFromPage(event->clientX, event->clientY, input->m_mouseX, input->m_mouseY);
        queue(TouchPhase::Moved, 0, input->m_mouseX, input->m_mouseY);
        return true;
    }
    if (event->button != 0) return false;
    const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    // A repeated press is consumed without a second Began; a release with no press recorded is
    // left to the page.
    if (down == input->m_mouseDown) return down;
    input->m_mouseDown = down;
    input->pixelsFromPage(event->clientX, event->clientY, input->m_mouseX, input->m_mouseY);
    queue(down ? TouchPhase::Began : TouchPhase::Ended, 0, input->m_mouseX, input->m_mouseY);
    return true;
}

EM_BOOL WebInput::onTouch(int type, const EmscriptenTouchEvent* event, void* self) {
    auto* input = static_cast<WebInput*>(self);
    const TouchPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? TouchPhase::Began
                             : type == EMSCRIPTEN_EVENT_TOUCHEND  ? TouchPhase::Ended
                             : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? TouchPhase::Moved
                                                                  : TouchPhase::Cancelled;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& point = event->touches[i];
        if (!point.isChanged) continue;
        const int identifier = static_cast<int>(point.identifier);
        // After cancelAll(), a finger still on the screen stays ignored until it starts a new
        // touch.
        if (phase != TouchPhase::Began && !input->m_fingers.count(identifier)) continue;
        const int id = input->touchId(identifier);
        Finger& finger = input->m_fingers[identifier];
        input->pixelsFromPage(point.clientX, point.clientY, finger.x, finger.y);
        queue(phase, id, finger.x, finger.y);
        // Erasing comes last because finger refers into the map; it also frees the id for reuse.
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) input->m_fingers.erase(identifier);
    }
    return true;
}

EM_BOOL WebInput::onKey(int, const EmscriptenKeyboardEvent* event, void*) {
    if (std::strcmp(event->key, "Escape") != 0 && std::strcmp(event->key, "Backspace") != 0) return false;
    // Auto-repeats of a held key are consumed too, but queue nothing.
    if (!event->repeat) engine::Director::getInstance()->queueKey(engine::KeyCode::Back);
    return true;
}

void WebInput::cancelAll() {
    if (m_mouseDown) queue(TouchPhase::Cancelled, 0, m_mouseX, m_mouseY);
    m_mouseDown = false;
    for (const auto& [key, finger] : m_fingers)
        queue(TouchPhase::Cancelled, finger.id, finger.x, finger.y);
    m_fingers.clear();
}

#pragma once

#include <emscripten/html5.h>

#include <map>

// Turns the page's input into the engine's: the left mouse button is touch 0, each touch point a
// touch of its own (ids from 1, the smallest free one), Escape and Backspace the back key. Page
// coordinates (CSS pixels) are scaled to the canvas's drawing-buffer pixels, so touches land where
// they should on high-density screens. Touch handlers take the event, so the browser sends no
// emulated mouse events after them.
class WebInput {
public:
    explicit WebInput(const char* canvas) : m_canvas(canvas) {}

    // Registers the page callbacks.
    void install();
    // Cancels every touch still down (the page is hidden).
    void cancelAll();

private:
    static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* self);
    static EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void* self);

    void pixelsFromPage(double x, double y, float& px, float& py) const;
    int touchId(int identifier);

    const char* m_canvas;
    bool m_mouseDown = false;
    float m_mouseX = 0.f;
    float m_mouseY = 0.f;
    struct Finger {
        int id = 0;
        float x = 0.f;
        float y = 0.f;
    };
    std::map<int, Finger> m_fingers;
};

#pragma once

#include <SDL.h>

#include <map>

// Turns SDL's input events into the engine's: the left mouse button is touch 0, each finger on a
// touch screen a touch of its own (ids from 1), and Escape, Backspace and the Android back key are
// the back key. Window coordinates are scaled to drawable pixels, so touches land where they
// should on HiDPI screens.
class SdlInput {
public:
    explicit SdlInput(SDL_Window* window) : m_window(window) {}

    // True when the event was input (and has been queued for the director).
    bool handle(const SDL_Event& event);
    // Cancels every touch still down (the game goes to the background).
    void cancelAll();

private:
    void pixelsFromWindow(int x, int y, float& px, float& py) const;
    void pixelsFromFinger(float x, float y, float& px, float& py) const;
    // The engine id of a finger; a new finger gets the smallest free id.
    int fingerId(SDL_FingerID finger);

    SDL_Window* m_window;
    bool m_mouseDown = false;
    float m_mouseX = 0.f;
    float m_mouseY = 0.f;
    struct Finger {
        int id = 0;
        float x = 0.f;
        float y = 0.f;
    };
    std::map<SDL_FingerID, Finger> m_fingers;
};

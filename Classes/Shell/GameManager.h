#pragma once

#include "engine/base/Ref.h"

// Turns the dialogs' pause and resume requests into the game-wide "PauseGame" and "ResumeGame"
// notifications, counting nested requests, and remembers whether a dialog is showing.
class GameManager : public engine::Ref {
public:
    // The one instance, kept for the life of the process; from its creation on it counts requests.
    static GameManager* getInstance();

    void setDialogShowing(bool showing) { m_bDialogShowing = showing; }
    bool getDialogIsShowing() const { return m_bDialogShowing; }

private:
    GameManager();

    void onPauseGameNotify();
    void onResumeGameNotify();

    int m_iPauseCount = 0;
    bool m_bDialogShowing = false;
};

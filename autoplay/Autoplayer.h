#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "autoplay/Hand.h"
#include "autoplay/Pace.h"

class DressUpPlayer;
class ScenePlayer;
class ScriptTarget;

namespace engine {
class Node;
}

// Plays the whole chain like a player, through the host's input only: one ScenePlayer per scene,
// and what every scene shares: answering dialogs, the game-over board, the revive panel and the
// bar's next button. Without `loop` it stops at the finish page once the photo is in the pictures
// folder; with it, it goes home from there and plays the chain again. Without `loop`, a control it
// needs that stays out of a finger's reach ends its play as failed.
class Autoplayer {
public:
    Autoplayer(std::string photoFolder, bool loop, const Pace& pace = Pace::fast());
    ~Autoplayer();
    Autoplayer(const Autoplayer&) = delete;
    Autoplayer& operator=(const Autoplayer&) = delete;

    // One frame of the host, before the director's.
    void playFrame(ScriptTarget& target);
    // Reached the finish page and the photo exists.
    bool isFinished() const { return m_finished; }
    // A control stayed out of reach: the scene and the control, with where it was; "" otherwise.
    const std::string& failure() const { return m_failure; }
    // The newest photo in the folder, or "".
    std::string photoPath() const;
    uint64_t eventsSent() const { return m_hand.eventsSent(); }
    // Lets go of the fingers (the monkey takes over for a while).
    void release(ScriptTarget& target) { m_hand.cancelAll(target); }

private:
    void look();
    bool answerShared(engine::Node* layer);

    std::string m_photoFolder;
    bool m_loop;
    Hand m_hand;
    std::vector<std::unique_ptr<ScenePlayer>> m_players;
    DressUpPlayer* m_dressUp = nullptr;
    const void* m_scene = nullptr;
    ScenePlayer* m_current = nullptr;
    std::map<std::string, int> m_boards;
    bool m_goingHome = false;
    bool m_finished = false;
    std::string m_failure;
};

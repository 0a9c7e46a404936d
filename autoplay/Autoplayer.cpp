/*
 * Drives the game from scene to scene by reading the node tree and queueing input. Each frame
 * playFrame asks look for a decision only when the hand is idle, then plays one frame of the
 * hand's queue. look picks the ScenePlayer whose scene name equals the layer's class name, lets
 * answerShared deal with dialogs, boards and the like first, and otherwise hands over to that
 * player. Presses and waits only queue steps, so a decision is carried out over the following
 * frames.
 */
#include "autoplay/Autoplayer.h"

#include <cstring>
#include <filesystem>

#include "Shell/ButtonsLayer.h"
#include "autoplay/ClimbPlayer.h"
#include "autoplay/DressUpPlayer.h"
#include "autoplay/HomePlayer.h"
#include "autoplay/RacePlayer.h"
#include "autoplay/SceneReader.h"
#include "autoplay/ShootPlayer.h"
#include "autoplay/TrackPlayer.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

namespace {

constexpr int kDialogYes = 99;
constexpr int kDialogNo = 1;
constexpr int kPlayAgain = 100;
constexpr int kGoOn = 101;
constexpr int kRevive = 200;
// Boards answered "play again" per scene before going on.
constexpr int kReplays = 1;
// Longer than anything slides or drops in: a control still out of reach after this never comes.
constexpr int64_t kGiveUpFrames = 5 * 60;

// The tag alone does not decide: the class name must also start with the eight letters of
// MenuItem, which lets in sprite and toggle items alike.
engine::Node* shownItem(engine::Node* root, int tag) {
    return SceneReader::find(root, [tag](const engine::Node* n) {
        return n->getTag() == tag && std::strncmp(n->getClassName(), "MenuItem", 8) == 0 &&
               SceneReader::isShown(n);
    });
}

engine::Node* shownClass(engine::Node* root, const char* name) {
    engine::Node* node = SceneReader::findClass(root, name);
    return node && SceneReader::isShown(node) ? node : nullptr;
}

}  // namespace

Autoplayer::Autoplayer(std::string photoFolder, bool loop, const Pace& pace)
    : m_photoFolder(std::move(photoFolder)), m_loop(loop), m_hand(pace) {
    m_players.push_back(std::make_unique<HomePlayer>());
    m_players.push_back(std::make_unique<TrackPlayer>());
    m_players.push_back(std::make_unique<ShootPlayer>());
    m_players.push_back(std::make_unique<ClimbPlayer>());
    m_players.push_back(std::make_unique<RacePlayer>());
    auto dressUp = std::make_unique<DressUpPlayer>();
    // Taken before the move empties dressUp. m_players owns the object; this pointer lets look and
    // answerShared recognise the dress-up scene.
    m_dressUp = dressUp.get();
    m_players.push_back(std::move(dressUp));
}

Autoplayer::~Autoplayer() = default;

std::string Autoplayer::photoPath() const {
    std::error_code error;
    std::string newest;
    std::filesystem::file_time_type newestTime;
    // With a missing folder the error overload gives an empty range instead of throwing, so the
    // result is "".
    for (const auto& entry : std::filesystem::directory_iterator(m_photoFolder, error)) {
        if (entry.path().extension() != ".jpg") continue;
        const auto time = entry.last_write_time(error);
        if (newest.empty() || time > newestTime) {
            newest = entry.path().string();
            newestTime = time;
        }
    }
    return newest;
}

void Autoplayer::playFrame(ScriptTarget& target) {
    // Runs even while the hand is busy, so that a control's age does not have to wait for the next
    // decision to start counting.
    if (m_hand.pace().reactionFrames > 0) m_hand.see(SceneReader::settledScene());
    if (m_hand.isIdle() && !m_finished && m_failure.empty()) {
        look();
        if (!m_loop && m_hand.framesMissing() >= kGiveUpFrames) {
            m_failure = SceneReader::runningName() + ": cannot press " + m_hand.missedControl();
            engine::logError("autoplay: %s", m_failure.c_str());
        }
    }
    m_hand.playFrame(target);
}

void Autoplayer::look() {
    engine::Scene* scene = SceneReader::settledScene();
    engine::Node* layer = SceneReader::gameLayer(scene);
    if (!layer) return;
    // The old address is only compared, not followed, so that scene may already be gone. For a
    // layer that no player names, m_current stays null and only answerShared acts.
    if (scene != m_scene) {
        m_scene = scene;
        m_current = nullptr;
        for (const auto& player : m_players) {
            if (std::strcmp(player->sceneName(), layer->getClassName()) == 0) m_current = player.get();
        }
        if (m_current) m_current->reset();
        m_goingHome = false;
        m_hand.forgetMissed();
    }
    if (answerShared(scene)) return;
    if (m_current == m_dressUp && m_dressUp->pressedPhoto() && !photoPath().empty()) {
        if (!m_loop) {
            m_finished = true;
            return;
        }
        if (engine::Node* home = shownItem(layer, ButtonsLayer::kTagHome)) {
            // Makes answerShared say yes to a dialog that follows. A refused press leaves it
            // false, and look tries again after the wait.
            m_goingHome = m_hand.press(home, "the home button");
            m_hand.wait(30);
            return;
        }
    }
    if (m_current) m_current->play(layer, m_hand);
}

bool Autoplayer::answerShared(engine::Node* scene) {
    engine::Node* layer = SceneReader::gameLayer(static_cast<engine::Scene*>(scene));
    if (engine::Node* dialog = shownClass(scene, "Dialog")) {
        // No is preferred; yes is the answer when going home or when no such item is shown.
        engine::Node* answer = m_goingHome ? nullptr : shownItem(dialog, kDialogNo);
        if (!answer) answer = shownItem(dialog, kDialogYes);
        // What the player read, for the log.
        std::string text;
        for (engine::Node* node : SceneReader::findAll(
                 dialog, [](const engine::Node* n) { return std::strcmp(n->getClassName(), "Label") == 0; }))
            text += (text.empty() ? "" : " | ") + static_cast<engine::Label*>(node)->getString();
        engine::log("autoplay: dialog \"%s\"", text.c_str());
        // The dialog drops in before its buttons answer.
        m_hand.wait(40);
        if (answer)
            m_hand.press(answer, answer->getTag() == kDialogYes ? "the dialog's yes button"
                                                                : "the dialog's no button");
        m_hand.wait(30);
        return true;
    }
    if (engine::Node* board = shownClass(scene, "GameOverBoard")) {
        int& count = m_boards[layer->getClassName()];
        m_hand.wait(60);
        // count rises only when a press was queued, so a refused one is tried again with the same
        // answer. With kReplays at 1, the first board of a layer class gets play again (0 < 1) and
        // later ones go on, in later rounds of a loop too.
        const bool again = count < kReplays;
        // Searched under the board only, because tags repeat: the dress-up page's category buttons
        // also use 100 and 101.
        if (engine::Node* item = shownItem(board, again ? kPlayAgain : kGoOn)) {
            if (m_hand.press(item, again ? "the board's play-again button" : "the board's go-on button"))
                ++count;
        }
        m_hand.wait(30);
        return true;
    }
    if (engine::Node* revive = shownClass(scene, "ResumeLayer")) {
        if (engine::Node* item = shownItem(revive, kRevive)) m_hand.press(item, "the revive button");
        m_hand.wait(30);
        return true;
    }
    // The dress-up player presses next itself once its items are picked; here it would be pressed
    // as soon as it showed.
    if (m_current != m_dressUp) {
        if (engine::Node* next = shownItem(layer, ButtonsLayer::kTagNext)) {
            m_hand.press(next, "the next button");
            m_hand.wait(30);
            return true;
        }
    }
    return false;
}

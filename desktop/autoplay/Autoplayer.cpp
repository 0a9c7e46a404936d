/*
 * Plays the game by looking at the scene tree and queueing gestures on a hand, which delivers them
 * a frame at a time. When the hand is idle, the current scene is matched by its layer's class name
 * to one of the scene players. Dialogs, result boards, the revive layer and the next button are
 * answered first, and the scene's own player gets its turn if none of them is up. The dress-up
 * scene ends the tour: with a photo saved, the run either finishes or goes home for another round.
 */
#include "desktop/autoplay/Autoplayer.h"

#include <cstring>
#include <filesystem>

#include "Shell/ButtonsLayer.h"
#include "desktop/autoplay/ClimbPlayer.h"
#include "desktop/autoplay/DressUpPlayer.h"
#include "desktop/autoplay/HomePlayer.h"
#include "desktop/autoplay/RacePlayer.h"
#include "desktop/autoplay/SceneReader.h"
#include "desktop/autoplay/ShootPlayer.h"
#include "desktop/autoplay/TrackPlayer.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Scene.h"

namespace {

// Tags of the menu items to press; they must match those the game gives its items, or shownItem
// finds nothing and no tap is made.
constexpr int kDialogYes = 99;
constexpr int kDialogNo = 1;
constexpr int kPlayAgain = 100;
constexpr int kGoOn = 101;
constexpr int kRevive = 200;
// Boards answered "play again" per scene before going on.
constexpr int kReplays = 1;

// Compares just the first eight characters of the class name, so subclasses such as MenuItemSprite
// match as well as MenuItem.
engine::Node* shownItem(engine::Node* root, int tag) {
    return SceneReader::find(root, [tag](const engine::Node* n) {
        return n->getTag() == tag && std::strncmp(n->getClassName(), "MenuItem", 8) == 0 &&
               SceneReader::isShown(n);
    });
}

// Tests only the node findClass returns: if that one is hidden the answer is null.
engine::Node* shownClass(engine::Node* root, const char* name) {
    engine::Node* node = SceneReader::findClass(root, name);
    return node && SceneReader::isShown(node) ? node : nullptr;
}

}  // namespace

Autoplayer::Autoplayer(std::string photoFolder, bool loop)
    : m_photoFolder(std::move(photoFolder)), m_loop(loop) {
    m_players.push_back(std::make_unique<HomePlayer>());
    m_players.push_back(std::make_unique<TrackPlayer>());
    m_players.push_back(std::make_unique<ShootPlayer>());
    m_players.push_back(std::make_unique<ClimbPlayer>());
    m_players.push_back(std::make_unique<RacePlayer>());
    auto dressUp = std::make_unique<DressUpPlayer>();
    // The plain pointer is taken before the move; m_players owns the object, and m_dressUp stays
    // valid as long as it does.
    m_dressUp = dressUp.get();
    m_players.push_back(std::move(dressUp));
}

Autoplayer::~Autoplayer() = default;

// Path of the .jpg with the latest write time, or an empty string if there is none or the folder
// cannot be opened. The extension must match in lower case.
std::string Autoplayer::photoPath() const {
    std::error_code error;
    std::string newest;
    std::filesystem::file_time_type newestTime;
    for (const auto& entry : std::filesystem::directory_iterator(m_photoFolder, error)) {
        if (entry.path().extension() != ".jpg") continue;
        const auto time = entry.last_write_time(error);
        // The empty test lets the first picture in, since newestTime holds no real time yet.
        if (newest.empty() || time > newestTime) {
            newest = entry.path().string();
            newestTime = time;
        }
    }
    return newest;
}

// The scene is read again only once every queued step has been delivered, so a gesture is not
// planned twice. Steps queued by look() start in the same frame.
void Autoplayer::playFrame(ScriptTarget& target) {
    if (m_hand.isIdle() && !m_finished) look();
    m_hand.playFrame(target);
}

void Autoplayer::look() {
    engine::Scene* scene = SceneReader::settledScene();
    engine::Node* layer = SceneReader::gameLayer(scene);
    if (!layer) return;
    // A different scene pointer means a new visit: the player is chosen afresh and reset. A layer
    // with no matching player leaves m_current null, and then only the shared answers apply.
    if (scene != m_scene) {
        m_scene = scene;
        m_current = nullptr;
        for (const auto& player : m_players) {
            if (std::strcmp(player->sceneName(), layer->getClassName()) == 0) m_current = player.get();
        }
        if (m_current) m_current->reset();
        m_goingHome = false;
    }
    if (answerShared(scene)) return;
    // Both the press and a file on disk are required, so the run does not end before the picture
    // is written. If looping and no home item is shown, the dress-up player carries on.
    if (m_current == m_dressUp && m_dressUp->pressedPhoto() && !photoPath().empty()) {
        if (!m_loop) {
            m_finished = true;
            return;
        }
        if (engine::Node* home = shownItem(layer, ButtonsLayer::kTagHome)) {
            m_goingHome = true;
            m_hand.tap(SceneReader::centre(home));
            m_hand.wait(30);
            return;
        }
    }
    if (m_current) m_current->play(layer, m_hand);
}

// Returns true when it has queued something, which keeps the scene's player out of this look. The
// order matters: a dialog is dealt with before a board or button that may be beneath it. The layer
// is not checked for null here because look() has already done so.
bool Autoplayer::answerShared(engine::Node* scene) {
    engine::Node* layer = SceneReader::gameLayer(static_cast<engine::Scene*>(scene));
    if (engine::Node* dialog = shownClass(scene, "Dialog")) {
        // No is preferred, so that play goes on, except on the way home, where Yes confirms
        // leaving. Yes is also the fallback for a dialog without a No.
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
        if (answer) m_hand.tap(SceneReader::centre(answer));
        m_hand.wait(30);
        return true;
    }
    if (engine::Node* board = shownClass(scene, "GameOverBoard")) {
        // Counted by layer class and kept across scenes. With kReplays at 1, the first board gets
        // "play again" (0 < 1) and later ones "go on". The count grows only when an item was
        // tapped, so a board whose item is not shown yet is tried again after the waits.
        int& count = m_boards[layer->getClassName()];
        m_hand.wait(60);
        if (engine::Node* item = shownItem(board, count < kReplays ? kPlayAgain : kGoOn)) {
            m_hand.tap(SceneReader::centre(item));
            ++count;
        }
        m_hand.wait(30);
        return true;
    }
    if (engine::Node* revive = shownClass(scene, "ResumeLayer")) {
        if (engine::Node* item = shownItem(revive, kRevive)) m_hand.tap(SceneReader::centre(item));
        m_hand.wait(30);
        return true;
    }
    // In the dress-up scene a next button is left alone, so control reaches the photo check and
    // that scene's player.
    if (m_current != m_dressUp) {
        if (engine::Node* next = shownItem(layer, ButtonsLayer::kTagNext)) {
            m_hand.tap(SceneReader::centre(next));
            m_hand.wait(30);
            return true;
        }
    }
    return false;
}

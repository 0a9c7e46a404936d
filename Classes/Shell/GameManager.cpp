#include "Shell/GameManager.h"

#include "Shell/NotifyNames.h"
#include "Shell/SoundUtil.h"
#include "engine/base/Log.h"
#include "engine/core/NotificationCenter.h"

GameManager* GameManager::getInstance() {
    static GameManager* instance = new GameManager();
    return instance;
}

GameManager::GameManager() {
    engine::NotificationCenter* center = engine::NotificationCenter::getInstance();
    center->addObserver(this, kNotifyPause, [this](engine::Ref*) { onPauseGameNotify(); });
    center->addObserver(this, kNotifyResume, [this](engine::Ref*) { onResumeGameNotify(); });
}

void GameManager::onPauseGameNotify() {
    ++m_iPauseCount;
    engine::NotificationCenter::getInstance()->postNotification(kNotifyPauseGame);
    engine::log("onPauseGameNotify ===>  %d", m_iPauseCount);
    SoundUtil::getInstance()->onPause();
}

void GameManager::onResumeGameNotify() {
    // A resume without a pause before it would drive the count below 0, and every later pause
    // request would then leave the game paused for good.
    if (m_iPauseCount == 0) {
        engine::log("onResumeGameNotify: no pause request to match, ignored");
        return;
    }
    --m_iPauseCount;
    engine::log("onResumeGameNotify  ===> %d", m_iPauseCount);
    if (m_iPauseCount == 0) {
        engine::NotificationCenter::getInstance()->postNotification(kNotifyResumeGame);
        SoundUtil::getInstance()->onResume();
    }
}

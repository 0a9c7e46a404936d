#include "Component/RunnerLook.h"

#include <cstdio>

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/RepeatForever.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"

void RunnerLook::startRun(engine::Sprite* runner, int runTag) {
    if (m_pDust) m_pDust->resetSystem();
    if (runner->getActionByTag(runTag)) return;

    engine::Animation* cycle = engine::Animation::create();
    char name[64];
    for (int i = 1; i <= m_style.runFrameCount; ++i) {
        std::snprintf(name, sizeof name, m_style.runFramePattern, i);
        cycle->addSpriteFrameWithFileName(name);
    }
    cycle->setDelayPerUnit(m_style.runFrameDelay);
    engine::Action* run = engine::RepeatForever::create(engine::Animate::create(cycle));
    run->setTag(runTag);
    runner->runAction(run);
}

void RunnerLook::showDust(engine::Sprite* runner) {
    if (!m_pDust) {
        m_pDust = engine::ParticleSystem::create(m_style.dustParticle);
        if (m_pDust) {
            m_pDust->setPosition(m_style.dustPosition);
            runner->addChild(m_pDust);
        }
    }
    if (m_pDust) m_pDust->setVisible(true);
}

void RunnerLook::hideDust() {
    if (m_pDust) m_pDust->setVisible(false);
}

void RunnerLook::stopDust() {
    if (m_pDust) m_pDust->stopSystem();
}

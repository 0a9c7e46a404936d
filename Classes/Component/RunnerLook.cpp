/*
 * Gives a runner its looping picture cycle and its dust, building each on first need and reusing
 * it afterwards. startRun and stopDust bracket the time on the ground, while showDust and hideDust
 * only switch visibility; until showDust has made the dust, the other dust calls do nothing.
 */
#include "Component/RunnerLook.h"

#include <cstdio>

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/RepeatForever.h"
#include "engine/base/Ref.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"

RunnerLook::~RunnerLook() {
    engine::safeRelease(m_pRun);
}

void RunnerLook::startRun(engine::Sprite* runner, int runTag) {
    // This comes before the early return, so the dust restarts even when the cycle is still
    // running.
    if (m_pDust) m_pDust->resetSystem();
    if (runner->getActionByTag(runTag)) return;
    if (m_pRun) {
        // Stopped by now (it is not on the runner), so it starts from its first frame as a new one would.
        runner->runAction(m_pRun);
        return;
    }

    engine::Animation* cycle = engine::Animation::create();
    char name[64];
    for (int i = 1; i <= m_style.runFrameCount; ++i) {
        std::snprintf(name, sizeof name, m_style.runFramePattern, i);
        cycle->addSpriteFrameWithFileName(name);
    }
    cycle->setDelayPerUnit(m_style.runFrameDelay);
    m_pRun = engine::RepeatForever::create(engine::Animate::create(cycle));
    // Our own reference keeps the cycle alive after the runner stops it. The tag is set only here,
    // so later calls must pass the same runTag, or the check above would miss a running cycle.
    m_pRun->retain();
    m_pRun->setTag(runTag);
    runner->runAction(m_pRun);
}

void RunnerLook::showDust(engine::Sprite* runner) {
    // If the effect cannot be made the pointer stays null, and the next call tries again.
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

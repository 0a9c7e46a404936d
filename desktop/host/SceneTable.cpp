/*
 * Maps scene names to the functions that create them, so that a scene can be picked by text at run
 * time. A single table, built on first use and kept for the rest of the run, serves both the
 * lookup and the list of names, so the two cannot drift apart.
 */
#include "desktop/host/SceneTable.h"

#include "Chase/ClimbLayer.h"
#include "Chase/RaceLayer.h"
#include "DressUp/DressUpLayer.h"
#include "Shell/HomeScene.h"
#include "Shell/LoadingScene.h"
#include "Tracking/ShootLayer.h"
#include "Tracking/SleepLayer.h"
#include "Tracking/TrackLayer.h"

const std::vector<std::pair<const char*, SceneTable::Factory>>& SceneTable::entries() {
    static const std::vector<std::pair<const char*, Factory>> table = {
        {"LoadingScene", &LoadingScene::create}, {"HomeScene", &HomeScene::scene},
        {"SleepLayer", &SleepLayer::scene},      {"TrackLayer", &TrackLayer::scene},
        {"ShootLayer", &ShootLayer::scene},      {"ClimbLayer", &ClimbLayer::scene},
        {"RaceLayer", &RaceLayer::scene},        {"DressUpLayer", &DressUpLayer::scene},
    };
    return table;
}

SceneTable::Factory SceneTable::find(const std::string& name) {
    for (const auto& [entryName, factory] : entries()) {
        // Compares the characters exactly, including upper and lower case.
        if (name == entryName) return factory;
    }
    return nullptr;
}

std::vector<std::string> SceneTable::names() {
    std::vector<std::string> result;
    for (const auto& entry : entries())
        result.emplace_back(entry.first);
    return result;
}

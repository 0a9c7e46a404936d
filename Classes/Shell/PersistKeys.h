#pragma once

// Every key the game keeps in the engine's key-value store, with its type and value when absent.

constexpr const char* kKeySound = "sound";                            // bool, true: the sound switch
constexpr const char* kKeyIsNotFirstPlay = "KIsNotFirstPlay";         // bool, false: set on the first run
constexpr const char* kKeyDogLifeCount = "DogLifeCount";              // int, 0
constexpr const char* kKeyDogWaitTotalCount = "DogWaitTotalCount";    // int, 0
constexpr const char* kKeyDogWaitTime = "DogWaitTime";                // float, 0
constexpr const char* kKeyCurrentWaitPercent = "CurrentWaitPercent";  // float, 0
constexpr const char* kKeyIsFirstPlay = "isFirstPlay";  // bool, false: the revive panel's first use

#pragma once

// Every game-wide notification name. None of them carries an object.

// A modal dialog asks the game to pause (0.35 s after it opens) and to resume (when answered).
constexpr const char* kNotifyPause = "Notify_Pause";
constexpr const char* kNotifyResume = "Notify_Resume";
// GameManager's answer to the requests; every scene base pauses or resumes itself on them.
constexpr const char* kNotifyPauseGame = "PauseGame";
constexpr const char* kNotifyResumeGame = "ResumeGame";
// The host bridge reports a full-screen ad on screen and closed again.
constexpr const char* kAdNotifyInterstitialShown = "kAdNotifyInterstitialShown";
constexpr const char* kAdNotifyInterstitialDismissed = "kAdNotifyInterstitialDismissed";
// The button bar shows its next button.
constexpr const char* kNotifyShowNextNotice = "ShowNextNotice";
// Climbing-thief game: a target was hit; the time bar ran out.
constexpr const char* kNotifyAddScore = "onAddScoreNotify";
constexpr const char* kNotifyTimesUp = "onTimesUpNotify";
// Dog race: the dog used up its last health point; a bump shakes the screen.
constexpr const char* kNotifyDogDead = "onDogDeadNotify";
constexpr const char* kNotifyShakeScreen = "onShakeScreenNotify";
// The interstitial loading screen is done.
constexpr const char* kNotifyAdLoadingLayerDone = "kNotifyAdLoadingLayerDone";
// The GL context came back (render textures restore themselves) or is about to go.
constexpr const char* kNotifyComeToForeground = "event_come_to_foreground";
constexpr const char* kNotifyComeToBackground = "event_come_to_background";

#pragma once

// Full-screen ads that are activities of their own: the game's activity goes to the background under
// them, and the ad SDK may report the ad dismissed before the game's onResume. Such a dismissal waits
// for the foreground call-in, so that coming back from an ad the game asked for looks like the game's
// own ad ending (the foreground sees the ad still up and asks for no other), in either callback order.
// Render thread only.
class AdActivityGate {
public:
    static void enterBackground();
    // After the game's foreground call-in: delivers a dismissal held while away.
    static void enterForeground();
    // True when the dismissal of a shown ad arrives while the game is away: it is held for the foreground.
    static bool holdDismissal(int adType);
};

/*
 * Holds back an ad dismissal that arrives between enterBackground and enterForeground, then
 * replays it through AndroidAdManager.
 */
#include "AdActivityGate.h"

#include <optional>

#include "AndroidAdManager.h"
#include "JniSupport.h"
#include "Shell/VornAds.h"

namespace {
// Process-wide: the ad object may be destroyed and connected again (activity re-created) while away.
bool g_away = false;
std::optional<int> g_heldDismissal;
}  // namespace

void AdActivityGate::enterBackground() {
    g_away = true;
}

void AdActivityGate::enterForeground() {
    // Cleared before the replay below, because onInterstitialDismissed asks holdDismissal again
    // and would otherwise be held a second time.
    g_away = false;
    if (!g_heldDismissal) return;
    const int adType = *g_heldDismissal;
    g_heldDismissal.reset();
    AndroidAdManager::getInstance()->onInterstitialDismissed(adType);
}

bool AdActivityGate::holdDismissal(int adType) {
    if (!g_away || !VornAds::isInterstitialShowing) return false;
    vfjni::logf(engine::LogLevel::Debug, vfjni::kBridgeTag,
                "nativeInterstitialAdDismissed(%d) while in the background: delivered on coming back",
                adType);
    // There is one slot, so a second dismissal while away overwrites the first.
    g_heldDismissal = adType;
    return true;
}

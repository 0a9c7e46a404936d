#pragma once

#include <string>
#include <vector>

class VornAdsDelegate;

namespace vftest {

// The host behind the game's facades in this test binary: the answers are set by the test, the
// calls the game makes are written down, and the ad callbacks are delivered on demand with the
// same steps as the host bridge (flag, delegate, notification).
struct ScriptedHost {
    // What showInterstitial / showCrosspromo answer.
    bool grantInterstitial = false;
    bool grantCrosspromo = false;
    std::string storagePath;

    // "showInterstitial", "showCrosspromo", "showNewsBlast:0", "refreshDCIM:<path>" ...
    std::vector<std::string> calls;
    VornAdsDelegate* delegate = nullptr;

    static ScriptedHost& get();
    // Back to a host that refuses everything and has seen nothing.
    void reset();
    size_t count(const std::string& call) const;

    void reportLoaded(int adType);
    void reportFailed(int adType);
    void reportShown(int adType);
    void reportDismissed(int adType);
};

}  // namespace vftest

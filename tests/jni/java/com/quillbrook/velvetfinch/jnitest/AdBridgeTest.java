package com.quillbrook.velvetfinch.jnitest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import com.common.android.jni.VornAds;
import com.quillbrook.android_velvetfinch.HostCalls;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import org.junit.Test;

/** The ad facade's calls into a connected host and the host's callbacks into the game. */
public class AdBridgeTest extends BridgeFixture {
    private VornAds connectedHost() {
        VornAds host = new VornAds();
        host.nativeInit();
        assertTrue(BridgeProbe.adsConnected());
        HostCalls.clear();
        log();
        return host;
    }

    @Test
    public void theCallsReachTheHostAndTheShowCallsPassOnItsAnswer() {
        VornAds host = connectedHost();
        boolean[][] answers = {{false, false}, {true, false}, {false, true}, {true, true}};
        for (boolean[] answer : answers) {
            host.interstitialAnswer = answer[0];
            host.crosspromoAnswer = answer[1];
            assertEquals(String.valueOf(answer[0]), call("showInterstitial"));
            assertEquals(String.valueOf(answer[1]), call("showCrosspromo"));
        }
        call("requestAds");
        call("removeAds");
        assertEquals(Arrays.asList("VornAds.requestAds[]", "VornAds.removeAds[]"),
            HostCalls.lines().subList(8, 10));
        assertEquals(Collections.emptyList(), log());
    }

    @Test
    public void aThrowingHostIsLoggedClearedAndItsShowCallsAnswerFalse() {
        VornAds host = connectedHost();
        host.interstitialAnswer = true;
        host.crosspromoAnswer = true;
        for (String method : new String[] {"requestAds", "showInterstitial", "showCrosspromo"})
            host.script.throwFrom(method);
        call("requestAds");
        assertEquals("false", call("showInterstitial"));
        assertEquals("false", call("showCrosspromo"));
        assertEquals(3, linesWith(log(), "Java exception cleared: java.lang.IllegalStateException").size());
        call("removeAds");
        assertEquals("VornAds.removeAds[]", HostCalls.lines().get(3));
    }

    @Test
    public void theInterstitialFlagIsTrueOnlyBetweenShownAndDismissed() {
        VornAds host = connectedHost();
        host.nativeInterstitialAdDismissed(0);
        assertFalse("dismissed without shown", BridgeProbe.isInterstitialShowing());
        host.nativeInterstitialAdShown(0);
        assertTrue(BridgeProbe.isInterstitialShowing());
        host.nativeInterstitialAdFailed(3, 0);
        host.nativeInterstitialAdLoaded(0);
        assertTrue("other callbacks leave it", BridgeProbe.isInterstitialShowing());
        host.nativeInterstitialAdDismissed(0);
        assertFalse(BridgeProbe.isInterstitialShowing());
    }

    /** A host callback and what the game sees: delegate calls (with the flag as it then is) and posts. */
    private interface Callback {
        void fire(VornAds host);
    }

    private static final Object[][] CALLBACKS = {
        {(Callback) h -> h.nativeAdLoadSuccessfully(), Arrays.asList("onBannerLoadSuccessfully")},
        {(Callback) h -> h.nativeAdLoadFailed(7), Arrays.asList("onBannerLoadFailed(7)")},
        {(Callback) h -> h.nativeClickedBannerAd(), Arrays.asList("onBannerClicked")},
        {(Callback) h -> h.nativeInterstitialAdLoaded(1), Arrays.asList("onInterstitialAdLoaded(1)")},
        {(Callback) h -> h.nativeInterstitialAdFailed(5, 1), Arrays.asList("onInterstitialAdFailed(5,1)")},
        {(Callback) h -> h.nativeInterstitialAdShown(1),
            Arrays.asList("onInterstitialShown(1) flag=1", "post kAdNotifyInterstitialShown")},
        {(Callback) h -> h.nativeInterstitialAdDismissed(0),
            Arrays.asList("onInterstitialDismissed(0) flag=0", "post kAdNotifyInterstitialDismissed")},
    };

    @Test
    public void everyCallbackReachesTheDelegateAndTheShowAndDismissArePosted() {
        VornAds host = connectedHost();
        BridgeProbe.watchAds(true);
        for (Object[] row : CALLBACKS) {
            ((Callback) row[0]).fire(host);
            assertEquals(row[1], events());
        }
    }

    @Test
    public void withoutADelegateTheCallbacksStillSetTheFlagAndPost() {
        VornAds host = connectedHost();
        BridgeProbe.watchAds(false);
        for (Object[] row : CALLBACKS) ((Callback) row[0]).fire(host);
        assertEquals(Arrays.asList("post kAdNotifyInterstitialShown", "post kAdNotifyInterstitialDismissed"), events());
        assertFalse(BridgeProbe.isInterstitialShowing());
    }

    @Test
    public void destroyingTheAdObjectDisconnectsItAndForgetsTheDelegate() {
        VornAds host = connectedHost();
        BridgeProbe.watchAds(true);
        host.nativeDestroy();
        assertFalse(BridgeProbe.adsConnected());
        call("requestAds");
        assertEquals(Arrays.asList(TAG + "VornAds::requestAds() failed!"), log());
        host.nativeAdLoadSuccessfully();
        assertEquals(Collections.emptyList(), events());
        assertEquals(Collections.emptyList(), HostCalls.lines());
    }
}

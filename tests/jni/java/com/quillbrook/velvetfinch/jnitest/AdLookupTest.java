package com.quillbrook.velvetfinch.jnitest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;

import java.util.Arrays;
import java.util.Collection;
import java.util.List;
import org.junit.Test;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;
import org.junit.runners.Parameterized.Parameters;

/**
 * The seven ad look-ups run in order and stop at the first missing method; an ad class without any
 * one of them (showCrosspromo, the last, among them) leaves the service unconnected, so the banner
 * calls log their failure and both show calls answer false.
 */
@RunWith(Parameterized.class)
public class AdLookupTest extends BridgeFixture {
    @Parameters(name = "stops at {0} ({1})")
    public static Collection<Object[]> cases() {
        return Arrays.asList(new Object[][] {
            {1, "requestAds"},
            {2, "removeAds"},
            {3, "preloadCrosspromo"},
            {4, "preloadInterstitial"},
            {5, "preloadAllInterstitial"},
            {6, "showInterstitial"},
            {7, "showCrosspromo"},
        });
    }

    private final int missing;
    private final String method;

    public AdLookupTest(int missing, String method) {
        this.missing = missing;
        this.method = method;
    }

    @Test
    public void reportsTheFirstMissingMethodAndEveryCallFails() throws Exception {
        Object host = Class.forName("com.quillbrook.velvetfinch.jnitest.variants.AdsStopsAt" + missing)
                          .getDeclaredConstructor()
                          .newInstance();

        assertFalse(BridgeProbe.initAds(host));
        assertEquals(Arrays.asList(TAG + "get Method " + method + " id Failed!"), linesWith(log(), " id Failed!"));
        assertFalse(BridgeProbe.adsConnected());

        call("requestAds");
        call("removeAds");
        assertEquals("false", call("showInterstitial"));
        assertEquals("false", call("showCrosspromo"));
        List<String> log = log();
        assertEquals(Arrays.asList(TAG + "VornAds::requestAds() failed!", TAG + "VornAds::removeAds() failed!",
                         TAG + "VornAds::showInterstitial() failed!", TAG + "VornAds::showInterstitial() failed!"),
            log);
    }
}

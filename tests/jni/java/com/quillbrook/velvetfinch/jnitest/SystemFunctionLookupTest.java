package com.quillbrook.velvetfinch.jnitest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;

import com.quillbrook.android_velvetfinch.HostCalls;
import java.util.Arrays;
import java.util.Collection;
import java.util.List;
import org.junit.Test;
import org.junit.runner.RunWith;
import org.junit.runners.Parameterized;
import org.junit.runners.Parameterized.Parameters;

/**
 * The 17 look-ups run in order and stop at the first missing method: a host class that has only the
 * methods before number k reports k's message, and the object is never kept. Number 14 (rate us) is
 * the same Java method as number 6, so a class cannot lack it alone.
 */
@RunWith(Parameterized.class)
public class SystemFunctionLookupTest extends BridgeFixture {
    @Parameters(name = "stops at {0}")
    public static Collection<Object[]> cases() {
        return Arrays.asList(new Object[][] {
            {1, "get Method SendEmail id Failed!"},
            {2, "get Method popAlertDialog id Failed!"},
            {3, "get Method makeToast id Failed!"},
            {4, "get Method ShowMoreGame id Failed!"},
            {5, "get MethodGo2MarketDetail id Failed!"},
            {6, "get MethodRating id Failed!"},
            {7, "get MethodContactUs id Failed!"},
            {8, "get MethodSendEmailAndAssetPic id Failed!"},
            {9, "get MethodSendEmailAndFilePic id Failed!"},
            {10, "get MethodGetSdCardPath id Failed!"},
            {11, "get MethodCheckNetworkAvailable id Failed!"},
            {12, "get MethodIsTableAvailable id Failed!"},
            {13, "get MethodDensityScale id Failed!"},
            {15, "get MethodNewsBlast id Failed!"},
            {16, "get MethodEndAnalytics id Failed!"},
            {17, "get MethodRefreshDCIM id Failed!"},
        });
    }

    private final int missing;
    private final String message;

    public SystemFunctionLookupTest(int missing, String message) {
        this.missing = missing;
        this.message = message;
    }

    @Test
    public void reportsTheFirstMissingMethodAndStaysUnconnected() throws Exception {
        Object host = Class.forName("com.quillbrook.velvetfinch.jnitest.variants.SystemFunctionStopsAt" + missing)
                          .getDeclaredConstructor()
                          .newInstance();

        assertFalse(BridgeProbe.initSystemFunction(host));
        List<String> log = log();
        assertEquals(Arrays.asList(TAG + message), linesWith(log, " id Failed!"));
        assertFalse(BridgeProbe.systemFunctionConnected());

        assertEquals("", call("getSDCardPath"));
        call("showMoreGame");
        assertLogged(log(), TAG + "SystemFunctionManager::showMoreGame() failed!");
        assertEquals(Arrays.asList(), HostCalls.lines());
    }
}

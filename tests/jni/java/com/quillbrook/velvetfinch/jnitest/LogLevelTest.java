package com.quillbrook.velvetfinch.jnitest;

import static org.junit.Assert.assertTrue;

import com.common.android.LaunchActivity;
import com.common.android.jni.VornSystemFunction;
import java.util.Arrays;
import java.util.List;
import org.junit.Test;

/**
 * The bridge's log levels: routine traces at debug, a service the host does not offer at warning, a
 * host class that breaks the contract at error.
 */
public class LogLevelTest extends BridgeFixture {
    private interface Action {
        void run() throws Exception;
    }

    private static Object variant(String name) throws Exception {
        return Class.forName("com.quillbrook.velvetfinch.jnitest.variants." + name).getDeclaredConstructor().newInstance();
    }

    /** What the bridge is asked to do, then a line it must log with its level's letter. */
    private static final Object[][] CASES = {
        {(Action) LaunchActivity::nativeInit, "D from jni: Java_com_common_android_LaunchActivity_nativeInit"},
        {(Action) () -> new VornSystemFunction().nativeInit(),
            "D from jni: Java_com_common_android_jni_VornSystemFunction_nativeInit"},
        {(Action) () -> call("showMoreGame"), "D from jni: showMore()2"},
        {(Action) () -> call("showMoreGame"), "W from jni: SystemFunctionManager::showMoreGame() failed!"},
        {(Action) () -> call("endSession"), "D from jni: jni/ad/Vorn_SystemFunction_Android endSession"},
        {(Action) () -> call("refreshDCIM", "/x.jpg"), "W from jni: SystemFunctionManager::refreshDCIM() failed!"},
        {(Action) () -> call("requestAds"), "W from jni: VornAds::requestAds() failed!"},
        {(Action) () -> call("showCrosspromo"), "W from jni: VornAds::showInterstitial() failed!"},
        {(Action) () -> BridgeProbe.initSystemFunction(variant("SystemFunctionStopsAt4")),
            "E from jni: get Method ShowMoreGame id Failed!"},
        {(Action) () -> BridgeProbe.initAds(variant("AdsStopsAt7")), "E from jni: get Method showCrosspromo id Failed!"},
        {(Action) () -> call("preloadLoopSound", "Sounds/2_warning.mp3"), "D libLoopSouund: preloadLoopSoundJNI"},
    };

    @Test
    public void eachLineHasTheLevelItsMeaningAsksFor() throws Exception {
        for (Object[] row : CASES) {
            cleanSlate();
            ((Action) row[0]).run();
            List<String> lines = Arrays.asList(BridgeProbe.drainLevelledLog());
            assertTrue("expected \"" + row[1] + "\" in " + lines, lines.contains(row[1]));
        }
    }
}

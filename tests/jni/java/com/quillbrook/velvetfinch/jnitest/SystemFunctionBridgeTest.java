package com.quillbrook.velvetfinch.jnitest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;

import com.common.android.LaunchActivity;
import com.common.android.jni.VornSystemFunction;
import com.quillbrook.android_velvetfinch.HostCalls;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import org.junit.Test;

/** The system-function facade over a connected, a misbehaving and an absent host object. */
public class SystemFunctionBridgeTest extends BridgeFixture {
    private static final String SOURCE = TAG + "jni/ad/Vorn_SystemFunction_Android ";

    private VornSystemFunction connectedHost() {
        VornSystemFunction host = new VornSystemFunction();
        host.nativeInit();
        assertTrue(BridgeProbe.systemFunctionConnected());
        log();
        HostCalls.clear();
        return host;
    }

    /** One facade operation: its arguments, the host call it makes (or none) and its answer. */
    private static final Object[][] FORWARDING = {
        {"sendEmail", new String[] {"Hi", "Body"}, "VornSystemFunction.sendMailByIntent[Hi, Body]", ""},
        {"popAlertDialog", new String[] {"Alert"}, "VornSystemFunction.popAlertDialog[Alert]", ""},
        {"checkNetworkAvailable", new String[] {}, "VornSystemFunction.checkNetworkAvailable[]", "true"},
        {"isTablet", new String[] {}, "VornSystemFunction.isTabletAvailable[]", "true"},
        {"showMoreGame", new String[] {}, "VornSystemFunction.showMoreGame[]", ""},
        {"showPrivacy", new String[] {}, null, ""},
        {"showNewsBlast", new String[] {}, "VornSystemFunction.newsBlast[]", ""},
        {"endSession", new String[] {}, "VornSystemFunction.endSession[]", ""},
        {"makeToast", new String[] {"Toast"}, null, ""},
        {"refreshDCIM", new String[] {"/pictures/1.jpg"}, "VornSystemFunction.refreshDCIM[/pictures/1.jpg]", ""},
        {"rating", new String[] {}, "VornSystemFunction.rating[]", ""},
        {"go2MarketDetail", new String[] {"com.example"}, "VornSystemFunction.go2MarketDetail[com.example]", ""},
        {"contactUs", new String[] {}, "VornSystemFunction.contactUs[]", ""},
        {"sendEmailAndAssetPic", new String[] {"S", "M", "a.png"},
            "VornSystemFunction.sendEmailAndAssetPic[S, M, a.png]", ""},
        {"sendEmailAndFilePic", new String[] {"S", "M", "/f.png"},
            "VornSystemFunction.sendEmailAndFilePic[S, M, /f.png]", ""},
        {"densityScale", new String[] {}, "VornSystemFunction.densityScale[]", "2.500000"},
        {"rateUs", new String[] {}, "VornSystemFunction.rating[]", ""},
        {"getSDCardPath", new String[] {}, "VornSystemFunction.getSdCardPath[]", "/storage/Ünïcode"},
    };

    @Test
    public void everyOperationReachesItsHostMethodWithItsArguments() {
        VornSystemFunction host = connectedHost();
        host.tablet = true;
        host.density = 2.5f;
        host.sdCardPath = "/storage/Ünïcode";
        for (Object[] row : FORWARDING) {
            HostCalls.clear();
            String answer = BridgeProbe.call((String) row[0], (String[]) row[1], false);
            List<String> expected = row[2] == null ? Collections.emptyList() : Arrays.asList((String) row[2]);
            assertEquals("calls of " + row[0], expected, HostCalls.lines());
            assertEquals("answer of " + row[0], row[3], answer);
        }
    }

    @Test
    public void theGameOperationsWriteTheirLogLinesInOrder() {
        connectedHost();
        call("showMoreGame");
        assertEquals(Arrays.asList(TAG + "showMore()2"), log());
        call("showNewsBlast");
        assertEquals(Arrays.asList(TAG + "virtual void CFSystemFunction::showNewsBlast(NewsBlastMode)",
                         SOURCE + "doNewsBlast"),
            log());
        call("endSession");
        assertEquals(Arrays.asList(TAG + "virtual void CFSystemFunction::endSession()", SOURCE + "endSession"), log());
        call("refreshDCIM", "/p.jpg");
        assertEquals(Arrays.asList(TAG + "virtual void CFSystemFunction::refreshDCIM(const std::string&)",
                         SOURCE + "refreshDCIM"),
            log());
    }

    @Test
    public void withoutAHostObjectEveryGameOperationLogsItsFailureAndDoesNothing() {
        Object[][] cases = {
            {"showMoreGame", "SystemFunctionManager::showMoreGame() failed!", ""},
            {"showNewsBlast", "SystemFunctionManager::doNewsBlast() failed!", ""},
            {"endSession", "SystemFunctionManager::endSession() failed!", ""},
            {"refreshDCIM", "SystemFunctionManager::refreshDCIM() failed!", ""},
            {"getSDCardPath", "SystemFunctionManager::getSdCardPath() failed!", ""},
            {"checkNetworkAvailable", "SystemFunctionManager::checkNetworkAvailable() failed!", "false"},
        };
        for (Object[] row : cases) {
            assertEquals((String) row[0], row[2], call((String) row[0], "/x.jpg"));
            assertLogged(log(), TAG + row[1]);
        }
        assertEquals(Collections.emptyList(), HostCalls.lines());
    }

    @Test
    public void aNullOrThrowingStoragePathAnswersEmpty() {
        VornSystemFunction host = connectedHost();
        host.sdCardPath = null;
        assertEquals("", call("getSDCardPath"));
        host.script.throwFrom("getSdCardPath");
        assertEquals("", call("getSDCardPath"));
        assertEquals(1, linesWith(log(), "Java exception cleared: java.lang.IllegalStateException").size());
    }

    @Test
    public void aThrowingHostMethodIsLoggedClearedAndTheServiceGoesOn() {
        VornSystemFunction host = connectedHost();
        String[] throwing = {"showMoreGame", "newsBlast", "refreshDCIM", "checkNetworkAvailable", "densityScale"};
        for (String method : throwing) host.script.throwFrom(method);

        call("showMoreGame");
        call("showNewsBlast");
        call("refreshDCIM", "/p.jpg");
        assertEquals("false", call("checkNetworkAvailable"));
        assertEquals("1.000000", call("densityScale"));
        assertEquals(throwing.length, linesWith(log(), "Java exception cleared").size());

        host.sdCardPath = "/sd";
        assertEquals("/sd", call("getSDCardPath"));
    }

    @Test
    public void aNativeThreadTheVmDoesNotKnowIsAttachedForTheCall() {
        VornSystemFunction host = connectedHost();
        host.sdCardPath = "/from/host";
        assertEquals("/from/host", BridgeProbe.call("getSDCardPath", new String[] {}, true));
        BridgeProbe.call("showMoreGame", new String[] {}, true);
        List<HostCalls.Call> calls = HostCalls.snapshot();
        assertEquals(2, calls.size());
        for (HostCalls.Call c : calls) assertEquals("NativeThread", c.thread);
    }

    @Test
    public void destroyingOrReconnectingReplacesTheHostObject() {
        VornSystemFunction first = connectedHost();
        first.sdCardPath = "/first";
        VornSystemFunction second = new VornSystemFunction();
        second.sdCardPath = "/second";
        second.nativeInit();
        assertEquals("/second", call("getSDCardPath"));

        second.nativeDestroy();
        assertFalse(BridgeProbe.systemFunctionConnected());
        assertEquals("", call("getSDCardPath"));
        assertLogged(log(), TAG + "SystemFunctionManager::getSdCardPath() failed!");
    }

    @Test
    public void connectingLogsItsEntryPointAndANullObjectHasNoClass() {
        new VornSystemFunction().nativeInit();
        List<String> log = log();
        assertEquals(TAG + "Java_com_common_android_jni_VornSystemFunction_nativeInit", log.get(0));
        assertTrue(log.get(1).startsWith(TAG + "bool SystemFunctionManager::init("));

        assertFalse(BridgeProbe.initSystemFunction(null));
        assertLogged(log(), TAG + "get VornSystemFunction class Failed!");
        assertFalse(BridgeProbe.systemFunctionConnected());
    }

    @Test
    public void afterTheLaunchActivityFinalizesNoCallReachesTheHost() {
        connectedHost();
        LaunchActivity.nativeFinalize();
        call("showMoreGame");
        assertLogged(log(), TAG + "SystemFunctionManager::showMoreGame() failed!");
        assertEquals(Collections.emptyList(), HostCalls.lines());

        LaunchActivity.nativeInit();
        assertLogged(log(), TAG + "Java_com_common_android_LaunchActivity_nativeInit");
        call("showMoreGame");
        assertEquals(Arrays.asList("VornSystemFunction.showMoreGame[]"), HostCalls.lines());
    }
}

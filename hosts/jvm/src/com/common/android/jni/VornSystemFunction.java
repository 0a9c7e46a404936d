package com.common.android.jni;

import com.quillbrook.android_velvetfinch.HostCalls;
import com.quillbrook.android_velvetfinch.HostScript;

/**
 * The host's system-function service. The library looks these 17 instance methods up by name and
 * signature when nativeInit reports the object, and calls them on its render thread. The harness
 * records each call and answers what the test scripts.
 */
public class VornSystemFunction {
    public final HostScript script = new HostScript();
    public volatile String sdCardPath = "";
    public volatile boolean networkAvailable = true;
    public volatile boolean tablet = false;
    public volatile float density = 1.0f;

    public native void nativeInit();

    public native void nativeDestroy();

    private void call(String method, Object... args) {
        HostCalls.record("VornSystemFunction." + method, args);
        script.check(method);
    }

    public void sendMailByIntent(String subject, String body) { call("sendMailByIntent", subject, body); }

    public void popAlertDialog(String message) { call("popAlertDialog", message); }

    public void makeToast(String message) { call("makeToast", message); }

    public void showMoreGame() { call("showMoreGame"); }

    public void go2MarketDetail(String packageName) { call("go2MarketDetail", packageName); }

    public void rating() { call("rating"); }

    public void contactUs() { call("contactUs"); }

    public void sendEmailAndAssetPic(String subject, String message, String asset) {
        call("sendEmailAndAssetPic", subject, message, asset);
    }

    public void sendEmailAndFilePic(String subject, String message, String file) {
        call("sendEmailAndFilePic", subject, message, file);
    }

    public String getSdCardPath() {
        call("getSdCardPath");
        return sdCardPath;
    }

    public boolean checkNetworkAvailable() {
        call("checkNetworkAvailable");
        return networkAvailable;
    }

    public boolean isTabletAvailable() {
        call("isTabletAvailable");
        return tablet;
    }

    public float densityScale() {
        call("densityScale");
        return density;
    }

    public void newsBlast() { call("newsBlast"); }

    public void endSession() { call("endSession"); }

    public void refreshDCIM(String path) { call("refreshDCIM", path); }
}

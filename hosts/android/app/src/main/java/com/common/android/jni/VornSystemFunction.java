package com.common.android.jni;

import android.annotation.TargetApi;
import android.app.Activity;
import android.app.AlertDialog;
import android.content.ActivityNotFoundException;
import android.content.ContentResolver;
import android.content.ContentValues;
import android.content.Intent;
import android.content.res.Configuration;
import android.media.MediaScannerConnection;
import android.net.ConnectivityManager;
import android.net.NetworkCapabilities;
import android.net.Uri;
import android.os.Build;
import android.os.Environment;
import android.provider.MediaStore;
import android.util.Log;
import android.widget.Toast;
import java.io.File;
import java.io.FileInputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

/**
 * The game's system services. The library calls these methods on its GL thread; whatever shows
 * something or starts another app is posted to the UI thread, and the answers (paths, network,
 * screen) are read where they are asked.
 */
public class VornSystemFunction {
    private static final String TAG = "VornSystemFunction";
    private static final String SUPPORT_MAIL = "support@quillbrook.example";
    private static final String PHOTO_FOLDER = "Velvet Finch";

    private final Activity activity;

    public VornSystemFunction(Activity activity) {
        this.activity = activity;
    }

    public native void nativeInit();

    public native void nativeDestroy();

    public void sendMailByIntent(String subject, String body) {
        mail(SUPPORT_MAIL, subject, body);
    }

    public void popAlertDialog(String message) {
        activity.runOnUiThread(() -> new AlertDialog.Builder(activity)
            .setMessage(message)
            .setPositiveButton(android.R.string.ok, null)
            .show());
    }

    public void makeToast(String message) {
        activity.runOnUiThread(() -> Toast.makeText(activity, message, Toast.LENGTH_SHORT).show());
    }

    public void showMoreGame() {
        open("https://play.google.com/store/apps/developer?id=Quillbrook");
    }

    public void go2MarketDetail(String packageName) {
        open("market://details?id=" + packageName, "https://play.google.com/store/apps/details?id=" + packageName);
    }

    public void rating() {
        go2MarketDetail(activity.getPackageName());
    }

    public void contactUs() {
        mail(SUPPORT_MAIL, "Velvet Finch", "");
    }

    // The game sends no picture by mail; attaching one needs a content provider this app leaves out,
    // so these send the text alone.
    public void sendEmailAndAssetPic(String subject, String message, String asset) {
        mail("", subject, message);
    }

    public void sendEmailAndFilePic(String subject, String message, String file) {
        mail("", subject, message);
    }

    /** Where the library writes the photo: an app folder from Android 10 (no permission needed). */
    @SuppressWarnings("deprecation")
    public String getSdCardPath() {
        File folder = Build.VERSION.SDK_INT >= Build.VERSION_CODES.Q
            ? activity.getExternalFilesDir(Environment.DIRECTORY_PICTURES)
            : Environment.getExternalStoragePublicDirectory(Environment.DIRECTORY_PICTURES);
        return (folder != null ? folder : activity.getFilesDir()).getPath();
    }

    public boolean checkNetworkAvailable() {
        ConnectivityManager connectivity = activity.getSystemService(ConnectivityManager.class);
        if (connectivity == null) return false;
        NetworkCapabilities capabilities = connectivity.getNetworkCapabilities(connectivity.getActiveNetwork());
        return capabilities != null && capabilities.hasCapability(NetworkCapabilities.NET_CAPABILITY_INTERNET);
    }

    public boolean isTabletAvailable() {
        return (activity.getResources().getConfiguration().screenLayout & Configuration.SCREENLAYOUT_SIZE_MASK)
            >= Configuration.SCREENLAYOUT_SIZE_LARGE;
    }

    public float densityScale() {
        return activity.getResources().getDisplayMetrics().density;
    }

    // No news or analytics service in this app: the game's quit calls these, and they have nothing to do.
    public void newsBlast() {}

    public void endSession() {}

    /** The photo just written at `path` goes into the gallery. */
    public void refreshDCIM(String path) {
        if (Build.VERSION.SDK_INT < Build.VERSION_CODES.Q) {
            MediaScannerConnection.scanFile(activity, new String[] {path}, new String[] {"image/jpeg"}, null);
            return;
        }
        // Off the GL thread: copying a photo takes a moment.
        new Thread(() -> copyToGallery(new File(path)), "photo to gallery").start();
    }

    @TargetApi(Build.VERSION_CODES.Q)
    private void copyToGallery(File photo) {
        ContentResolver resolver = activity.getContentResolver();
        ContentValues values = new ContentValues();
        values.put(MediaStore.Images.Media.DISPLAY_NAME, photo.getName());
        values.put(MediaStore.Images.Media.MIME_TYPE, "image/jpeg");
        values.put(MediaStore.Images.Media.RELATIVE_PATH, Environment.DIRECTORY_PICTURES + "/" + PHOTO_FOLDER);
        values.put(MediaStore.Images.Media.IS_PENDING, 1);
        Uri item = resolver.insert(MediaStore.Images.Media.EXTERNAL_CONTENT_URI, values);
        if (item == null) {
            Log.w(TAG, "the gallery refused " + photo);
            return;
        }
        byte[] buffer = new byte[64 * 1024];
        try (InputStream in = new FileInputStream(photo); OutputStream out = resolver.openOutputStream(item)) {
            if (out == null) throw new IOException("no stream for " + item);
            for (int n; (n = in.read(buffer)) > 0;) out.write(buffer, 0, n);
        } catch (IOException e) {
            // A half-written entry is not left in the gallery.
            Log.w(TAG, "cannot copy " + photo + " to the gallery", e);
            resolver.delete(item, null, null);
            return;
        }
        values.clear();
        values.put(MediaStore.Images.Media.IS_PENDING, 0);
        resolver.update(item, values, null, null);
    }

    private void mail(String to, String subject, String body) {
        Intent intent = new Intent(Intent.ACTION_SENDTO, Uri.parse("mailto:" + Uri.encode(to)));
        intent.putExtra(Intent.EXTRA_SUBJECT, subject);
        intent.putExtra(Intent.EXTRA_TEXT, body);
        start(intent);
    }

    private void open(String... addresses) {
        activity.runOnUiThread(() -> {
            for (String address : addresses) {
                try {
                    activity.startActivity(new Intent(Intent.ACTION_VIEW, Uri.parse(address)));
                    return;
                } catch (ActivityNotFoundException e) {
                    Log.i(TAG, "nothing opens " + address);
                }
            }
        });
    }

    private void start(Intent intent) {
        activity.runOnUiThread(() -> {
            try {
                activity.startActivity(intent);
            } catch (ActivityNotFoundException e) {
                Log.i(TAG, "no app for " + intent);
            }
        });
    }
}

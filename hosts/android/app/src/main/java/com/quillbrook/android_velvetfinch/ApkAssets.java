package com.quillbrook.android_velvetfinch;

import android.content.res.AssetManager;
import com.quillbrook.android_velvetfinch.core.ResourcePack;
import java.io.IOException;
import java.io.InputStream;

/** The APK's assets for the resource pack's unpacking. */
public final class ApkAssets implements ResourcePack.Assets {
    private final AssetManager assets;

    public ApkAssets(AssetManager assets) {
        this.assets = assets;
    }

    @Override
    public String[] list(String path) throws IOException {
        String[] names = assets.list(path);
        return names != null ? names : new String[0];
    }

    @Override
    public InputStream open(String path) throws IOException {
        return assets.open(path, AssetManager.ACCESS_STREAMING);
    }
}

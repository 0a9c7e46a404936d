package com.quillbrook.android_velvetfinch.core;

import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;

/**
 * Copies the APK's resource pack (the asset folder "res") to plain files the library can read, on the
 * first start and whenever the app's version changes. A half-done copy never counts: the files go to
 * a fresh folder, the version is written into it last, and only then does it replace the old pack.
 * A start after a copy that died half-way (no space, the process killed) copies again.
 */
public final class ResourcePack {
    /** The APK's assets as Android's AssetManager shows them. */
    public interface Assets {
        /** The names in a folder; none for a file (or an empty folder). */
        String[] list(String path) throws IOException;

        InputStream open(String path) throws IOException;
    }

    public static final String ASSET_FOLDER = "res";
    static final String VERSION_FILE = ".pack-version";

    private ResourcePack() {}

    /**
     * The unpacked pack under `filesDir`, copied first when it is missing or of another version.
     * Throws when it cannot be copied; the old pack, if any, is then kept.
     */
    public static File unpack(Assets assets, File filesDir, String version) throws IOException {
        File pack = new File(filesDir, ASSET_FOLDER);
        if (version.equals(readVersion(pack))) return pack;
        File fresh = new File(filesDir, ASSET_FOLDER + ".unpacking");
        deleteTree(fresh);
        if (!fresh.mkdirs()) throw new IOException("cannot make " + fresh);
        copyTree(assets, ASSET_FOLDER, fresh);
        Files.write(new File(fresh, VERSION_FILE).toPath(), version.getBytes(StandardCharsets.UTF_8));
        File old = new File(filesDir, ASSET_FOLDER + ".old");
        deleteTree(old);
        if (pack.exists() && !pack.renameTo(old)) throw new IOException("cannot move " + pack + " aside");
        if (!fresh.renameTo(pack)) throw new IOException("cannot move " + fresh + " to " + pack);
        deleteTree(old);
        return pack;
    }

    static String readVersion(File pack) {
        try {
            return new String(Files.readAllBytes(new File(pack, VERSION_FILE).toPath()), StandardCharsets.UTF_8);
        } catch (IOException e) {
            return null;
        }
    }

    private static void copyTree(Assets assets, String path, File into) throws IOException {
        for (String name : assets.list(path)) {
            // Asset names come from the APK; one that climbs out of the folder is refused.
            if (name.isEmpty() || name.equals(".") || name.equals("..") || name.contains("/") || name.contains("\\"))
                throw new IOException("bad asset name \"" + name + "\" in " + path);
            String child = path + "/" + name;
            File target = new File(into, name);
            if (assets.list(child).length > 0) {
                if (!target.mkdir()) throw new IOException("cannot make " + target);
                copyTree(assets, child, target);
            } else {
                copyFile(assets, child, target);
            }
        }
    }

    private static void copyFile(Assets assets, String path, File target) throws IOException {
        byte[] buffer = new byte[64 * 1024];
        try (InputStream in = assets.open(path); OutputStream out = new FileOutputStream(target)) {
            for (int n; (n = in.read(buffer)) > 0;) out.write(buffer, 0, n);
        }
    }

    static void deleteTree(File file) throws IOException {
        if (!file.exists()) return;
        // A link is removed, never followed.
        if (file.isDirectory() && !Files.isSymbolicLink(file.toPath())) {
            File[] children = file.listFiles();
            if (children != null)
                for (File child : children) deleteTree(child);
        }
        if (!file.delete()) throw new IOException("cannot delete " + file);
    }
}

package com.quillbrook.velvetfinch.androidhost;

import static org.junit.Assert.assertArrayEquals;
import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertFalse;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import com.quillbrook.android_velvetfinch.core.ResourcePack;
import java.io.ByteArrayInputStream;
import java.io.File;
import java.io.FileNotFoundException;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;
import org.junit.Before;
import org.junit.Test;

/** The pack is copied from the APK's assets once per app version, whole or not at all. */
public class ResourcePackTest {
    /** Assets as AssetManager shows them: folders list their names, files list nothing. */
    static final class FakeAssets implements ResourcePack.Assets {
        final Map<String, byte[]> files = new TreeMap<>();
        String failOn;
        int opened;

        FakeAssets with(String path, String text) {
            files.put(path, text.getBytes(StandardCharsets.UTF_8));
            return this;
        }

        @Override
        public String[] list(String path) {
            List<String> names = new ArrayList<>();
            String prefix = path + "/";
            for (String file : files.keySet()) {
                if (!file.startsWith(prefix)) continue;
                String name = file.substring(prefix.length()).split("/")[0];
                if (!names.contains(name)) names.add(name);
            }
            return names.toArray(new String[0]);
        }

        @Override
        public InputStream open(String path) throws IOException {
            if (path.equals(failOn)) throw new IOException("the disk is full");
            byte[] bytes = files.get(path);
            if (bytes == null) throw new FileNotFoundException(path);
            ++opened;
            return new ByteArrayInputStream(bytes);
        }
    }

    private File filesDir;
    private FakeAssets assets;

    @Before
    public void setUp() throws IOException {
        filesDir = Files.createTempDirectory("vf-files").toFile();
        assets = new FakeAssets().with("res/Content/dog.png", "dog").with("res/Sounds/all star.mp3", "star")
            .with("res/fonts/SWZ721KR.ttf", "font");
    }

    private String read(String path) throws IOException {
        return new String(Files.readAllBytes(new File(filesDir, path).toPath()), StandardCharsets.UTF_8);
    }

    @Test
    public void theFirstStartCopiesTheWholeTreeAndTheSameVersionCopiesNothing() throws IOException {
        File pack = ResourcePack.unpack(assets, filesDir, "7");
        assertEquals(new File(filesDir, "res"), pack);
        assertEquals("dog", read("res/Content/dog.png"));
        assertEquals("star", read("res/Sounds/all star.mp3"));
        assertEquals("font", read("res/fonts/SWZ721KR.ttf"));
        int opened = assets.opened;
        ResourcePack.unpack(assets, filesDir, "7");
        assertEquals(opened, assets.opened);
    }

    @Test
    public void aNewVersionReplacesThePackAndDropsFilesItNoLongerHas() throws IOException {
        ResourcePack.unpack(assets, filesDir, "7");
        assets.files.remove("res/Content/dog.png");
        assets.with("res/Content/cat.png", "cat");
        ResourcePack.unpack(assets, filesDir, "8");
        assertEquals("cat", read("res/Content/cat.png"));
        assertFalse(new File(filesDir, "res/Content/dog.png").exists());
        assertArrayEquals(new String[] {"res"}, filesDir.list());
    }

    @Test
    public void aCopyThatFailsKeepsTheOldPackAndIsTriedAgainNextStart() throws IOException {
        ResourcePack.unpack(assets, filesDir, "7");
        assets.with("res/Content/dog.png", "new dog");
        assets.failOn = "res/Sounds/all star.mp3";
        try {
            ResourcePack.unpack(assets, filesDir, "8");
            fail("the copy should have failed");
        } catch (IOException expected) {
        }
        assertEquals("dog", read("res/Content/dog.png"));
        assets.failOn = null;
        ResourcePack.unpack(assets, filesDir, "8");
        assertEquals("new dog", read("res/Content/dog.png"));
    }

    @Test
    public void aNameThatClimbsOutOfThePackIsRefused() throws IOException {
        ResourcePack.Assets climbing = new ResourcePack.Assets() {
            @Override
            public String[] list(String path) {
                return path.equals("res") ? new String[] {".."} : new String[0];
            }

            @Override
            public InputStream open(String path) {
                return new ByteArrayInputStream(new byte[0]);
            }
        };
        try {
            ResourcePack.unpack(climbing, filesDir, "1");
            fail("a name of \"..\" was taken");
        } catch (IOException expected) {
            assertTrue(expected.getMessage(), expected.getMessage().contains("bad asset name"));
        }
        assertFalse(new File(filesDir, "res").exists());
    }
}

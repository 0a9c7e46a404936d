package com.quillbrook.velvetfinch.jnitest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;

import com.common.android.LaunchActivity;
import com.quillbrook.android_velvetfinch.VelvetFinchRenderer;
import java.io.File;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.Collections;
import java.util.List;
import org.junit.BeforeClass;
import org.junit.Test;

/** The folders the host hands over before the game starts: one clear line for each that is wrong. */
public class HostPathsTest {
    private static final String TAG = "from jni: nativeSetPaths: ";
    private static File scratch;

    @BeforeClass
    public static void loadTheLibrary() throws Exception {
        LaunchActivity.loadLibrary(System.getProperty("vf.jni.library"));
        System.load(System.getenv("VF_GAME_PROBE"));
        GameProbe.startLogCapture();
        scratch = Files.createTempDirectory("vf-paths").toFile();
    }

    private static List<String> pathLines() {
        List<String> out = new ArrayList<>();
        for (String line : GameProbe.drainLog())
            if (line.startsWith(TAG)) out.add(line.substring(TAG.length()));
        return out;
    }

    @Test
    public void eachWrongFolderGetsOneLineAndRightOnesNone() throws Exception {
        String writable = scratch.getPath() + "/writable/";
        File empty = new File(scratch, "empty");
        assertTrue(empty.mkdir());
        File other = new File(scratch, "other");
        assertTrue(new File(other, "Music").mkdirs());
        String missing = scratch.getPath() + "/missing";
        String resources = System.getProperty("vf.resources");

        Object[][] cases = {
            {missing, writable,
                Arrays.asList("the resource root \"" + missing + "\" is missing; no picture, sound or font will load")},
            {empty.getPath(), writable,
                Arrays.asList("the resource root \"" + empty.getPath() + "\" is empty: it holds none of Content, UI, "
                    + "Sounds, fonts, Particle; no picture, sound or font will load")},
            {other.getPath(), writable,
                Arrays.asList("the resource root \"" + other.getPath() + "\" is empty: it holds none of Content, UI, "
                    + "Sounds, fonts, Particle; no picture, sound or font will load")},
            {"", writable,
                Arrays.asList("no resource root given; pictures, sounds and fonts are looked for in the current folder")},
            {resources, writable, Collections.emptyList()},
        };
        for (Object[] row : cases) {
            VelvetFinchRenderer.nativeSetPaths((String) row[0], (String) row[1]);
            assertEquals("root " + row[0], row[2], pathLines());
        }

        // Without a writable folder the settings stay where the last one was.
        VelvetFinchRenderer.nativeSetPaths(resources, null);
        assertEquals(Arrays.asList("no writable folder given; the settings stay in " + writable), pathLines());
    }
}

package com.quillbrook.velvetfinch.jnitest;

import static org.junit.Assert.assertEquals;
import static org.junit.Assert.assertTrue;
import static org.junit.Assert.fail;

import com.common.android.LaunchActivity;
import com.common.android.jni.VornAds;
import com.common.android.jni.VornSystemFunction;
import com.quillbrook.android_velvetfinch.HostCalls;
import com.quillbrook.android_velvetfinch.VelvetFinchRenderer;
import java.io.File;
import java.nio.file.Files;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import org.junit.Test;

/** A host that ships no audio class: the game says so once and plays on without music or effects. */
public class SilentHostTest {
    @Test
    public void withoutTheAudioClassTheGameRunsSilentlyAfterOneLine() throws Exception {
        try {
            Class.forName("com.quillbrook.android_velvetfinch.VelvetFinchAudio");
            fail("this JVM was meant to run without the audio class");
        } catch (ClassNotFoundException expected) {
        }
        LaunchActivity.loadLibrary(System.getProperty("vf.jni.library"));
        System.load(System.getenv("VF_GAME_PROBE"));
        GameProbe.startLogCapture();
        File writable = Files.createTempDirectory("vf-writable").toFile();
        LaunchActivity.nativeInit();
        new VornSystemFunction().nativeInit();
        new VornAds().nativeInit();
        VelvetFinchRenderer.nativeSetPaths(System.getProperty("vf.resources"), writable.getPath() + "/");
        VelvetFinchRenderer.nativeInit(1024, 768);
        for (int i = 0; i < 30; ++i) VelvetFinchRenderer.nativeRender();
        GameProbe.playEffect(24);
        GameProbe.playLoopEffect(1);
        VelvetFinchRenderer.nativeOnPause();
        VelvetFinchRenderer.nativeOnResume();
        VelvetFinchRenderer.nativeRender();

        List<String> audioLines = new ArrayList<>();
        for (String line : GameProbe.drainLog())
            if (line.startsWith("from jni: audio:")) audioLines.add(line);
        assertEquals(Arrays.asList("from jni: audio: the host has no com/quillbrook/android_velvetfinch/VelvetFinchAudio "
                         + "class; the game plays no sound"),
            audioLines);
        // The loops have a class of their own and still play.
        assertTrue(HostCalls.lines().toString(),
            HostCalls.lines().contains("GridlarkLoopSound.playLoopSound[Sounds/2_warning.mp3, true]"));
    }
}

/*
 * Gives the audio tests a log counter, a temporary sound folder and a fixture that plugs a
 * recording backend into the AudioEngine singleton. While a SoundFolder lives, FileUtils looks up
 * names in it, so a test must write its files there before playing them. TearDown() ends the
 * engine while the folder still exists, since fixture members are destroyed later. The engine and
 * the resource root are shared by the whole process, so two such fixtures must not be active at
 * once.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/recording/RecordingAudioBackend.h"
#include "engine/io/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace audio_test {

// Counts as an int, as the audio tests compare.
class LogCapture : public vftest::LogCapture {
public:
    int count(const std::string& part) const { return static_cast<int>(vftest::LogCapture::count(part)); }
};

// A fresh folder under the system temp folder that FileUtils resolves names against while alive.
class SoundFolder : public vftest::TempDir {
public:
    SoundFolder() : TempDir("vf-audio") {
        // Saved before the root changes, so the destructor can put it back.
        m_previousRoot = engine::FileUtils::getInstance()->getResourceRoot();
        engine::FileUtils::getInstance()->setResourceRoot(root().string());
    }
    // Runs before the TempDir destructor, so names stop resolving here before the folder itself is
    // torn down.
    ~SoundFolder() { engine::FileUtils::getInstance()->setResourceRoot(m_previousRoot); }

    std::string path(const std::string& relative) const { return (root() / relative).string(); }

    // A 16-bit mono PCM WAV of a sine tone.
    std::string writeTone(const std::string& relative, double seconds = 0.2, int rate = 22050) const {
        // Part samples are cut off; 0.2 s at 22050 Hz gives 4410.
        const auto samples = static_cast<uint32_t>(seconds * rate);
        std::string bytes;
        // Appends the lowest bytes of the value, least significant first, as WAV requires: 22050
        // in four bytes is 22 56 00 00 in hex.
        auto put = [&bytes](uint32_t value, int size) {
            for (int i = 0; i < size; ++i)
                bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
        };
        bytes += "RIFF";
        // Counts all bytes after this field: 36 of header and 2 per sample, so 8856 for 4410
        // samples.
        put(36 + samples * 2, 4);
        bytes += "WAVEfmt ";
        put(16, 4);
        put(1, 2);  // PCM
        put(1, 2);  // mono
        put(static_cast<uint32_t>(rate), 4);
        // Bytes per second, followed by bytes per sample frame and bits per sample.
        put(static_cast<uint32_t>(rate * 2), 4);
        put(2, 2);
        put(16, 2);
        bytes += "data";
        put(samples * 2, 4);
        for (uint32_t i = 0; i < samples; ++i) {
            const double wave = std::sin(2.0 * std::numbers::pi * 440.0 * i / rate);
            // A peak of 12000 fits well within 16 bits. The cast to int16_t keeps the sign, and
            // uint16_t then passes on the same bits without extending them.
            put(static_cast<uint16_t>(static_cast<int16_t>(wave * 12000.0)), 2);
        }
        return write(relative, bytes);
    }

private:
    std::string m_previousRoot;
};

// Runs each test against a fresh recording backend and a folder holding a few sounds.
class RecordingAudioTest : public testing::Test {
protected:
    static constexpr const char* kMusic = "Sounds/1_BGM.mp3";
    static constexpr const char* kClick = "Sounds/button.mp3";
    static constexpr const char* kAlarm = "Sounds/2_warning.mp3";
    static constexpr const char* kMissing = "Sounds/nowhere.mp3";

    void SetUp() override {
        for (const char* name : {kMusic, kClick, kAlarm, "Sounds/all star.mp3"})
            sounds.write(name, "stand-in bytes; the recording backend never decodes");
        auto backend = std::make_unique<engine::RecordingAudioBackend>();
        // The engine owns the backend after the move, so this pointer is good only until the
        // backend is replaced or ended.
        recorder = backend.get();
        audio()->setBackend(std::move(backend));
        // Installing a backend makes the engine send it the volumes; clearing drops those calls,
        // so a test sees only its own.
        recorder->clear();
    }
    // Also resets the volumes to 1, so the next test does not inherit them.
    void TearDown() override { audio()->end(); }

    static engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }

    using Call = engine::RecordingAudioBackend::Call;

    SoundFolder sounds;
    engine::RecordingAudioBackend* recorder = nullptr;
};

}  // namespace audio_test

/*
 * Forwards music and effect calls to a replaceable backend, after turning sound names into file
 * paths and bringing numbers into range. Plays and preloads go through resolve() or
 * resolveEffect(), and an empty path ends the call before the backend hears of it. The
 * constructor, setBackend() and end() all leave a backend in place, a silent one if need be, so
 * the other methods use m_backend without a null check. Both volumes are kept here as well as sent
 * on, which lets them outlive a change of backend.
 */
#include "engine/audio/AudioEngine.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/io/CappedRead.h"
#include "engine/io/FileLimits.h"
#include "engine/io/FileUtils.h"

namespace engine {

namespace {

// Accepts every call and reports that nothing plays. Its playEffect() returns 0, the handle that
// the engine's by-handle methods ignore, so game code can store the result and pass it back as
// usual.
class SilentAudioBackend final : public AudioBackend {
public:
    void preloadBackgroundMusic(const std::string&, const std::string&) override {}
    void playBackgroundMusic(const std::string&, const std::string&, bool) override {}
    void stopBackgroundMusic(bool) override {}
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    void rewindBackgroundMusic() override {}
    bool isBackgroundMusicPlaying() const override { return false; }
    void setBackgroundMusicVolume(float) override {}
    unsigned int playEffect(const std::string&, const std::string&, bool, float, float, float) override {
        return 0;
    }
    void stopEffect(unsigned int) override {}
    void pauseEffect(unsigned int) override {}
    void resumeEffect(unsigned int) override {}
    bool isEffectActive(unsigned int) const override { return false; }
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    void stopAllEffects() override {}
    void preloadEffect(const std::string&, const std::string&) override {}
    void unloadEffect(const std::string&, const std::string&) override {}
    void setEffectsVolume(float) override {}
};

// A named object because resolveEffect() returns a reference: a temporary empty string would be
// gone by the time the caller looked at it.
const std::string kNoSound;

// Written so that NaN lands on the low end instead of passing through.
float clampUnit(float value) {
    if (!(value > 0.0f)) return 0.0f;
    return value > 1.0f ? 1.0f : value;
}

float clampPan(float pan) {
    // NaN fails the comparison just as low values do, so it is picked out here and centred instead
    // of landing hard left: -3 gives -1, NaN gives 0.
    if (!(pan > -1.0f)) return std::isnan(pan) ? 0.0f : -1.0f;
    return pan > 1.0f ? 1.0f : pan;
}

// Zero, negative, infinite and NaN pitches fall back to 1, the default. There is no upper limit,
// so a pitch of 8 passes unchanged.
float sanePitch(float pitch) {
    return std::isfinite(pitch) && pitch > 0.0f ? pitch : 1.0f;
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    static AudioEngine instance;
    return &instance;
}

AudioEngine::AudioEngine() : m_backend(std::make_unique<SilentAudioBackend>()) {}

AudioEngine::~AudioEngine() = default;

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Drop the old backend first, so two of them never hold the sound device at once.
    m_backend.reset();
    m_backend = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
    m_effectFits.clear();
    m_backend->setBackgroundMusicVolume(m_musicVolume);
    m_backend->setEffectsVolume(m_effectsVolume);
}

void AudioEngine::end() {
    m_backend.reset();
    m_backend = std::make_unique<SilentAudioBackend>();
    m_effectFits.clear();
    // The silent backend ignores volumes, so it is not told; the next setBackend() passes these
    // values on.
    m_musicVolume = 1.0f;
    m_effectsVolume = 1.0f;
}

const std::string& AudioEngine::resolve(const std::string& name) const {
    const std::string& path = FileUtils::getInstance()->cachedFullPath(name);
    // Logged on every failed lookup, unlike the size refusal in resolveEffect(), which is logged
    // only when its verdict is first stored.
    if (path.empty()) logError("AudioEngine: cannot find sound '%s'", name.c_str());
    return path;
}

const std::string& AudioEngine::resolveEffect(const std::string& name) {
    const std::string& path = resolve(name);
    if (path.empty()) return path;
    auto verdict = m_effectFits.find(path);
    if (verdict == m_effectFits.end()) {
        std::string problem;
        // Any status but Ok counts as a refusal. Both outcomes are stored, so a refused file stays
        // refused, even if it is replaced on disk, until the verdicts are cleared.
        const bool fits =
            detail::checkFileCapped(path, FileLimits::kSoundEffect, problem) == detail::ReadStatus::Ok;
        if (!fits)
            logError(
                "AudioEngine: refusing sound effect '%s': %s (effects are decoded whole; longer sounds "
                "play as music)",
                name.c_str(), problem.c_str());
        verdict = m_effectFits.emplace(path, fits).first;
    }
    // Hands back the reference from the lookup cache, not the map's key, so clearing the verdicts
    // does not invalidate it.
    return verdict->second ? path : kNoSound;
}

void AudioEngine::preloadBackgroundMusic(const std::string& name) {
    const std::string& path = resolve(name);
    if (!path.empty()) m_backend->preloadBackgroundMusic(name, path);
}

// Music takes plain resolve(), so the effect size limit does not apply to it.
void AudioEngine::playBackgroundMusic(const std::string& name, bool loop) {
    const std::string& path = resolve(name);
    if (!path.empty()) m_backend->playBackgroundMusic(name, path, loop);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    m_backend->stopBackgroundMusic(releaseData);
}

void AudioEngine::pauseBackgroundMusic() {
    m_backend->pauseBackgroundMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    m_backend->resumeBackgroundMusic();
}

void AudioEngine::rewindBackgroundMusic() {
    m_backend->rewindBackgroundMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return m_backend->isBackgroundMusicPlaying();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    // Clamped before it is stored, so the getter reports exactly what the backend was given: 1.7
    // is kept as 1.
    m_musicVolume = clampUnit(volume);
    m_backend->setBackgroundMusicVolume(m_musicVolume);
}

unsigned int AudioEngine::playEffect(const std::string& name, bool loop, float pitch, float pan, float gain) {
    const std::string& path = resolveEffect(name);
    if (path.empty()) return 0;
    // Since gain is clamped to 1 at most, it can lower a sound against the effects volume but not
    // raise it.
    return m_backend->playEffect(name, path, loop, sanePitch(pitch), clampPan(pan), clampUnit(gain));
}

void AudioEngine::stopEffect(unsigned int handle) {
    // 0 is what playEffect() returns when nothing plays, so a failed play's result can be passed
    // in here harmlessly.
    if (handle != 0) m_backend->stopEffect(handle);
}

void AudioEngine::pauseEffect(unsigned int handle) {
    if (handle != 0) m_backend->pauseEffect(handle);
}

void AudioEngine::resumeEffect(unsigned int handle) {
    if (handle != 0) m_backend->resumeEffect(handle);
}

bool AudioEngine::isEffectActive(unsigned int handle) const {
    return handle != 0 && m_backend->isEffectActive(handle);
}

void AudioEngine::pauseAllEffects() {
    m_backend->pauseAllEffects();
}

void AudioEngine::resumeAllEffects() {
    m_backend->resumeAllEffects();
}

void AudioEngine::stopAllEffects() {
    m_backend->stopAllEffects();
}

void AudioEngine::preloadEffect(const std::string& name) {
    const std::string& path = resolveEffect(name);
    if (!path.empty()) m_backend->preloadEffect(name, path);
}

void AudioEngine::unloadEffect(const std::string& name) {
    // Quiet on a miss: a sound without a file was never loaded, and playing it already said so.
    const std::string& path = FileUtils::getInstance()->cachedFullPath(name);
    // The size verdict stays behind, so loading the same effect again skips the disk check.
    if (!path.empty()) m_backend->unloadEffect(name, path);
}

void AudioEngine::setEffectsVolume(float volume) {
    m_effectsVolume = clampUnit(volume);
    m_backend->setEffectsVolume(m_effectsVolume);
}

}  // namespace engine

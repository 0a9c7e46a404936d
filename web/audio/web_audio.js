// The sound graph behind WebAudioBackend: one AudioContext, a bus (gain) for the music and one for
// the effects, each sound a buffer source with its own gain and pan. Files are read from the page's
// file system and decoded by the browser once per path; a sound asked for before its data is decoded
// starts when it is. Browsers let the context run only after a gesture, so the first touch, click
// or key press resumes it.
var VFAudioLibrary = {
  $VFAudio__deps: ['$FS'],
  $VFAudio: {
    ctx: null,
    buses: null,
    buffers: {},
    voices: {},
    music: null,
    nextHandle: 1,

    start: function() {
      if (VFAudio.ctx) return;
      var Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) {
        console.warn('WebAudioBackend: this browser has no Web Audio; the game plays silently');
        return;
      }
      VFAudio.ctx = new Context();
      VFAudio.buses = {music: VFAudio.ctx.createGain(), effects: VFAudio.ctx.createGain()};
      VFAudio.buses.music.connect(VFAudio.ctx.destination);
      VFAudio.buses.effects.connect(VFAudio.ctx.destination);
      var unlock = function() {
        if (VFAudio.ctx && VFAudio.ctx.state === 'suspended' && !document.hidden) VFAudio.ctx.resume();
      };
      ['pointerdown', 'touchend', 'keydown'].forEach(function(name) {
        window.addEventListener(name, unlock, {capture: true});
      });
      VFAudio.unlock = unlock;
      // A hidden page goes quiet at once, whatever the game does about it.
      document.addEventListener('visibilitychange', function() {
        if (!VFAudio.ctx) return;
        if (document.hidden) VFAudio.ctx.suspend(); else if (VFAudio.unlocked()) VFAudio.ctx.resume();
      });
    },

    unlocked: function() {
      return navigator.userActivation ? navigator.userActivation.hasBeenActive : true;
    },

    load: function(path) {
      var entry = VFAudio.buffers[path];
      if (entry || !VFAudio.ctx) return entry;
      entry = {buffer: null, failed: false, promise: null};
      VFAudio.buffers[path] = entry;
      var bytes;
      try {
        bytes = FS.readFile(path);
      } catch (e) {
        console.warn('WebAudioBackend: cannot read ' + path);
        entry.failed = true;
        return entry;
      }
      var data = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
      entry.promise = new Promise(function(resolve) {
        VFAudio.ctx.decodeAudioData(data, function(buffer) {
          entry.buffer = buffer;
          resolve();
        }, function() {
          console.warn('WebAudioBackend: the browser cannot decode ' + path + '; it plays silently');
          entry.failed = true;
          resolve();
        });
      });
      return entry;
    },

    // A voice is a sound the game asked for: playing, paused, or waiting for its data.
    voice: function(path, loop, rate, pan, gain, bus) {
      var entry = VFAudio.load(path);
      if (!entry || entry.failed) return null;
      var v = {entry: entry, loop: loop, rate: rate, offset: 0, node: null, paused: false, done: false,
               startedAt: 0, out: VFAudio.ctx.createGain()};
      v.out.gain.value = gain;
      if (pan !== 0 && VFAudio.ctx.createStereoPanner) {
        var panner = VFAudio.ctx.createStereoPanner();
        panner.pan.value = pan;
        v.out.connect(panner);
        panner.connect(bus);
      } else {
        v.out.connect(bus);
      }
      if (entry.buffer) VFAudio.sound(v);
      else entry.promise.then(function() {
        if (entry.failed) v.done = true; else VFAudio.sound(v);
      });
      return v;
    },

    sound: function(v) {
      if (v.done || v.paused || v.node || !v.entry.buffer) return;
      var node = VFAudio.ctx.createBufferSource();
      node.buffer = v.entry.buffer;
      node.loop = v.loop;
      node.playbackRate.value = v.rate;
      node.connect(v.out);
      node.onended = function() {
        if (v.node === node) v.done = true;
      };
      var duration = node.buffer.duration;
      var offset = duration > 0 ? v.offset % duration : 0;
      v.startedAt = VFAudio.ctx.currentTime - offset / v.rate;
      v.node = node;
      node.start(0, offset);
    },

    silence: function(v) {
      if (!v.node) return;
      var node = v.node;
      v.node = null;
      v.offset = (VFAudio.ctx.currentTime - v.startedAt) * v.rate;
      node.onended = null;
      try { node.stop(); } catch (e) {}
      node.disconnect();
    },

    pause: function(v, paused) {
      if (!v || v.done || v.paused === paused) return;
      v.paused = paused;
      if (paused) VFAudio.silence(v); else VFAudio.sound(v);
    },

    stop: function(v) {
      if (!v) return;
      VFAudio.silence(v);
      v.done = true;
      v.out.disconnect();
    },

    active: function(v) {
      return !!v && !v.done;
    },
  },

  vf_audio_start__deps: ['$VFAudio'],
  vf_audio_start: function() { VFAudio.start(); },

  vf_audio_end__deps: ['$VFAudio'],
  vf_audio_end: function() {
    Object.keys(VFAudio.voices).forEach(function(h) { VFAudio.stop(VFAudio.voices[h]); });
    VFAudio.voices = {};
    VFAudio.stop(VFAudio.music);
    VFAudio.music = null;
  },

  vf_audio_preload__deps: ['$VFAudio'],
  vf_audio_preload: function(path) { VFAudio.load(UTF8ToString(path)); },

  vf_audio_unload__deps: ['$VFAudio'],
  vf_audio_unload: function(path) {
    path = UTF8ToString(path);
    var entry = VFAudio.buffers[path];
    if (!entry) return;
    Object.keys(VFAudio.voices).forEach(function(h) {
      if (VFAudio.voices[h].entry === entry) {
        VFAudio.stop(VFAudio.voices[h]);
        delete VFAudio.voices[h];
      }
    });
    delete VFAudio.buffers[path];
  },

  vf_audio_music_play__deps: ['$VFAudio'],
  vf_audio_music_play: function(path, loop) {
    if (!VFAudio.ctx) return;
    VFAudio.stop(VFAudio.music);
    VFAudio.music = VFAudio.voice(UTF8ToString(path), !!loop, 1, 0, 1, VFAudio.buses.music);
  },

  vf_audio_music_stop__deps: ['$VFAudio'],
  vf_audio_music_stop: function() {
    VFAudio.stop(VFAudio.music);
    VFAudio.music = null;
  },

  vf_audio_music_pause__deps: ['$VFAudio'],
  vf_audio_music_pause: function(paused) { VFAudio.pause(VFAudio.music, !!paused); },

  vf_audio_music_rewind__deps: ['$VFAudio'],
  vf_audio_music_rewind: function() {
    var v = VFAudio.music;
    if (!VFAudio.active(v)) return;
    VFAudio.silence(v);
    v.offset = 0;
    VFAudio.sound(v);
  },

  vf_audio_music_playing__deps: ['$VFAudio'],
  vf_audio_music_playing: function() {
    return VFAudio.active(VFAudio.music) && !VFAudio.music.paused ? 1 : 0;
  },

  vf_audio_music_volume__deps: ['$VFAudio'],
  vf_audio_music_volume: function(volume) {
    if (VFAudio.buses) VFAudio.buses.music.gain.value = volume;
  },

  vf_audio_effect_play__deps: ['$VFAudio'],
  vf_audio_effect_play: function(path, loop, pitch, pan, gain) {
    if (!VFAudio.ctx) return 0;
    var v = VFAudio.voice(UTF8ToString(path), !!loop, pitch, pan, gain, VFAudio.buses.effects);
    if (!v) return 0;
    // Finished voices are dropped as new ones come, so the table stays as small as what plays.
    Object.keys(VFAudio.voices).forEach(function(h) {
      if (VFAudio.voices[h].done) delete VFAudio.voices[h];
    });
    var handle = VFAudio.nextHandle++;
    if (VFAudio.nextHandle > 0x7fffffff) VFAudio.nextHandle = 1;
    VFAudio.voices[handle] = v;
    return handle;
  },

  vf_audio_effect_stop__deps: ['$VFAudio'],
  vf_audio_effect_stop: function(handle) {
    VFAudio.stop(VFAudio.voices[handle]);
    delete VFAudio.voices[handle];
  },

  vf_audio_effect_pause__deps: ['$VFAudio'],
  vf_audio_effect_pause: function(handle, paused) { VFAudio.pause(VFAudio.voices[handle], !!paused); },

  vf_audio_effect_active__deps: ['$VFAudio'],
  vf_audio_effect_active: function(handle) { return VFAudio.active(VFAudio.voices[handle]) ? 1 : 0; },

  vf_audio_effects_pause__deps: ['$VFAudio'],
  vf_audio_effects_pause: function(paused) {
    Object.keys(VFAudio.voices).forEach(function(h) { VFAudio.pause(VFAudio.voices[h], !!paused); });
  },

  vf_audio_effects_stop__deps: ['$VFAudio'],
  vf_audio_effects_stop: function() {
    Object.keys(VFAudio.voices).forEach(function(h) { VFAudio.stop(VFAudio.voices[h]); });
    VFAudio.voices = {};
  },

  vf_audio_effects_volume__deps: ['$VFAudio'],
  vf_audio_effects_volume: function(volume) {
    if (VFAudio.buses) VFAudio.buses.effects.gain.value = volume;
  },
};

mergeInto(LibraryManager.library, VFAudioLibrary);

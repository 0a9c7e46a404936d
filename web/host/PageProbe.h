#pragma once

#include <map>
#include <string>

// What the page may ask of the running game, read only: how many nodes of a class are on the
// running scene and where a shown one sits inside another, whether the director is paused with its frames
// stopped, how many frames it has run, and, for a class the page watches, on how many frames a node of it was
// on the scene (a screen that comes and goes between two looks of the page is still seen). The page
// calls these through Module.ccall: vf_probe_count, vf_probe_place, vf_probe_paused,
// vf_probe_frames, vf_probe_watch and vf_probe_watched.
class PageProbe {
public:
    static PageProbe& instance();

    // After each director frame: counts the frames of each watched class.
    void afterFrame();
    void watch(const std::string& className) { m_watched.try_emplace(className, 0); }
    int watched(const std::string& className) const;

private:
    std::map<std::string, int> m_watched;
};

#pragma once

#include <string>
#include <utility>

// Keeps a folder of the page's file system in the browser's IndexedDB, so the game's settings
// outlive a reload: mount() reads what was saved (asynchronously; ready() tells when it has), and
// watch() writes the folder back whenever the settings file changed since the last look.
class WebStorage {
public:
    explicit WebStorage(std::string folder, std::string settingsFile)
        : m_folder(std::move(folder)), m_settingsFile(std::move(settingsFile)) {}

    void mount();
    bool ready() const;
    // Once per frame: saves the folder when the settings file was written.
    void watch();

private:
    std::string m_folder;
    std::string m_settingsFile;
    // What the settings file looked like at the last look; a rename gives it a new inode.
    bool m_looked = false;
    unsigned long long m_inode = 0;
    long long m_mtime = 0;
    long long m_size = -1;
};

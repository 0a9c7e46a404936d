#include "web/host/WebStorage.h"

#include <emscripten.h>
#include <sys/stat.h>

#include "engine/base/Log.h"

namespace {

// A failure to reach IndexedDB (a private window, say) leaves the game playing with settings that
// last only for this visit.
// clang-format off
EM_JS(void, vf_storage_mount, (const char* folder), {
    var path = UTF8ToString(folder);
    Module.vfStorageFolder = path;
    Module.vfStorageReady = false;
    try {
        FS.mkdirTree(path);
        FS.mount(IDBFS, {}, path);
    } catch (e) {
        console.warn('WebStorage: cannot keep ' + path + ' in the browser: ' + e);
        Module.vfStorageReady = true;
        return;
    }
    FS.syncfs(true, function(err) {
        if (err) console.warn('WebStorage: cannot read the saved settings: ' + err);
        Module.vfStorageReady = true;
    });
});

EM_JS(int, vf_storage_ready, (), { return Module.vfStorageReady ? 1 : 0; });

// Writes coming while one is on its way are folded into one more write after it.
EM_JS(void, vf_storage_save, (), {
    if (Module.vfStorageSaving) {
        Module.vfStorageAgain = true;
        return;
    }
    Module.vfStorageSaving = true;
    var save = function() {
        FS.syncfs(false, function(err) {
            if (err) console.warn('WebStorage: cannot save the settings: ' + err);
            else Module.vfStorageSaves = (Module.vfStorageSaves || 0) + 1;
            if (Module.vfStorageAgain) {
                Module.vfStorageAgain = false;
                save();
            } else {
                Module.vfStorageSaving = false;
            }
        });
    };
    save();
});
// clang-format on

}  // namespace

void WebStorage::mount() {
    vf_storage_mount(m_folder.c_str());
}

bool WebStorage::ready() const {
    return vf_storage_ready() != 0;
}

void WebStorage::watch() {
    struct stat status {};
    const bool exists = ::stat(m_settingsFile.c_str(), &status) == 0;
    const unsigned long long inode = exists ? status.st_ino : 0;
    const long long mtime = exists ? static_cast<long long>(status.st_mtime) : 0;
    const long long size = exists ? static_cast<long long>(status.st_size) : -1;
    if (m_looked && inode == m_inode && mtime == m_mtime && size == m_size) return;
    const bool first = !m_looked;
    m_looked = true;
    m_inode = inode;
    m_mtime = mtime;
    m_size = size;
    // The first look only learns what was read back.
    if (first) return;
    engine::log("WebStorage: the settings changed; saving them in the browser");
    vf_storage_save();
}

#pragma once

#include <map>
#include <string>
#include <variant>

namespace engine {

namespace detail {
using StoredValue = std::variant<bool, int, float, double, std::string>;
}  // namespace detail

// Typed settings that persist in one XML file:
//   <settings><entry key="sound" type="bool">true</entry>...</settings>
// The file is read on first access; flush() replaces it atomically and keeps the previous one as
// "<file>.bak", which is read instead when the main file is missing, unreadable or corrupt. A corrupt
// file, and anything but a regular file of at most FileLimits::kSettings, is logged and moved aside
// to "<file>.corrupt" on reading; an unreadable one is moved there by the next flush, so the backup
// only ever holds a file that was read whole. Temporary files are never written through a link.
//
// Reading a key stored with another type: numbers (bool, int, float, double) convert into each
// other (bool as 0/1, any non-zero number is true; fractions are cut toward zero and clamped to the
// int range; NaN asked as int or bool gives the default). Strings and numbers do not convert into
// each other: the default comes back. Empty keys and strings holding NUL characters are refused.
class KeyValueStore {
public:
    static KeyValueStore* getInstance();

    KeyValueStore() = default;
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const;
    void removeKey(const std::string& key);

    // Writes every value to the file. On failure it logs and returns false; the values in memory
    // and the file on disk stay as they were.
    bool flush();

    // Switches to another file (empty: "<writable path>settings.xml"). Unflushed values are dropped
    // and the new file is read on next access.
    void setFilePath(const std::string& path);
    const std::string& getFilePath() const;
    // Drops the values in memory and reads the file again.
    void reload();

private:
    void ensureLoaded() const;
    const detail::StoredValue* find(const std::string& key);
    void store(const std::string& key, detail::StoredValue value);

    // Read lazily, hence mutable: even const questions need the file loaded.
    mutable std::string m_path;
    mutable bool m_loaded = false;
    mutable std::map<std::string, detail::StoredValue> m_values;
    // The main file on disk was read and parsed (or written by this store): only then may a flush
    // turn it into the backup.
    mutable bool m_mainReadWhole = false;
};

}  // namespace engine

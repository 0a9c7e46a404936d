/*
 * Turns a link's query into command-line arguments and leaves the meaning of each value to
 * Options::parse. The query is cut into pairs, each pair is decoded, and its key is looked up in
 * two lists that decide whether it becomes a switch, an option with a value or an ignored key.
 * Valued options are tried alone first, then all arguments are parsed together into the caller's
 * Options. Text from the link passes through shown() before it enters a message or the ignored
 * list.
 */
#include "web/host/QueryOptions.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

// Keys that become a bare argument. A key in neither this list nor the next never reaches
// Options::parse.
constexpr std::array<std::string_view, 3> kSwitches = {"autoplay", "mute", "demo-ads"};
constexpr std::array<std::string_view, 5> kValued = {"seed", "monkey", "stuck-seconds", "scene", "pace"};

template <size_t N>
bool listed(const std::array<std::string_view, N>& names, const std::string& key) {
    // The comparison covers the full length, so a key with a NUL after "seed" does not pass for
    // "seed".
    for (std::string_view name : names)
        if (name == key) return true;
    return false;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Makes one pass and does not decode its own output: "%2541" gives "%41", not "A".
std::string QueryOptions::decode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 &&
                   hexDigit(text[i + 2]) >= 0) {
            out += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            // Steps over the two digits; the loop's own step passes the percent sign.
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

std::string QueryOptions::shown(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Unsigned, so bytes from 0x80 up, as in UTF-8 letters, do not compare as negative and get
        // escaped as control bytes.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == '%') {
            // Room for the percent sign, two hex digits and the closing NUL.
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out;
}

bool QueryOptions::parse(const std::string& query, const std::string& resources, Options& out,
                         std::string& error, std::vector<std::string>& ignored) {
    std::vector<std::string> args;
    size_t start = !query.empty() && query.front() == '?' ? 1 : 0;
    // start may equal the size, for an empty query or after a last '&'; substr then gives an empty
    // pair, and start moves past the end and stops the loop.
    while (start <= query.size()) {
        size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const std::string pair = query.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) continue;
        const size_t equals = pair.find('=');
        // Splits before decoding, so an escaped '&' or '=' stays part of its text. Only the first
        // '=' divides: "scene=a=b" has the value "a=b".
        const std::string key = decode(pair.substr(0, equals));
        const std::string value = equals == std::string::npos ? "" : decode(pair.substr(equals + 1));
        if (listed(kSwitches, key)) {
            // A 0 adds no argument, but does not take back a switch turned on earlier in the link.
            if (value == "0") continue;
            if (!value.empty() && value != "1") {
                error = "the link's option '" + key + "' takes 1 or 0, not '" + shown(value) + "'";
                return false;
            }
            args.push_back("--" + key);
        } else if (listed(kValued, key)) {
            // Checked on its own first, so the message names the option at fault.
            Options alone;
            std::string why;
            std::vector<std::string> lone = {"--" + key, value};
            // A pace means something only to the autoplayer; that pairing is checked with the rest.
            if (key == "pace") lone.insert(lone.begin(), "--autoplay");
            // The result in alone is thrown away. On failure out is still untouched, while ignored
            // may already hold keys from earlier pairs.
            if (!Options::parse(lone, resources, alone, why)) {
                error = "the link's option '" + key + "=" + shown(value) + "' cannot be used (" + shown(why) +
                        ")";
                return false;
            }
            args.push_back("--" + key);
            args.push_back(value);
        } else {
            ignored.push_back(shown(key));
        }
    }
    // Catches what no single option shows, such as a pace without autoplay.
    if (Options::parse(args, resources, out, error)) return true;
    error = "the link's options cannot be used together (" + shown(error) + ")";
    return false;
}

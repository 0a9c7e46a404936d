#pragma once

#include <string>

#include "engine/io/PlistValue.h"

namespace engine {

// Parses an XML property list (Apple's plist DTD) into a value tree. On failure `error` says
// what and where (line, and the dictionary keys leading to the fault) and `out` is untouched.
// Safe on arbitrary text.
bool parsePlist(const std::string& xmlText, PlistValue& out, std::string& error);

// Reads and parses a plist file; logs "Plist: cannot parse '<path>': <error>" (or "cannot read")
// and returns false when it is missing or malformed.
bool loadPlistFile(const std::string& fullPath, PlistValue& out);

// A decimal number, optionally signed, with fraction and exponent, surrounded by nothing but
// whitespace. Rejects empty or partly numeric text, hex, infinities and NaN.
bool parseNumber(const std::string& text, double& out);

}  // namespace engine

#include "Shell/CFSystemFunction.h"

#include "engine/base/Log.h"

// On the desktop the pictures folder stands for the external storage.

void CFSystemFunction::refreshDCIM(const std::string& path) {
    engine::log("virtual void CFSystemFunction::refreshDCIM(const std::string&)");
    engine::log("CFSystemFunction: gallery refresh for %s (desktop viewers read the folder themselves)",
                path.c_str());
}

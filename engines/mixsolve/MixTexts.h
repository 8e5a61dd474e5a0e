#pragma once

#include <string>

// Console texts of mixsolve in the language of the folder it is installed in: English under
// a language folder "en", Japanese elsewhere.

namespace veks::mixsolve {

struct MixTexts {
    bool english = false;

    // The language of the engine folder workDir (its parent folder names the language).
    static MixTexts ForFolder(const std::string& workDir);

    const char* loading() const;
    const char* start() const;
    const char* finish() const;
    const char* bedStartTooEarly() const;
    const char* endTooEarly() const;
};

}  // namespace veks::mixsolve

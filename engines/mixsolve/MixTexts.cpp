/*
 * Picks the console language from the folder path once, after which each text method returns a
 * string literal in that language.
 */
#include "MixTexts.h"

#include <filesystem>

namespace veks::mixsolve {

MixTexts MixTexts::ForFolder(const std::string& workDir)
{
    std::error_code ignored;
    // With the error code this does not throw; a failure gives an empty path and so Japanese.
    std::filesystem::path folder = std::filesystem::absolute(workDir, ignored).lexically_normal();
    // A trailing slash leaves an empty last name: "/opt/en/mix/" must become "/opt/en/mix" first,
    // or the parent's name would be "mix" instead of "en".
    if (folder.filename().empty())
        folder = folder.parent_path();
    MixTexts texts;
    texts.english = folder.parent_path().filename() == "en";
    return texts;
}

const char* MixTexts::loading() const
{
    return english ? "Loading initial condition ....." : "初期条件設定中・・・";
}

const char* MixTexts::start() const
{
    return english ? "Start! (^o^)/" : "計算開始! (^o^)/";
}

const char* MixTexts::finish() const
{
    return english ? "Finish! (^ｰ^)/" : "計算終了! (^ｰ^) お疲れ様でした～♪";
}

const char* MixTexts::bedStartTooEarly() const
{
    return english ? "Please set the start time of the bed deformation later than the start time "
                     "of the calculation. m(_ _)m"
                   : "河床変動開始時間は計算開始時間よりも遅くして下さい。m(_ _)m";
}

const char* MixTexts::endTooEarly() const
{
    return english ? "Please set the end time of the calculation later than the start time of "
                     "the calculation. m(_ _)m"
                   : "計算終了時間は計算開始時間よりも遅くして下さい。m(_ _)m";
}

}  // namespace veks::mixsolve

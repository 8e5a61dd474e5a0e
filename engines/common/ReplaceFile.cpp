/*
 * Passes texts to the file writers and turns their false results into an OutputError with the
 * writer's own message.
 */
#include "ReplaceFile.h"

#include "DurableFile.h"
#include "OutputError.h"

#include <memory>

namespace veks::engines {

void ReplaceFile(const std::string& path, const std::string& text)
{
    std::string error;
    if (!files::ReplaceWhole(path, text, &error))
        throw OutputError(error);
}

void ReplaceFiles(const std::vector<std::pair<std::string, std::string>>& files)
{
    std::vector<std::unique_ptr<files::FileReplacer>> written;
    for (const auto& [path, text] : files) {
        written.push_back(std::make_unique<files::FileReplacer>(path));
        if (!written.back()->write(text) || !written.back()->stage())
            throw OutputError(written.back()->error());
    }
    // Reached only when every text is written and staged. The commits follow the order of files,
    // and the first that fails ends the loop.
    for (auto& file : written) {
        if (!file->commit())
            throw OutputError(file->error());
    }
}

}  // namespace veks::engines

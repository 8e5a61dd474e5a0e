/*
 * Reads the settings file of an engine run and builds the file names derived from it.
 * ReadEngineSettings fills six fields in a fixed order and takes the remaining lines as attached
 * files; CompanionName relies on ExtensionDot to find where a name can be split.
 */
#include "EngineSettings.h"

#include "InputError.h"
#include "ItemReader.h"

namespace veks::engines {

std::size_t ExtensionDot(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    // In "dir/.set" the name starts at 4 and so does the dot, giving npos; in "dir.v/Case" the dot
    // at 3 lies before the name.
    if (dot == std::string::npos || dot <= nameStart)
        return std::string::npos;
    return dot;
}

EngineSettings ReadEngineSettings(const std::string& path)
{
    ItemReader reader = ItemReader::FromFile(path);
    EngineSettings files;
    std::string* fields[] = {&files.title,     &files.paramFile,  &files.gridFile,
                             &files.hydroFile, &files.resultFile, &files.logFile};
    for (std::string* field : fields) {
        const std::vector<Item> items = reader.read(1);
        if (!items.empty() && !items[0].null)
            *field = items[0].text;
        // Only the title may be blank; a null or empty item leaves the field empty and ends here.
        if (field != &files.title && field->empty())
            reader.fail("a file name is missing");
    }
    while (const std::optional<std::vector<Item>> items = reader.readOrEnd(1)) {
        if (!items->empty() && !(*items)[0].null && !(*items)[0].text.empty())
            files.attached.push_back((*items)[0].text);
    }
    return files;
}

std::string CompanionName(const std::string& path, const std::string& word)
{
    const std::size_t dot = ExtensionDot(path);
    if (dot == std::string::npos)
        return path + "." + word;
    return path.substr(0, dot + 1) + word + path.substr(dot);
}

std::string ResolvePath(const std::string& workDir, const std::string& name)
{
    if (workDir.empty() || workDir == "." || name.empty() || name[0] == '/')
        return name;
    if (workDir.back() == '/')
        return workDir + name;
    return workDir + "/" + name;
}

}  // namespace veks::engines

#include "RunFiles.h"

#include "InputError.h"
#include "ItemReader.h"

#include <ostream>

namespace veks::solver {

namespace {

// Position of the dot that starts the extension of the file name, or npos. A dot in a
// folder name or at the start of the name (a hidden file) does not count.
std::size_t ExtensionDot(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot <= nameStart)
        return std::string::npos;
    return dot;
}

}  // namespace

std::string CompanionName(const std::string& path, const std::string& word)
{
    const std::size_t dot = ExtensionDot(path);
    if (dot == std::string::npos)
        return path + "." + word;
    return path.substr(0, dot + 1) + word + path.substr(dot);
}

std::string ContinuedName(const std::string& path)
{
    const std::size_t dot = ExtensionDot(path);
    if (dot == std::string::npos)
        return path + "_c";
    return path.substr(0, dot) + "_c" + path.substr(dot);
}

void RunFiles::useContinuedNames()
{
    result_file = ContinuedName(result_file);
    full_file = CompanionName(result_file, "full");
    chk_file = CompanionName(result_file, "chk");
}

RunFiles ReadSettingsFile(const std::string& path)
{
    engines::ItemReader reader = engines::ItemReader::FromFile(path);
    RunFiles files;
    std::string* fields[] = {&files.case_title, &files.param_file, &files.grid_file,
                             &files.hydro_file, &files.result_file, &files.log_file};
    for (std::string* field : fields) {
        const std::vector<engines::Item> items = reader.read(1);
        if (!items.empty() && !items[0].null)
            *field = items[0].text;
        if (field != &files.case_title && field->empty())
            reader.fail("a file name is missing");
    }
    files.full_file = CompanionName(files.result_file, "full");
    files.chk_file = CompanionName(files.result_file, "chk");
    return files;
}

void EchoRunFiles(const RunFiles& files, std::ostream& console)
{
    // 40 bytes of the title, never ending inside a multi-byte character, padded with blanks.
    std::string title = files.case_title;
    if (title.size() > 40) {
        std::size_t cut = 40;
        while (cut > 0 && (static_cast<unsigned char>(title[cut]) & 0xC0) == 0x80)
            --cut;
        title.resize(cut);
    }
    title.resize(40, ' ');
    console << title << '\n';
    console << "parameter file name  :" << files.param_file << '\n';
    console << "mesh data file name  :" << files.grid_file << '\n';
    console << "hydro data file name :" << files.hydro_file << '\n';
    console << "output file name (1) :" << files.result_file << '\n';
    console << "output file name (2) :" << files.full_file << '\n';
    console << "output file name (3) :" << files.chk_file << '\n';
    console << '\n';
}

std::string ResolvePath(const std::string& workDir, const std::string& name)
{
    if (workDir.empty() || workDir == "." || name.empty() || name[0] == '/')
        return name;
    if (workDir.back() == '/')
        return workDir + name;
    return workDir + "/" + name;
}

}  // namespace veks::solver

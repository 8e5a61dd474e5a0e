#pragma once

#include <string>
#include <vector>

// A case parameter file (Case.dat) read strictly by line position, as the engines that know
// their template line by line read it: section headers at known lines, one value first on
// every other line, the description behind it ignored. A shifted or cut file is refused with
// the file and line named, never read with its values displaced.

namespace veks::engines {

class PositionalCaseFile {
public:
    PositionalCaseFile(std::string name, std::vector<std::string> lines);
    // Throws InputError naming the file when it cannot be opened.
    static PositionalCaseFile FromFile(const std::string& path);

    const std::string& name() const { return m_name; }
    // Line n (from 1) must be a section header: its first character past blanks is "[".
    void header(int n) const;
    // The first value of line n; throws InputError naming file and line when the file is
    // shorter, the line is a header, or the value is not a number of the kind.
    int integer(int n) const;
    double real(int n) const;

    [[noreturn]] void fail(int n, const std::string& what) const;
    // Fails at line n with what unless ok.
    void require(int n, bool ok, const std::string& what) const;

private:
    std::string firstItem(int n) const;

    std::string m_name;
    std::vector<std::string> m_lines;
};

}  // namespace veks::engines

#pragma once

#include <string>
#include <vector>

// Test support shared by the engines' tests: whole files read and written as bytes or lines,
// and a value of a case parameter file set at its line.

std::string ReadText(const std::string& path);
// Lines without their line ends (LF or CR LF).
std::vector<std::string> ReadLines(const std::string& path);
void WriteText(const std::string& path, const std::string& text);
// Sets the value of line n (from 1) of a Case.dat as VekS lays it out: four blanks, the value
// right-aligned in nine characters, then the line's text from its first "!".
void SetCaseValue(const std::string& path, int n, const std::string& value);
// Line n (from 1) of a text of CR LF lines, such as a restart file, replaced.
std::string WithLine(const std::string& text, int n, const std::string& value);

#pragma once

#include <stdexcept>
#include <string>

// Error in an engine's input file: the message names the file and, where known, the line.
// Readers throw it; the engine entry prints it and ends with a non-zero exit status.

namespace veks::engines {

class InputError : public std::runtime_error {
public:
    explicit InputError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace veks::engines

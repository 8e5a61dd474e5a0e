#pragma once

#include <stdexcept>
#include <string>

// An output file of an engine that cannot be created or written; the message names the file.

namespace veks::engines {

class OutputError : public std::runtime_error {
public:
    explicit OutputError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace veks::engines

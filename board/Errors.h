#pragma once

#include <stdexcept>
#include <string>

namespace board {

// A failure the user is told about: the text names the file and what is wrong.
// Handlers let it propagate; the runtime's dispatch point reports it.
class RuntimeError : public std::runtime_error {
  public:
    explicit RuntimeError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace board

#pragma once
// The problems found in one content file, each written "file:line: message" (without the line
// when it is not known), collected for --check-content and the readers' logs.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace content {

class Problems {
  public:
    Problems(std::string file, std::vector<std::string>& errors)
        : file_(std::move(file)), errors_(errors) {}
    void add(int line, const std::string& message) {
        errors_.push_back(file_ + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " +
                          message);
    }
    std::size_t count() const { return errors_.size(); }

  private:
    std::string file_;
    std::vector<std::string>& errors_;
};

}  // namespace content

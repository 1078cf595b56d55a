#pragma once
// The error of a file that is not a readable object graph: it names the file and the offset.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace nrbf {

class FormatError : public std::runtime_error {
  public:
    FormatError(std::string_view source, std::size_t offset, std::string_view what);

    const std::string& source() const { return source_; }
    std::size_t offset() const { return offset_; }
    /// The message without the file and offset.
    const std::string& detail() const { return detail_; }

  private:
    std::string source_;
    std::size_t offset_;
    std::string detail_;
};

/// A graph our own code built that cannot be written (a program fault, not a file fault).
class WriteError : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

}  // namespace nrbf

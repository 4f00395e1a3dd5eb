// The path a file is opened by, a type of its own so that it is never
// confused with a name the programs show (upper-cased in PC mode, cut to fit
// a title): the one goes to the file system, the other to the screen.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace pelko::platform {

class FilePath {
 public:
  FilePath() = default;
  explicit FilePath(std::string path) : path_(std::move(path)) {}

  const std::string& str() const { return path_; }
  std::string_view view() const { return path_; }
  bool empty() const { return path_.empty(); }

  friend bool operator==(const FilePath&, const FilePath&) = default;

 private:
  std::string path_;
};

}  // namespace pelko::platform

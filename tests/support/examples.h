// The shipped example files, copied into a test's own directory.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>

#include "support/temp_dir.h"

namespace pelko::test_support {

// Each named file of examples/ (of its subfolder `folder`, when given)
// copied into dir under its own name.
inline void CopyExamples(const TempDir& dir, std::initializer_list<const char*> names,
                         const std::string& folder = "") {
  const std::string from =
      std::string(PELKO_SOURCE_DIR) + "/examples/" + (folder.empty() ? "" : folder + "/");
  for (const char* name : names) std::filesystem::copy_file(from + name, dir.Path(name));
}

}  // namespace pelko::test_support

// What an install of the baseline build puts under its prefix (as the README
// lists it), relative to the prefix; the install tests compare with it.
#pragma once

#include <set>
#include <string>

namespace pelko::test_support {

inline std::set<std::string> BaselineInstallFiles() {
  return {"bin/pelko",
          "bin/pelko-setup",
          "bin/pelko-import",
          "bin/pelko-edit",
          "share/man/man1/pelko.1",
          "share/man/man1/pelko-setup.1",
          "share/man/man1/pelko-import.1",
          "share/man/man1/pelko-edit.1",
          "share/pelko/PELKO.PKO",
          "share/pelko/PELKO.SIG",
          "share/pelko/PELKO.TAG",
          "share/pelko/pc/PELKO.PKO",
          "share/pelko/pc/PELKO.SIG",
          "share/pelko/pc/PELKO.TAG"};
}

}  // namespace pelko::test_support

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
          "share/man/man1/pelko.1.gz",
          "share/man/man1/pelko-setup.1.gz",
          "share/man/man1/pelko-import.1.gz",
          "share/man/man1/pelko-edit.1.gz",
          "share/doc/pelko/copyright",
          "share/doc/pelko/changelog.gz",
          "share/pelko/PELKO.PKO",
          "share/pelko/PELKO.SIG",
          "share/pelko/PELKO.TAG",
          "share/pelko/news/PELKO.PKO",
          "share/pelko/news/PELKO.SIG",
          "share/pelko/news/PELKO.TAG",
          "share/pelko/pc/PELKO.PKO",
          "share/pelko/pc/PELKO.SIG",
          "share/pelko/pc/PELKO.TAG"};
}

}  // namespace pelko::test_support

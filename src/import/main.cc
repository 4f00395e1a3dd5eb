// pelko-import: adds a collection of phrases (fortune files, lists of one
// phrase a line) to the tag-phrase file of a configuration.
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "import/import_main.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  try {
    return pelko::importer::ImportMain(args, std::cin, std::cout, std::cerr);
  } catch (const std::bad_alloc&) {
    std::cerr << "pelko-import: out of memory\n";
    return 203;  // as the other programs end when memory runs out
  }
}

// A page image kept for a window to put back what it covered, made on first
// use: a run without a terminal never saves one, and each is 72 KiB that it
// would otherwise clear for nothing.
#pragma once

#include <memory>

#include "screen/page.h"

namespace pelko::screen {

class SavedImage {
 public:
  ScreenImage& image() {
    if (image_ == nullptr) image_ = std::make_unique<ScreenImage>();
    return *image_;
  }

 private:
  std::unique_ptr<ScreenImage> image_;
};

}  // namespace pelko::screen

// Test support for the editor's command tests: a headless display that keeps
// a copy of page 0 each time the program waits for a key, so that a test can
// look at a window while it is open, after it has been closed again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "screen/display.h"
#include "screen/headless_display.h"

namespace pelko::test_support {

class SnapshotDisplay : public screen::HeadlessDisplay {
 public:
  void Show(const screen::VideoModel& model) override {
    shots.push_back(model.Page(0));
    KeyScript::Show(model);
  }

  // The characters of a row of snapshot shot, one byte a cell.
  std::string ShotRow(std::size_t shot, int row) const {
    std::string text;
    for (int column = 0; column < screen::kColumns; ++column) {
      text += static_cast<char>(shots.at(shot)[Index(column, row)].Character());
    }
    return text;
  }
  uint8_t ShotCharacter(std::size_t shot, int column, int row) const {
    return shots.at(shot)[Index(column, row)].Character();
  }
  uint8_t ShotAttribute(std::size_t shot, int column, int row) const {
    return shots.at(shot)[Index(column, row)].attribute;
  }

  std::vector<screen::ScreenImage> shots;

 private:
  static std::size_t Index(int column, int row) {
    return static_cast<std::size_t>(row * screen::kColumns + column);
  }
};

}  // namespace pelko::test_support

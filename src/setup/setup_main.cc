#include "setup/setup_main.h"

#include <array>
#include <string>

#include "base/version.h"
#include "chooser/chooser.h"
#include "config/config_record.h"
#include "config/record_file.h"
#include "screen/screen.h"
#include "setup/command_line.h"
#include "setup/menu.h"
#include "setup/pages.h"
#include "setup/setup_state.h"
#include "setup/under_image.h"

namespace pelko::setup {

namespace {

constexpr uint8_t kPage = 0;

using PageFunction = void (*)(screen::Screen&, SetupState&);

// What Enter on each main menu item opens.
constexpr std::array<PageFunction, 7> kMainMenuActions = {
    SignaturePage, PhrasesPage, TagLinePage, BorderPage, TextPage, ColorsPage, EndPage,
};

int Fail(const Status& status, TextOut& err) {
  err << "pelko-setup: " << status.message() << " (error " << status.error() << ")\n";
  return status.error();
}

}  // namespace

int SetupMain(const std::vector<std::string>& args, screen::Display& display, TextOut& out,
              TextOut& err, const platform::FaultPlan* faults) {
  screen::Screen screen(display);
  SetupOptions options = ParseSetupCommandLine(args);
  if (options.UsageRequest || options.VersionRequest) {
    if (options.UsageRequest) {
      out << kSetupUsage;
    } else {
      out << "pelko-setup " << kPelkoVersion << '\n';
    }
    return 0;
  }
  screen.DirectVideo = options.DirectVideo;
  screen.MarkCursor = options.MarkCursor;

  uint8_t start_column = 0;
  uint8_t start_row = 0;
  screen.GetCursor(kPage, start_column, start_row);
  screen.SetCursorShape(screen::HiddenCursor);
  screen::ScreenImage start_image{};
  screen.SaveScreen(kPage, start_image);

  SetupState state;
  state.faults = faults;
  screen::SavedImage unused_popup;
  const chooser::ConfigChoice choice =
      chooser::ChooseConfigFile(screen, unused_popup, chooser::SetupChooserVariant(),
                                options.config_name, options.NamedConfig, out);
  state.config_file_name = choice.file;
  // Without a word the user could not tell this from a quick Esc.
  if (!choice.searched.empty()) {
    err << "pelko-setup: no configuration file (" << config::kRecordSize << " bytes) matches "
        << choice.searched << '\n';
  }
  if (!state.config_file_name.empty()) {
    config::RecordEdit opened = config::OpenForEditing(state.config_file_name);
    if (!opened.loaded.read.ok()) return Fail(opened.loaded.read, err);
    state.record = opened.record;
    state.loaded = std::move(opened.loaded);

    UnderImage main_under;
    SaveUnder(screen, main_under, 0, 0, 79, 24);
    uint8_t main_drawn = 0;
    uint8_t main_item = 0;
    const Menu main_menu{
        .left = 4, .top = 4, .width = 13, .attribute = kMenuColor, .items = kMainMenuItems};
    // Each key wait of the menus and pages may end the process: a hang-up
    // or a stopping signal leaves the record as it is.
    do {
      main_item = RunMenu(screen, main_under, main_drawn, main_menu, main_item);
      if (main_item != 0) {
        kMainMenuActions[main_item - 1](screen, state);
        if (!state.failure.ok()) return Fail(state.failure, err);
      }
    } while (main_item != 0 && state.end_flag != kEndFlagSet);
  }

  screen.RestoreScreen(kPage, start_image);
  screen.SetCursorShape(screen::NormalCursor);
  screen.SetCursor(kPage, start_column, start_row);
  return 0;
}

}  // namespace pelko::setup

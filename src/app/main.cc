// pelko: signs a mail or news reply with a composed sig-block.
#include "app/pelko_main.h"
#include "platform/state_dir.h"
#include "terminal/terminal_program.h"

int main(int argc, char** argv) {
  const pelko::app::PelkoOptions options{.state_directory = pelko::platform::StateDirectory()};
  return pelko::platform::RunOnTerminal(
      {"pelko", "", ""}, argc, argv,
      [&options](const std::vector<std::string>& args, pelko::screen::Display& display,
                 std::ostream& out, std::ostream& err) {
        return pelko::app::PelkoMain(args, display, out, err, options);
      });
}

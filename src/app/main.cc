// pelko: signs a mail or news reply with a composed sig-block.
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/pelko_main.h"
#include "platform/state_dir.h"
#include "terminal/terminal_display.h"
#include "terminal/terminal_program.h"

int main(int argc, char** argv) {
  // With the block going to standard output, the screen is drawn on the
  // controlling terminal, so that pelko works inside $(...) and pipes.
  // The reply is found as the run finds it, past any --header before it.
  const bool to_output =
      argc > 1 &&
      pelko::app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc)).ReplyToOutput;
  // What the run must store when a hang-up or SIGTERM ends it.
  std::function<void()> on_hangup;
  const pelko::terminal::TerminalOptions terminal{std::string(pelko::app::kProgramName),
                                                  to_output ? "/dev/tty" : "", "", [&on_hangup] {
                                                    if (on_hangup) on_hangup();
                                                  }};
  const pelko::app::PelkoOptions options{
      .state_directory = pelko::platform::StateDirectory(),
      .own_block = pelko::app::OwnBlockRuleOf(std::getenv(pelko::app::kOwnBlockVariable)),
      .terminal_reachable = pelko::terminal::TerminalReachable(terminal),
      .on_hangup = &on_hangup};
  return pelko::terminal::RunOnTerminal(
      terminal, argc, argv,
      [&options](const std::vector<std::string>& args, pelko::screen::Display& display,
                 pelko::TextOut& out, pelko::TextOut& err) {
        return pelko::app::PelkoMain(args, display, out, err, options);
      });
}

// pelko: signs a mail or news reply with a composed sig-block.
#include "app/pelko_main.h"
#include "platform/terminal_program.h"

int main(int argc, char** argv) {
  return pelko::platform::RunOnTerminal({"pelko", "", ""}, argc, argv, pelko::app::PelkoMain);
}

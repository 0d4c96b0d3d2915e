// CHNA: started without a carrier, it hands input.block and input.screen of the working
// directory to CHNB, leaving some descriptors open on purpose; started again by CHNB, it writes
// what it received to result.block and result.screen.
#include <fcntl.h>
#include <unistd.h>

#include "platform/chain/chain_files.h"
#include "platform/program_start.h"

int main() {
  platform::Result<platform::CarriedState> carried = platform::ReceiveHandOver();
  if (carried.ok()) {
    chain::WriteFile("result.block", carried->block);
    chain::WriteFile("result.screen", carried->screen);
    chain::WriteFile("a_descriptors.txt", chain::OpenDescriptors());
    return 0;
  }
  if (carried.error().code != platform::DosCode::kFileNotFound) {
    chain::WriteFile("a_error.txt", carried.error().detail);
    return 3;
  }
  const platform::CarriedState state{chain::ReadFile("input.block"),
                                     chain::ReadFile("input.screen")};
  // Descriptors a careless library might leave behind: none may reach CHNB.
  int leaked[2];
  (void)pipe(leaked);
  (void)open("input.block", O_RDONLY);
  (void)dup(1);
  const platform::Status started = platform::MakeExecProgramStarter()->StartProgram("CHNB", state);
  chain::WriteFile("a_error.txt", started.error().detail);
  return 4;
}

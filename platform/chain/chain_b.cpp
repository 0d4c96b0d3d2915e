// CHNB: lists the descriptors it was started with, takes the carrier and hands the same state
// back to CHNA (or to the program named in next.txt, for the failure tests).
#include "platform/chain/chain_files.h"
#include "platform/program_start.h"

int main() {
  chain::WriteFile("b_descriptors_at_start.txt", chain::OpenDescriptors());
  platform::Result<platform::CarriedState> carried = platform::ReceiveHandOver();
  chain::WriteFile("b_descriptors_after_receive.txt", chain::OpenDescriptors());
  if (!carried.ok()) {
    chain::WriteFile("b_error.txt",
                     std::to_string(carried.error().Number()) + " " + carried.error().detail);
    return 3;
  }
  std::string next = chain::ReadFile("next.txt");
  if (next.empty()) next = "CHNA";
  const platform::Status started = platform::MakeExecProgramStarter()->StartProgram(next, *carried);
  chain::WriteFile("b_error.txt",
                   std::to_string(started.error().Number()) + " " + started.error().detail);
  return 4;
}

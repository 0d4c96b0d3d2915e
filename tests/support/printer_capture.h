// Every printer port's output captured for a test, instead of going to a device.
#pragma once

#include <memory>
#include <vector>

#include "platform/printer_port.h"

namespace testing_support {

class CapturedPrinters {
 public:
  // Points LPT1, LPT2, COM1 and COM2 at captures of their own.
  void CaptureAll() {
    captures_.clear();
    for (platform::PrinterPortName port :
         {platform::PrinterPortName::kLpt1, platform::PrinterPortName::kLpt2,
          platform::PrinterPortName::kCom1, platform::PrinterPortName::kCom2}) {
      auto capture = std::make_shared<platform::PrinterCapture>();
      captures_.push_back(capture);
      platform::SetPrinterDestination(port, platform::PrinterDestination::Captured(capture));
    }
  }
  // What went to port.
  platform::PrinterCapture& Port(platform::PrinterPortName port) {
    return *captures_[static_cast<size_t>(port)];
  }

 private:
  std::vector<std::shared_ptr<platform::PrinterCapture>> captures_;
};

}  // namespace testing_support

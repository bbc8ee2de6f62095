// A printer system of the tests' own: settings, device files and printer status lines as a test
// declares them, and a record of the devices asked for their status.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/printer_port.h"

namespace biteline::testing {

class FakePrinterSystem final : public platform::printer::PrinterSystem {
 public:
  std::map<std::string, std::string> settings;
  std::set<std::string> devices;  // paths that exist
  std::map<std::string, platform::printer::DeviceStatus> statuses;
  mutable std::vector<std::string> asked;  // the paths readStatus was called for

  std::optional<std::string> setting(const std::string& name) const override {
    const auto found = settings.find(name);
    if (found == settings.end() || found->second.empty()) return std::nullopt;
    return found->second;
  }
  bool exists(const std::string& path) const override { return devices.count(path) != 0; }
  platform::printer::DeviceStatus readStatus(const std::string& path) const override {
    asked.push_back(path);
    const auto found = statuses.find(path);
    return found == statuses.end() ? platform::printer::DeviceStatus{} : found->second;
  }
};

}  // namespace biteline::testing

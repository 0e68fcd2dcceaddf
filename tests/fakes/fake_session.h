/*
 * Each fake holds public fields that a test sets directly and its overrides read back; the mapping
 * fake also records every name it was asked to create.
 */
#pragma once
// Small fakes of the session facts that start-up reads once.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/administrator.h"
#include "platform/desktop.h"
#include "platform/environment.h"
#include "platform/instance_mapping.h"

namespace kelvane::fakes {

class FakeEnvironment : public Environment {
 public:
  std::map<std::wstring, std::wstring> values;
  // A name not in the map gives an empty string, so an unset variable and one set to empty look
  // the same.
  std::wstring Get(const std::wstring& name) const override {
    auto it = values.find(name);
    return it == values.end() ? std::wstring() : it->second;
  }
};

class FakeDesktop : public Desktop {
 public:
  Rect work_area{0, 0, 1920, 1040};
  StartupInfo startup;
  std::optional<std::wstring> ok_caption = L"OK";
  std::wstring app_data = L"C:\\Users\\ann\\AppData\\Roaming";
  std::wstring program_file;  // unknown unless a test sets it

  Rect WorkArea() const override { return work_area; }
  StartupInfo LaunchShowState() const override { return startup; }
  // Only id 800 is answered, with ok_caption, which a test may set to nullopt; any other id gives
  // nullopt.
  std::optional<std::wstring> User32String(unsigned id) const override {
    return id == 800 ? ok_caption : std::nullopt;
  }
  std::wstring AppDataFolder() const override { return app_data; }
  std::wstring ProgramFile() const override { return program_file; }
};

class FakeAdministratorCheck : public AdministratorCheck {
 public:
  bool member = true;
  bool IsAdministrator() const override { return member; }
};

// Outcomes are taken from `outcomes` in turn; the last one repeats.
class FakeInstanceMapping : public InstanceMapping {
 public:
  std::vector<MappingOutcome> outcomes{MappingOutcome::Created};
  std::vector<std::string> names;
  MappingOutcome Create(const std::string& name) override {
    names.push_back(name);
    // With outcomes {A, B}: the first call takes index min(0,1)=0, giving A; the second takes
    // min(1,1)=1, giving B; the third takes min(2,1)=1, giving B again.
    const std::size_t i = std::min(names.size() - 1, outcomes.size() - 1);
    return outcomes[i];
  }
};

}  // namespace kelvane::fakes

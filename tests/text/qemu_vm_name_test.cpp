#include "text/qemu_vm_name.h"

#include <gtest/gtest.h>

namespace kelvane {
namespace {

TEST(QemuVmName, IsTheTrimmedTextOfTheFirstQuotedName) {
  struct Case {
    std::wstring parameters;
    std::wstring name;
  };
  const Case cases[] = {
      {L"-name \"Win XP\" -m 512", L"Win XP"},
      {L"-m 512 -name \"  spaced out \t\" -boot c", L"spaced out"},
      // Trimmed as the entry editor trims its fields: control characters go with the blanks.
      {L"-name \"\x01" L"ctl\x1F\"", L"ctl"},
      {L"-name \"first\" -name \"second\"", L"first"},
      {L"-name \"\"", L""},
      {L"-name \"", L""},
      {L"-name \"never closed", L""},
      // Only this exact spelling opens a name.
      {L"-name Win", L""},
      {L"-name  \"two blanks\"", L""},
      {L"-NAME \"x\"", L""},
      {L"", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(QemuVmName(c.parameters), c.name) << ::testing::PrintToString(c.parameters);
}

}  // namespace
}  // namespace kelvane

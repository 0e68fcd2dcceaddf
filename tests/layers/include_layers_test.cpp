// The tree's layers as its includes draw them: each folder of src/ includes only the folders
// below it, so a newcomer finds a rule by going down and never meets a loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lowest first. A folder may include its own files and those of any lower layer, except the
// system implementations, which only the program (ui) and the command (cli) put together.
const std::vector<std::vector<std::string>> kLayers = {
    {"text"},
    {"platform"},
    {"desktop", "lang", "platform/win32", "platform/linux"},
    {"store"},
    {"drives"},
    {"qemu", "vbox"},
    {"app", "start"},
    {"ui/model"},
    {"ui", "cli"},
};
const std::map<std::string, std::string> kOnlyFor = {{"platform/win32", "ui"}, {"platform/linux", "cli"}};

// "platform/win32/disk_win32.h" → "platform/win32"; "ui/model/x.h" → "ui/model"; "ui/x.h" → "ui".
std::string FolderOf(const std::string& path) {
  for (const std::string nested : {"platform/win32", "platform/linux", "ui/model"}) {
    if (path.rfind(nested + "/", 0) == 0) return nested;
  }
  const auto slash = path.find('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

int LayerOf(const std::string& folder) {
  for (std::size_t i = 0; i < kLayers.size(); ++i) {
    for (const std::string& f : kLayers[i]) {
      if (f == folder) return static_cast<int>(i);
    }
  }
  return -1;
}

TEST(IncludeLayers, NoIncludeRunsUpALayer) {
  const fs::path src = fs::path(KELVANE_SOURCE_DIR) / "src";
  const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)")re");
  std::vector<std::string> wrong;
  std::set<std::string> unknown;
  for (const auto& item : fs::recursive_directory_iterator(src)) {
    const std::string ext = item.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    const std::string file = fs::relative(item.path(), src).generic_string();
    const std::string from = FolderOf(file);
    if (LayerOf(from) < 0) {
      unknown.insert(from);
      continue;
    }
    std::ifstream in(item.path());
    std::string line;
    while (std::getline(in, line)) {
      std::smatch m;
      if (!std::regex_search(line, m, include)) continue;
      const std::string to = FolderOf(m[1].str());
      if (to.empty() || to == from || LayerOf(to) < 0) continue;  // same folder, generated, local
      const auto only = kOnlyFor.find(to);
      const bool allowed = LayerOf(to) < LayerOf(from) && (only == kOnlyFor.end() || only->second == from);
      if (!allowed) wrong.push_back(file + " includes " + m[1].str());
    }
  }
  EXPECT_TRUE(unknown.empty()) << "a folder of src/ missing from the layer table: " << *unknown.begin();
  for (const std::string& w : wrong) ADD_FAILURE() << w;
}

}  // namespace

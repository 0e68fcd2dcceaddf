/*
 * Builds a fake desktop for the window-watch tests. The constructor registers four named
 * processes, and the helpers add Manager, VM and service windows to the fake window room. At
 * schedules actions that fire from the fake clock's sleep hook. The fakes are declared before
 * services, so they are built first and services is built from them.
 */
#pragma once
// A desktop for the VirtualBox road's watch: VirtualBox's windows and processes in the fake
// window room, a scripted user, the clock and the progress dialog.
#include <chrono>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "fakes/fake_clock.h"
#include "fakes/fake_progress.h"
#include "fakes/fake_window_room.h"
#include "fakes/scripted_user.h"
#include "lang/language.h"
#include "vbox/window_watch.h"

namespace kelvane::testing {

// Process ids of the room.
inline constexpr ProcessId kManagerProcess = 100;
inline constexpr ProcessId kRunnerProcess = 200;  // VirtualBoxVM.exe
inline constexpr ProcessId kServiceProcess = 300;
inline constexpr ProcessId kOtherProcess = 400;   // notepad.exe

inline constexpr wchar_t kOldManager[] = L"Oracle VM VirtualBox Manager";
inline constexpr wchar_t kNewManager[] = L"Oracle VirtualBox Manager";

// Copying is deleted because the sleep hook set in At captures this, so a copy would run its
// actions against the original room.
struct WatchRoom {
  WatchRoom() {
    windows.AddProcess(kManagerProcess, L"VirtualBox.exe");
    windows.AddProcess(kRunnerProcess, L"VirtualBoxVM.exe");
    windows.AddProcess(kServiceProcess, L"VBoxSVC.exe");
    windows.AddProcess(kOtherProcess, L"notepad.exe");
  }
  WatchRoom(const WatchRoom&) = delete;
  WatchRoom& operator=(const WatchRoom&) = delete;

  WindowHandle Manager(const wchar_t* title = kOldManager, const wchar_t* class_name = L"QWidget") {
    return windows.AddWindow(title, class_name, kManagerProcess);
  }
  WindowHandle Vm(const std::wstring& name, const wchar_t* class_name = L"QWidget",
                  ProcessId process = kManagerProcess) {
    // With name XP the title becomes "XP [Running] - Oracle VM VirtualBox".
    return windows.AddWindow(name + L" [Running] - Oracle VM VirtualBox", class_name, process);
  }
  WindowHandle Service() {
    // The last argument is the visible flag, as in the kinds test, so the service window is added
    // hidden.
    return windows.AddWindow(L"VBoxPowerNotifyClass", L"VBoxPowerNotifyClass", kServiceProcess, false);
  }
  // Runs `action` once the clock has passed `at` since now.
  void At(std::chrono::milliseconds at, std::function<void()> action) {
    const std::chrono::milliseconds when = clock.Ticks() + at;
    timed.push_back({when, std::move(action)});
    // Each call reinstalls the same hook. It walks every entry and fires those whose time has
    // come, swapping each for nullptr so it runs only once. Example: At(1500ms) from tick 0 fires
    // on the 15th sleep of 100 ms.
    clock.on_sleep = [this](std::chrono::milliseconds now) {
      for (auto& [t, act] : timed) {
        if (act && now >= t) std::exchange(act, nullptr)();
      }
    };
  }

  fakes::FakeWindowRoom windows;
  fakes::FakeClock clock;
  fakes::ScriptedUser user;
  fakes::FakeProgressDialog progress;
  Language language;
  std::wstring ok_text = L"Continue";
  WatchServices services{windows, clock, user, progress, language, ok_text};
  WindowList list;
  std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> timed;
};

// `count` sleeps of `each`.
inline std::vector<std::chrono::milliseconds> Sleeps(int count, std::chrono::milliseconds each) {
  // count is taken as non-negative.
  return std::vector<std::chrono::milliseconds>(static_cast<std::size_t>(count), each);
}

}  // namespace kelvane::testing

#pragma once
// Start: every press of Start (Enter, double-click, the Start button) runs one Start in this
// frame. The frame hides the main window, runs the entry type's road and then always cleans up:
// volume handles closed, disks re-read, unmounted partitions mounted back, error mode restored,
// the Start button released, drive marks refreshed after a device change and the main window
// shown again.
#include "start/start_context.h"

namespace kelvane {

// The main window as a Start sees it.
class StartWindowPort {
 public:
  virtual ~StartWindowPort() = default;
  virtual void HideMainWindow() = 0;
  virtual void ShowMainWindow() = 0;
  // Clears the Start button's pressed look.
  virtual void ReleaseStartButton() = 0;
};

// Runs one Start of entry `selected` (the list's selection; -1 for none). An exception from a
// road passes on to the caller after the clean-up has run.
void RunStartFrame(StartServices& os, StartData& data, VirtualBoxRoad& virtualbox,
                   StartWindowPort& window, int selected);

// The same on a host without the VirtualBox road (the kelvane command), which refuses
// VirtualBox entries itself: one that reaches the frame is a fault of the caller and throws
// std::logic_error, after the clean-up, without touching a drive.
void RunStartFrame(StartServices& os, StartData& data, StartWindowPort& window, int selected);

}  // namespace kelvane

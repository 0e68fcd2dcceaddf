/*
 * Windowless progress dialog that logs each call and fires test actions on chosen message passes.
 */
#include "fakes/fake_progress.h"

namespace kelvane::fakes {

void FakeProgressDialog::Create() {
  // Creating it again while it exists keeps its visibility.
  if (!exists_) exists_ = true, visible_ = false;
  log("Create");
}

void FakeProgressDialog::HandlePendingMessages() {
  ++handled_;
  log("HandlePendingMessages");
  // The count is raised first, so an action registered for pass 1 runs on the first call; all
  // actions sharing a pass run in registration order.
  for (auto& [n, action] : actions_) {
    if (n == handled_) action(*this);
  }
}

}  // namespace kelvane::fakes

#pragma once
// The program under test as a process that can be killed. Once a test ends it (a call the
// test chose throws ProcessStopped), every fake that shares it refuses the calls that follow, so
// that nothing a killed program could no longer do (its clean-up, say) reaches the machine room.
namespace kelvane::fakes {

// Thrown by the call at which the test stops the "process", and by every call after it.
struct ProcessStopped {};

class ProcessLife {
 public:
  void End() { ended_ = true; }
  // The program is started again.
  void Begin() { ended_ = false; }
  bool ended() const { return ended_; }
  void Check() const {
    if (ended_) throw ProcessStopped{};
  }

 private:
  bool ended_ = false;
};

}  // namespace kelvane::fakes

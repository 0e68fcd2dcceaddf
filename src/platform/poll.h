#pragma once
// "Poll this until it holds or the time is up": the one loop behind the program's short
// waits. Each wait keeps its own steps, times and messages; only the counting, the sleeping and
// the early end live here.
#include <chrono>
#include <functional>

#include "platform/clock.h"

namespace kelvane {

// What one look gives.
enum class PollStep {
  Again,   // not yet: the next step
  Held,    // what was waited for holds
  GiveUp,  // the wait ends without it (the user pressed the progress dialog's button)
};

enum class PollEnd { Held, GivenUp, TimeUp };

// Whether a step sleeps before its look (the usual) or after it.
enum class PollOrder { SleepThenLook, LookThenSleep };

// Looks up to `steps` times through `look`, with the step's number (1 to `steps`), and sleeps
// `every` on `clock` before each look (or after it); ends at the first look that is not Again.
// TimeUp once the last step gave Again.
inline PollEnd PollUntil(Clock& clock, int steps, std::chrono::milliseconds every,
                         const std::function<PollStep(int step)>& look,
                         PollOrder order = PollOrder::SleepThenLook) {
  for (int step = 1; step <= steps; ++step) {
    if (order == PollOrder::SleepThenLook) clock.Sleep(every);
    switch (look(step)) {
      case PollStep::Again: break;
      case PollStep::Held: return PollEnd::Held;
      case PollStep::GiveUp: return PollEnd::GivenUp;
    }
    if (order == PollOrder::LookThenSleep) clock.Sleep(every);
  }
  return PollEnd::TimeUp;
}

}  // namespace kelvane

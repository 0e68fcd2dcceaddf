#pragma once
// Finishing a Start that was interrupted. At the next start of the program (after its
// single-instance check, so that a second instance never touches a live Start) and of the
// kelvane command, every Start journal left in the state folder is read:
// - a journal that cannot be read is set aside (renamed) and reported, never acted on;
// - a Start whose program or VM still runs (the same process id and start time) is left as it
//   is, and the user is told so;
// - otherwise the clean-up that was not done is done now, with the user's settings of now and
//   in the clean-up's order (see FinishInterruptedStart), the Start's log telling it too, and
//   the user is told in one message what was found and done. The journal goes when nothing is
//   left; a step that fails stays in it for the next start.
#include "start/start_context.h"

namespace kelvane {

// `virtualbox`: the VirtualBox road, where the host has one (else a journal's VM is left).
void FinishInterruptedStarts(StartServices& os, StartData& data, VirtualBoxRoad* virtualbox);

}  // namespace kelvane

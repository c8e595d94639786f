// The run's plan checked as a whole before anything runs, and the one question the run asks.
#pragma once

namespace vz {

class MessageDialog;
struct RunPlan;

// Marks in the plan every row the check refuses, then asks once before the run replaces
// files that are there; false when the user keeps them, and nothing runs.
bool confirmPlan(RunPlan& plan, MessageDialog& dialog);

}  // namespace vz

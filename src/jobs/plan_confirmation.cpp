/*
 * Runs checkPlan over the plan with the file system's keys and writes each row's refusal into its
 * job. It then asks one replace question, and only when rows that may run would overwrite files
 * that already exist.
 */
#include "jobs/plan_confirmation.h"

#include "forms/dialogs.h"
#include "jobs/job_runner.h"
#include "jobs/plan_check.h"
#include "shell/path_list.h"

namespace vz {

bool confirmPlan(RunPlan& plan, MessageDialog& dialog) {
    PlanCheck check = checkPlan(plan, SystemFileKeys());
    for (std::size_t row = 0; row < plan.jobs.size(); ++row)
        plan.jobs[row].refusal = std::move(check.refusals[row]);
    const std::size_t existing = check.existingOutputs.size();
    if (existing == 0)
        return true;
    std::string question = existing == 1 ? "Ya existe 1 archivo de salida. ¿Reemplazarlo?"
                                         : "Ya existen " + std::to_string(existing) +
                                               " archivos de salida. ¿Reemplazarlos?";
    std::string paths = pathList(check.existingOutputs);
    paths.pop_back();
    // Only an answer of 1 confirms; any other answer returns false and nothing runs.
    return dialog.show("Reemplazar Archivos", question + "\n\n" + paths, MessageIcon::Stop, 2) == 1;
}

}  // namespace vz

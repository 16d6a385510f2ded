// The table from failures to exit statuses.
#include "cli/ExitStatus.h"

namespace vornlet::cli {

ExitStatus ExitStatusOf(Failure failure) {
    // There is no default label, so a compiler that checks enum switches can point out a Failure
    // added without a case. Such a value would leave the switch and end as kExitBadInput.
    switch (failure) {
        case Failure::Refused:
        case Failure::Unavailable:
            return kExitRefused;
        case Failure::Undecided:
            return kExitUnknown;
        case Failure::Damaged:
        case Failure::Usage:
        case Failure::OutOfMemory:
            break;
    }
    return kExitBadInput;
}

ExitStatus ExitStatusOf(const Problem& problem) {
    return ExitStatusOf(problem.failure);
}

ExitStatus ExitStatusOf(const std::exception& error) {
    return ExitStatusOf(ProblemOf(error));
}

}  // namespace vornlet::cli

#include "ScriptApproval.h"

namespace ScriptApproval {

State of(const QString& command, const QString& approvedCommand)
{
    if (command.isEmpty())
        return State::empty;
    // Exact text: no trimming, no normalising; one changed character asks again.
    return command == approvedCommand ? State::approved : State::needsApproval;
}

} // namespace ScriptApproval

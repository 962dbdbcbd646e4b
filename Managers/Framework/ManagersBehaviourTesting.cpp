/*
 * Forwards the test reset to the host's private Reset.
 */
#include "Managers/Framework/ManagersBehaviourTesting.h"

#include "Managers/Framework/ManagersBehaviour.h"

namespace Torvask {

void ManagersBehaviourTesting::Reset() { ManagersBehaviour::Reset(); }

} // namespace Torvask

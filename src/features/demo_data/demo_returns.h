#pragma once

#include "features/demo_data/mock_seed.h"

namespace brixo {

class Connection;

// Eight to eleven of the last 45 days' sales come back, each once and for no more than was sold, stamped
// up to two days and three hours after the sale but never after now.
void seedReturns(Connection& connection, MockSeed& seed, const DemoClock& clock);

} // namespace brixo

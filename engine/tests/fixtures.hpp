#pragma once

#include <gmock/gmock.h>

#include "rig.hpp"

namespace kavex::engine {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using testing::SizeIs;

struct FreshEngine : testing::Test, Rig {};

/// Paired over the local network, with the gate open and nothing recorded yet. To give the phone a feature:
/// `phone.send(phone.device.set("ft", 1))`.
struct PairedEngine : FreshEngine {
    PairedEngine() {
        pair();
        clear();
    }
};

}  // namespace kavex::engine

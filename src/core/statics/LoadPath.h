#pragma once

#include "statics/Contacts.h"

#include <functional>
#include <optional>
#include <vector>

namespace modulino {

// The quick proof that a structure stands: each block's weight, and the loads of the blocks that
// rest on it, passed straight down to what it rests on, top first, every force vertical and at a
// point of a contact's carrying part. Where that works the forces balance every block, so the
// structure stands without a linear program; where it does not (an overhang, a lean, a block held
// by friction) the linear program decides.
//
// `inPart` tells the blocks to carry, `isGround` what holds them (the floor is always ground).
// Returns the first block, from the top, whose loads its supports cannot take straight down, or
// nothing when every block's can.
std::optional<int> firstUnsupported(const std::vector<Block>& blocks, const SceneContacts& scene,
                                    const std::vector<int>& part,
                                    const std::function<bool(int)>& isGround);

} // namespace modulino

#pragma once

#include "engine/core/Random.h"

// The running World's generator, which tests seed. Code that runs with no World at all (a tool) is served
// by a generator of its own, with a warning.
engine::Random& GameRandom();

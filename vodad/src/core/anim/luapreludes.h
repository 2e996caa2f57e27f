#pragma once
// The Lua preludes built into the engine from vodad/src/core/anim/animationscript
// and vodad/src/core/anim/particles, as source text.
#include <cstddef>

// The animation commands every animated sprite's state starts with.
extern const char kAnimationPrelude[];
extern const size_t kAnimationPreludeSize;
// The particle language of particle-system scripts.
extern const char kParticlePrelude[];
extern const size_t kParticlePreludeSize;

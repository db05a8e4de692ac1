// Host::PerlinNoise: smooth two-dimensional gradient noise in [0, 1], the same for the same point
// in every run (0.5 on whole-number points). Any thread.
#pragma once

namespace Host {

float PerlinNoise(float x, float y);

}  // namespace Host

// DropResource: one drop of a harvestable resource: what it pays, whether it has paid, and the
// share of lost health (0 to 1) that releases it. A plain value; any thread.
#pragma once

#include "game/Script/Game/Resource/Resource.h"

class DropResource {
public:
    DropResource(const Resource& paid, float threshold) : resource(paid), dropHp(threshold) {}

    Resource resource;
    bool isFinished = false;
    float dropHp = 0;
};

// LaunchPhysics and LaunchBezier: what a shot hands its projectile for a ballistic or a curved
// flight, made per shot. Plain values, any thread.
#pragma once

#include "host/base/Vector3.h"

struct LaunchPhysics {
    Host::Vector3 startPoint;
    Host::Vector3 endPoint;
    float launchAngle = 45;  // degrees of elevation
    float distance = 0;      // straight, start to end
    float forceMultiplier = 1;
    float initialVelocity = 20;  // the speed when the end cannot be reached at the angle
};

struct LaunchBezier {
    Host::Vector3 startPoint;
    Host::Vector3 endPoint;
    float distance = 0;
    float curveSmoothness = 0.5f;  // rise of the curve per metre of distance
    float initialVelocity = 20;    // metres per second along the straight distance
};

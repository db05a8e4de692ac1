// Host::CameraType: what a camera is for, as bit values (a mask can name several). The rig's users
// key their virtual cameras by it. Any thread.
#pragma once

#include "host/base/EnumNames.h"

namespace Host {

enum class CameraType { Game = 1, SceneView = 2, Preview = 4, VR = 8, Reflection = 16 };
HOST_ENUM_NAMES(CameraType, Game, SceneView, Preview, VR, Reflection);

}  // namespace Host

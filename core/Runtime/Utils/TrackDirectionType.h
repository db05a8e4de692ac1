// Qor::TrackDirectionType: how a movement track turns what it moves. Any thread.
#pragma once

namespace Qor {

enum class TrackDirectionType : int {
    Fixed = 0,
    Tangent = 1,
    Target = 2,
};

}  // namespace Qor

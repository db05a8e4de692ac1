// Host::Input: what the player does this frame: keys, mouse buttons, position and scroll,
// touches, and the named axes ("Horizontal", "Vertical" from the arrows and WASD, "Mouse X",
// "Mouse Y", "Mouse ScrollWheel"). Headless: the state comes from Host::InputInjector. Main thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/base/Vector2.h"
#include "host/base/Vector3.h"
#include "host/input/KeyCode.h"
#include "host/input/Touch.h"

namespace Host {

class Input {
public:
    // Held now; went down this frame; went up this frame. Mouse0-Mouse2 read the mouse buttons.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKey();
    static bool anyKeyDown();

    // Button 0 primary, 1 secondary, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels from the bottom-left of the screen (z is 0).
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();

    // The text typed this frame, UTF-8: '\b' stands for a backspace, '\n' for return or enter.
    static const std::string& inputString();

    static int touchCount();
    // The touch at `index` (0 to touchCount() - 1); a default touch, with an error line, outside.
    static Touch GetTouch(int index);
    static std::vector<Touch> touches();

    // -1 to 1 for the key axes (no smoothing, so both forms agree); mouse axes are movement.
    // An unknown name logs an error and reads 0.
    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);
};

}  // namespace Host

// Qor::UI::UICapture: copies a screen rectangle into a 16-bit texture shown by the raw image on its
// object, and saves a capture as the JPEG "/ScreenShot.jpg" in the persistent folder. The screen must
// have been rendered: callers capture at the end of a frame. Main thread.
#pragma once

#include <memory>
#include <string>

#include "host/base/Bytes.h"
#include "host/base/Rect.h"
#include "host/object/Component.h"
#include "host/routine/RoutineHandle.h"

namespace Host {
class Texture2D;
}

namespace Qor::UI {

class QorRawImage;

class UICapture : public Host::Behaviour {
public:
    void CaptureScreen(Host::Rect rect);
    // The first call makes the texture at rect's size (RGB565, no mipmaps, bilinear) and finds the
    // raw image; every call reads rect into the texture at (0, 0), applies it and shows it.
    void CaptureFrame(Host::Rect rect);
    // Reads the screen inset by rect's x and y on each side (rect's size is not used) into the
    // texture of an earlier CaptureFrame and saves it (SaveImage). Without that texture: an error
    // line, empty bytes, `fileName` untouched.
    Host::Bytes CaptureScreenUI(Host::Rect rect, std::string& fileName);
    // Encodes the texture as a JPEG of quality 75 and writes it, replacing an older capture, to
    // `fileName` = the persistent folder + "/ScreenShot.jpg"; returns the bytes (also when the write
    // failed, which is logged). Without a texture: an error line and empty bytes.
    Host::Bytes SaveImage(std::string& fileName);

    // The capture texture (none before the first CaptureFrame).
    const std::shared_ptr<Host::Texture2D>& texture() const { return m_Texture2D; }

    // A slot where callers keep their capture routine (per running host; nothing here reads it).
    static Host::RoutineHandle CurCoroutine();
    static void SetCurCoroutine(Host::RoutineHandle handle);

protected:
    void OnDestroy() override;

private:
    QorRawImage* m_TargetImage = nullptr;
    std::shared_ptr<Host::Texture2D> m_Texture2D;
};

}  // namespace Qor::UI

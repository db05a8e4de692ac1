/*
 * Reads screen pixels into one texture that is reused, shows it on a raw image, and saves it as a
 * JPG. CaptureFrame must come first, since it creates the texture that CaptureScreenUI and
 * SaveImage need; without it those two log an error and return no bytes. The current routine
 * handle is kept outside the component, in engine-local storage.
 */
#include "core/Runtime/UI/UICapture.h"

#include "common/Runtime/Debug/D.h"
#include "core/Runtime/UI/QorThinWidgets.h"
#include "host/loop/EngineLocal.h"
#include "host/object/GameObject.h"
#include "host/object/World.h"
#include "host/render/ImageConversion.h"
#include "host/render/Screen.h"
#include "host/render/Texture.h"
#include "host/storage/AtomicFile.h"
#include "host/storage/Folders.h"

namespace Qor::UI {

namespace {

struct CaptureSlot {
    explicit CaptureSlot(Host::EngineContext&) {}
    Host::RoutineHandle routine;
};
Host::EngineLocal<CaptureSlot> g_slot;

}  // namespace

Host::RoutineHandle UICapture::CurCoroutine() {
    const CaptureSlot* slot = g_slot.Peek();
    return slot ? slot->routine : Host::RoutineHandle();
}

void UICapture::SetCurCoroutine(Host::RoutineHandle handle) {
    if (CaptureSlot* slot = g_slot.Get()) slot->routine = std::move(handle);
}

void UICapture::CaptureScreen(Host::Rect rect) {
    CaptureFrame(rect);
}

void UICapture::CaptureFrame(Host::Rect rect) {
    // Texture and image are set up once: a first rect of 200 x 100 fixes that texture size for
    // later captures.
    if (!m_Texture2D) {
        m_TargetImage = gameObject()->GetComponent<QorRawImage>();
        m_Texture2D = std::make_shared<Host::Texture2D>(static_cast<int>(rect.width), static_cast<int>(rect.height),
                                                        Host::TextureFormat::RGB565, false);
        m_Texture2D->SetFilterMode(Host::FilterMode::Bilinear);
    }
    m_Texture2D->ReadPixels(rect, 0, 0);
    m_Texture2D->Apply();
    // Checked after the pixels are read, so the capture can still be saved when there is no image
    // to show it.
    if (!Host::IsAlive(m_TargetImage)) {
        D::Error("[UICapture] No raw image on \"" + gameObject()->name() + "\" to show the capture");
        return;
    }
    m_TargetImage->SetTexture(m_Texture2D);
}

Host::Bytes UICapture::CaptureScreenUI(Host::Rect rect, std::string& fileName) {
    if (!m_Texture2D) {
        D::Error("[UICapture] CaptureScreenUI needs the texture of an earlier CaptureFrame");
        return {};
    }
    // rect.x and rect.y act as margins on both sides, and the rect's own size is ignored: on a
    // 1080 x 1920 screen, (40, 100) reads 1000 x 1720.
    const float width = static_cast<float>(Host::Screen::width()) - 2 * rect.x;
    const float height = static_cast<float>(Host::Screen::height()) - 2 * rect.y;
    m_Texture2D->ReadPixels(Host::Rect(rect.x, rect.y, width, height), 0, 0);
    m_Texture2D->Apply();
    return SaveImage(fileName);
}

Host::Bytes UICapture::SaveImage(std::string& fileName) {
    if (!m_Texture2D) {
        D::Error("[UICapture] SaveImage needs the texture of an earlier CaptureFrame");
        return {};
    }
    auto bytes = Host::ImageConversion::EncodeToJPG(*m_Texture2D, 75);
    if (!bytes) return {};
    // The name is fixed, so each save replaces the last one. fileName stays untouched if encoding
    // fails.
    fileName = Host::Folders::Persistent() + "/ScreenShot.jpg";
    std::string error;
    if (!Host::WriteFileAtomically(
            fileName, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &error)) {
        // A failed write is only logged: the caller still gets the bytes and the path, so neither
        // proves that the file exists.
        D::Error("[UICapture] Could not write " + fileName + ": " + error);
    }
    return std::move(*bytes);
}

void UICapture::OnDestroy() {
    if (m_Texture2D) {
        // The world destroys the texture object itself; reset alone would just drop this
        // component's share of it.
        if (Host::World* world = Host::World::Current()) world->Destroy(m_Texture2D.get());
        m_Texture2D.reset();
    }
}

}  // namespace Qor::UI

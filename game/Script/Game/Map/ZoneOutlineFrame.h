// ZoneOutlineFrame: the dashed outline frame around a statue or workshop zone, which pulses in
// scale and flashes green when the hero enters or leaves. The zone owns it and hands it the
// frame and its renderer; the frame makes its own copy of the renderer's material. The two zones
// differ only in the prefix of their log lines. Main thread.
#pragma once

#include <memory>
#include <string>

#include "host/base/Color.h"
#include "host/base/Vector3.h"
#include "host/object/Object.h"
#include "host/object/Transform.h"
#include "host/render/Material.h"
#include "host/render/Renderer.h"
#include "host/tween/Ease.h"

class ZoneOutlineFrame {
public:
    // `logPrefix` goes in front of every line ("雅典娜" for the statue, empty for a workshop).
    explicit ZoneOutlineFrame(std::string logPrefix) : _logPrefix(std::move(logPrefix)) {}

    // Remembers the frame's resting scale and colour and gives the renderer its own material
    // copy; nothing without a frame. `owner` is the zone: its pulses end with it.
    void Initialize(Host::Object* owner, Host::Transform* frame, Host::Renderer* renderer);
    // Scale in and bounce back, colour to green and back; nothing while a pulse plays.
    void PlayEnter();
    // Scale out and overshoot back, colour to green and then to rest; nothing while a pulse plays.
    void PlayExit();
    // Destroys the material copy; the zone calls it when it is destroyed.
    void Release();

    bool IsFrameAnimating() const { return _isFrameAnimating; }
    Host::Vector3 OriginalFrameScale() const { return _originalFrameScale; }
    Host::Color OriginalFrameColor() const { return _originalFrameColor; }
    const std::shared_ptr<Host::Material>& OutlineMaterial() const { return _outlineMaterial; }

private:
    // The colour property the frame pulses: "_BaseColor", else "_Color", else none (empty).
    std::string ColorProperty() const;
    // Stops what runs on the frame and its material and starts a scale pulse to `factor` × rest.
    void StartScalePulse(float factor, Host::Ease backEase);

    std::string _logPrefix;
    Host::Ref<Host::Object> _owner;
    Host::Ref<Host::Transform> _frame;
    Host::Vector3 _originalFrameScale;
    std::shared_ptr<Host::Material> _outlineMaterial;
    Host::Color _originalFrameColor = Host::Color::white();
    bool _isFrameAnimating = false;
};

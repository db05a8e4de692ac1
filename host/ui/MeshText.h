// Host::MeshText and its two kinds: texts drawn as meshes, WorldMeshText placed in the world and
// UIMeshText on a canvas. This host keeps their text (a subclass may shape what is stored through
// the virtual setter); it lays out and draws nothing of them. Main thread.
#pragma once

#include <string>

#include "host/object/Component.h"
#include "host/reflect/TypeRegistration.h"

namespace Host {

class MeshText : public Behaviour {
public:
    HOST_REFLECTED;
    bool IsScript() const override { return false; }

    virtual std::string text() const { return text_; }
    virtual void SetText(std::string value) { text_ = std::move(value); }

private:
    std::string text_;
};

class WorldMeshText : public MeshText {
public:
    HOST_REFLECTED;
};

class UIMeshText : public MeshText {
public:
    HOST_REFLECTED;
};

}  // namespace Host

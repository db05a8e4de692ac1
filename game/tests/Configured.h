// Adds T to a new inactive object, lets `setup` fill its fields, then activates the object, so
// that the component's creation runs on the filled fields as a scene file's would.
#pragma once

#include <string>

#include "host/object/GameObject.h"
#include "host/object/World.h"

namespace GameTest {

template <typename T, typename Setup>
T* AddConfigured(Host::World& world, const std::string& name, Setup setup) {
    Host::GameObject* g = world.CreateGameObject(name);
    g->SetActive(false);
    T* c = g->AddComponent<T>();
    setup(*c);
    g->SetActive(true);
    return c;
}

}  // namespace GameTest

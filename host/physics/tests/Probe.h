// A behaviour for physics tests that writes every trigger and collision callback it receives as
// "<own object><<other object>:<callback>" into a shared list.
#pragma once

#include <string>
#include <vector>

#include "host/object/GameObject.h"
#include "host/physics/Collider.h"
#include "host/physics/Collision.h"

namespace PhysicsTest {

class Probe : public Host::Behaviour {
public:
    explicit Probe(std::vector<std::string>* out) : out_(out) {}

protected:
    void OnTriggerEnter(Host::Collider* other) override { Note(other->name(), "Enter"); }
    void OnTriggerStay(Host::Collider* other) override { Note(other->name(), "Stay"); }
    void OnTriggerExit(Host::Collider* other) override { Note(other->name(), "Exit"); }
    void OnCollisionEnter(const Host::Collision& c) override { Note(c.gameObject->name(), "Collision"); }

private:
    void Note(const std::string& other, const char* what) { out_->push_back(name() + "<" + other + ":" + what); }
    std::vector<std::string>* out_;
};

}  // namespace PhysicsTest

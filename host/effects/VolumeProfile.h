// Host::VolumeProfile: the effects a post-processing volume applies, at most one of each type,
// found by type. Shared between volumes through std::shared_ptr. Main thread.
#pragma once

#include <memory>
#include <vector>

#include "host/effects/ImageEnhancement.h"

namespace Host {

class VolumeProfile {
public:
    // The effect of type T, or null.
    template <typename T>
    T* Find() const {
        for (const auto& e : effects_)
            if (auto* t = dynamic_cast<T*>(e.get())) return t;
        return nullptr;
    }
    template <typename T>
    bool TryGet(T*& out) const {
        out = Find<T>();
        return out != nullptr;
    }
    // Adds an effect of type T (or answers the one there is).
    template <typename T>
    T* Add() {
        if (T* t = Find<T>()) return t;
        effects_.push_back(std::make_unique<T>());
        return static_cast<T*>(effects_.back().get());
    }
    template <typename T>
    void Remove() {
        std::erase_if(effects_, [](const auto& e) { return dynamic_cast<T*>(e.get()) != nullptr; });
    }
    const std::vector<std::unique_ptr<VolumeEffect>>& effects() const { return effects_; }

private:
    std::vector<std::unique_ptr<VolumeEffect>> effects_;
};

}  // namespace Host

#include "host/base/Culture.h"

#include <atomic>

namespace Host {

namespace {

std::atomic<std::shared_ptr<const Culture>>& CurrentSlot() {
    static std::atomic<std::shared_ptr<const Culture>> slot{std::make_shared<const Culture>()};
    return slot;
}

}  // namespace

const Culture& Culture::Invariant() {
    static const Culture invariant;
    return invariant;
}

std::shared_ptr<const Culture> Culture::Current() {
    return CurrentSlot().load();
}

void Culture::SetCurrent(Culture culture) {
    CurrentSlot().store(std::make_shared<const Culture>(std::move(culture)));
}

}  // namespace Host

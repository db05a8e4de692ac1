// Qor::CustomAttribute and its two kinds: markers with an order number for the steps that run
// before and after asset processing, ordered by Order. Plain values; any thread.
#pragma once

#include <cstdint>

namespace Qor {

class CustomAttribute {
public:
    explicit CustomAttribute(std::int32_t order) : m_Order(order) {}
    virtual ~CustomAttribute() = default;
    std::int32_t Order() const { return m_Order; }

private:
    std::int32_t m_Order;
};

// Marks a step that runs before asset processing.
class PreProcessAssetsAttribute : public CustomAttribute {
public:
    using CustomAttribute::CustomAttribute;
};

// Marks a step that runs after asset processing.
class PostProcessAssetsAttribute : public CustomAttribute {
public:
    using CustomAttribute::CustomAttribute;
};

}  // namespace Qor

// Host::RenderPass: the running host's drawn frame, headless: once per frame after the LateUpdate
// phase (before end-of-frame waits resume) it lets renderers prepare (trails record points) and
// decides which renderers are visible. Made when the first renderer wakes; per host. Main thread.
#pragma once

#include <memory>

namespace Host {

class EngineContext;

class RenderPass {
public:
    explicit RenderPass(EngineContext& engine);
    ~RenderPass();
    RenderPass(const RenderPass&) = delete;
    RenderPass& operator=(const RenderPass&) = delete;

    // Makes sure the running host has its pass (no-op without a host).
    static void Attach();

private:
    struct Scratch;

    void Run();

    // The lists of the last frame, kept so that a frame's pass allocates nothing once they have grown.
    std::unique_ptr<Scratch> scratch_;
};

}  // namespace Host

// Host::RenderPass: the running host's drawn frame, headless: once per frame after the LateUpdate
// phase (before end-of-frame waits resume) it lets renderers prepare (trails record points) and
// decides which renderers are visible. Made when the first renderer wakes; per host. Main thread.
#pragma once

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
    void Run();
};

}  // namespace Host

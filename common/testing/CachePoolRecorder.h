// A test helper for both cache pools: objects are numbered as they are made or released, and the
// pool's destroy callback records each number; Run plays "r:name" (release) and "g:name" (take).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Qor::Testing {

template <typename Pool>
struct CachePoolRecorder {
    int made = 0;
    int released = 0;
    std::vector<int> destroyed;

    Pool Make(int types, int elements, std::function<bool(const std::shared_ptr<int>&)> check = nullptr) {
        return {types, elements, [this](const int&) { return std::make_shared<int>(100 + made++); },
                [this](std::shared_ptr<int>& ob) { destroyed.push_back(*ob); }, std::move(check)};
    }

    // Releases are numbered 0, 1, 2... in the order of the steps.
    void Run(Pool& pool, const std::vector<std::string>& steps) {
        for (const std::string& step : steps) {
            if (step[0] == 'r')
                pool.Release(step.substr(2), std::make_shared<int>(released++));
            else
                pool.Get(step.substr(2), 0);
        }
    }
};

inline std::shared_ptr<int> Ob(int v) {
    return std::make_shared<int>(v);
}

}  // namespace Qor::Testing

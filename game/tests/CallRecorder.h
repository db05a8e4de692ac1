// Records the game's patchable operations as they run, in order, with their arguments, letting
// each run its own body, unless the test gave an answer for its number: then the answer stands in
// for the body, as a loaded patch's would. A test reads which operations ran, in which order and
// with what.
#pragma once

#include <algorithm>
#include <any>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <vector>

#include "game/HotFix/Runtime/PatchHook.h"

namespace GameTest {

class CallRecorder : public Brask::HotFix::IPatchTarget {
public:
    struct Call {
        int number;
        std::vector<Host::Any> args;
    };
    CallRecorder() { Brask::HotFix::PatchHook::Install(this); }
    ~CallRecorder() override { Brask::HotFix::PatchHook::Uninstall(this); }
    CallRecorder(const CallRecorder&) = delete;
    CallRecorder& operator=(const CallRecorder&) = delete;

    std::optional<Host::Any> CallPatch(int number, std::initializer_list<Host::Any> args) override {
        calls.push_back({number, std::vector<Host::Any>(args)});
        const auto it = answers.find(number);
        if (it == answers.end()) return std::nullopt;
        return it->second;
    }
    // From now on `number` runs no body and answers `answer` (an empty one: nil, for an operation
    // without a result).
    void Answer(int number, Host::Any answer = {}) { answers[number] = std::move(answer); }
    // The integer arguments of every call of `number`, one list per call.
    std::vector<std::vector<std::int64_t>> IntArgs(int number) const {
        std::vector<std::vector<std::int64_t>> out;
        for (const Call& c : calls) {
            if (c.number != number) continue;
            std::vector<std::int64_t> values;
            for (const Host::Any& a : c.args)
                if (const std::int64_t* i = std::any_cast<std::int64_t>(&a)) values.push_back(*i);
            out.push_back(values);
        }
        return out;
    }
    // The recorded numbers among `wanted`, in call order.
    std::vector<int> Only(std::initializer_list<int> wanted) const {
        std::vector<int> out;
        for (const Call& c : calls)
            if (std::find(wanted.begin(), wanted.end(), c.number) != wanted.end()) out.push_back(c.number);
        return out;
    }
    // The float arguments of every call of `number`, one list per call.
    std::vector<std::vector<float>> FloatArgs(int number) const {
        std::vector<std::vector<float>> out;
        for (const Call& c : calls) {
            if (c.number != number) continue;
            std::vector<float> values;
            for (const Host::Any& a : c.args)
                if (const double* d = std::any_cast<double>(&a))
                    values.push_back(static_cast<float>(*d));
                else if (const float* f = std::any_cast<float>(&a))
                    values.push_back(*f);
            out.push_back(values);
        }
        return out;
    }
    void Clear() { calls.clear(); }

    std::vector<Call> calls;
    std::map<int, Host::Any> answers;
};

}  // namespace GameTest

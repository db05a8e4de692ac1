// MonoHelper: makes the implementation of a MonoBridge by class name. Main thread.
#pragma once

#include <memory>
#include <string>

#include "game/HotFix/Runtime/IMonoInterface.h"

class MonoHelper {
public:
    // CreateGenerate's answer.
    static std::unique_ptr<IMonoInterface> Create(const std::string& className);
    // The factory of the implementations; it knows no class yet: an error line and null.
    static std::unique_ptr<IMonoInterface> CreateGenerate(const std::string& className);
};

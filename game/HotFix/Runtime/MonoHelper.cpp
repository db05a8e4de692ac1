/*
 * Answers each request for an implementation with null after logging the class name, so callers
 * must test the pointer.
 */
#include "game/HotFix/Runtime/MonoHelper.h"

#include "host/base/Log.h"

std::unique_ptr<IMonoInterface> MonoHelper::Create(const std::string& className) {
    return CreateGenerate(className);
}

std::unique_ptr<IMonoInterface> MonoHelper::CreateGenerate(const std::string& className) {
    Host::Log::Error("Mono interface implement not found, named " + className);
    return nullptr;
}

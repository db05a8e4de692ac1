/*
 * Creates the implementation named by targetClass when the host wakes the bridge, then passes the
 * later callbacks on to it through target_. With an empty class name or a failed creation target_
 * stays null and those callbacks do nothing.
 */
#include "game/HotFix/Runtime/MonoBridge.h"

#include "game/HotFix/Runtime/MonoHelper.h"
#include "host/base/Log.h"

const Host::TypeRegistration MonoBridge::reflection_ = Host::RegisterType<MonoBridge>("MonoBridge")
                                                           .Base<Host::Behaviour>()
                                                           .Field("targetClass", &MonoBridge::targetClass)
                                                           .Field("data", &MonoBridge::data);

void MonoBridge::Awake() {
    if (targetClass.empty()) return;
    target_ = MonoHelper::Create(targetClass);
    if (!target_) {
        Host::Log::Error("Instantiate MonoInterface <" + targetClass + "> failed.");
        return;
    }
    // The data goes in before the implementation's own Awake, so that Awake can already use it.
    // The pointer stays good for the implementation's life: target_ is declared after data and is
    // destroyed first.
    target_->SetData(&data);
    target_->Awake();
}

void MonoBridge::Start() {
    if (target_) target_->Start();
}
void MonoBridge::Update() {
    if (target_) target_->Update();
}
void MonoBridge::FixedUpdate() {
    if (target_) target_->FixedUpdate();
}
void MonoBridge::LateUpdate() {
    if (target_) target_->LateUpdate();
}
void MonoBridge::OnEnable() {
    if (target_) target_->OnEnable();
}
void MonoBridge::OnDisable() {
    if (target_) target_->OnDisable();
}
void MonoBridge::OnDestroy() {
    if (target_) target_->OnDestroy();
}

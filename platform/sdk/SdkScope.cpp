/*
 * Runs the same reset when a scope opens and again when it closes.
 */
#include "platform/sdk/SdkScope.h"

#include "platform/sdk/Adjust.h"
#include "platform/sdk/Facebook.h"
#include "platform/sdk/Firebase.h"
#include "platform/sdk/Line.h"
#include "platform/sdk/MaxSdk.h"
#include "platform/sdk/SdkThread.h"

namespace Platform::Sdk {

SdkScope::SdkScope() {
    ResetAll();
}

SdkScope::~SdkScope() {
    ResetAll();
}

void SdkScope::ResetAll() {
    SdkThread::Stop();
    Firebase::FirebaseStandIn::Reset();
    Adjust::AdjustStandIn::Reset();
    MaxSdk::MaxStandIn::Reset();
    Facebook::FacebookStandIn::Reset();
    Line::LineStandIn::Reset();
}

}  // namespace Platform::Sdk

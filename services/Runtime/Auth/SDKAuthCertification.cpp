// The real-name certification entry of the login facade: it starts on the main thread and
// certifies with the anti-addiction service, unless a test has put a certifier of its own in place.
#include <utility>

#include "host/loop/EngineLocal.h"
#include "services/Runtime/Auth/SDKAuth.h"
#include "services/Runtime/Auth/SDKAuthImplement.h"
#include "services/Runtime/Utils/VynThreadMgr.h"

namespace Vyn {

namespace {
struct Certification {
    explicit Certification(Host::EngineContext&) {}
    SDKAuth::CertificationStandIn standIn;
};
Host::EngineLocal<Certification> g_certification;
}  // namespace

void SDKAuth::makeCertification(const std::string& name, const std::string& idCard, AuthCallBack callBack) {
    // Callers may be on the Android thread (the domestic channel's real-name form): the request
    // starts from the main thread, where the client's state lives.
    VynThreadMgr::RunInMainThread(
        [name, idCard, callBack = std::move(callBack)] {
            Certification* certification = g_certification.Get();
            if (certification && certification->standIn) {
                certification->standIn(name, idCard, callBack);
                return;
            }
            SDKAuthImplement::MakeCertification(name, idCard, callBack);
        },
        true);
}

void SDKAuth::SetCertificationStandIn(CertificationStandIn standIn) {
    if (Certification* certification = g_certification.Get()) certification->standIn = std::move(standIn);
}

}  // namespace Vyn

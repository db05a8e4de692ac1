/*
 * Wraps each named routine in a Proxy shared by the registry and a driver coroutine. Start
 * registers the proxy and hands its driver to the host component. Stop and StopAll only mark
 * proxies finished and unregister them; a driver sees the mark when it next runs, and ends.
 * Suspend and Resume flip a flag read at the same point.
 */
#include "host/routine/NamedRoutines.h"

#include "host/base/DateTime.h"
#include "host/base/Threads.h"

namespace Host {

namespace {
constexpr std::size_t kManyRoutines = 1000;
}  // namespace

NamedRoutines::Proxy::Proxy(std::string name, Routine enumerator, Object* owner, std::weak_ptr<Registry> registry)
    : Enumerator(std::move(enumerator)), m_Name(std::move(name)), m_Owner(owner), registry_(std::move(registry)) {}

void NamedRoutines::Proxy::Finish() {
    HOST_MAIN_THREAD_ONLY("NamedRoutines::Proxy::Finish");
    m_IsFinished = true;
    // The driver may outlive the NamedRoutines object, whose registry is then gone.
    auto registry = registry_.lock();
    if (!registry) return;
    // After a restart under the same name, the older driver finds the newer proxy here and must
    // leave it registered.
    if (auto it = registry->find(m_Name); it != registry->end() && it->second.get() == this) registry->erase(it);
}

NamedRoutines::NamedRoutines(std::function<void(const std::string&)> reportError)
    : reportError_(std::move(reportError)) {}

NamedRoutines::~NamedRoutines() {
    StopAll();
}

Routine NamedRoutines::Drive(std::shared_ptr<Proxy> proxy) {
    for (;;) {
        if (!proxy->IsFinished() && proxy->IsRunning) {
            bool held = false;
            if (const auto* wait = proxy->Enumerator.Current().As<std::shared_ptr<CustomWait>>())
                if (auto* heldWait = dynamic_cast<HeldWait*>(wait->get())) held = !heldWait->IsDone();
            // While a HeldWait is not done the routine does not advance, and the same item is
            // yielded again below.
            if (!held && !proxy->Enumerator.MoveNext()) proxy->SetFinished(true);
        }
        // Asked again because the step above may have ended the routine, stopped it by name or
        // destroyed its owner.
        if (proxy->IsFinished()) {
            proxy->Finish();
            co_return;
        }
        co_yield proxy->Enumerator.Current();
    }
}

RoutineHandle NamedRoutines::Start(Behaviour& host, Routine routine, const std::string& name, Object* owner,
                                   Object* hostObject) {
    HOST_MAIN_THREAD_ONLY("NamedRoutines::Start");
    // Counted before this routine is added: 1000 registered pass silently, 1001 are reported.
    if (routines_->size() > kManyRoutines && reportError_) reportError_("Coroutine数量太多!");
    std::string key = name.empty() ? UniqueName("AnonymousCoroutine") : name;
    if (routines_->count(key)) {
        if (reportError_) reportError_(key + ", 失败!");
        Stop(key);
    }
    auto proxy = std::make_shared<Proxy>(key, std::move(routine), IsAlive(owner) ? owner : hostObject, routines_);
    (*routines_)[key] = proxy;
    // The proxy is registered first because the driver's first step, run inside this call, may
    // look up its own name.
    return host.Behaviour::StartCoroutine(Drive(std::move(proxy)));
}

void NamedRoutines::Stop(const std::string& name) {
    HOST_MAIN_THREAD_ONLY("NamedRoutines::Stop");
    auto it = routines_->find(name);
    if (it == routines_->end()) return;
    it->second->SetFinished(true);
    routines_->erase(it);
}

void NamedRoutines::StopAll() {
    for (auto& [name, proxy] : *routines_) proxy->SetFinished(true);
    routines_->clear();
}

NamedRoutines::Proxy* NamedRoutines::Find(const std::string& name) const {
    auto it = routines_->find(name);
    return it == routines_->end() ? nullptr : it->second.get();
}

void NamedRoutines::Suspend(const std::string& name) {
    if (Proxy* p = Find(name)) p->IsRunning = false;
}

void NamedRoutines::Resume(const std::string& name) {
    if (Proxy* p = Find(name)) p->IsRunning = true;
}

bool NamedRoutines::Has(const std::string& name) const {
    return Find(name) != nullptr;
}

int NamedRoutines::Count() const {
    return static_cast<int>(routines_->size());
}

std::string NamedRoutines::UniqueName(const std::string& prefix) {
    // After ResetCounter the counter repeats, and only the ticks tell such names apart.
    return prefix + "_" + std::to_string(counter_++) + "_" + std::to_string(DateTime::Now().Ticks());
}

}  // namespace Host

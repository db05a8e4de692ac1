/*
 * Loads asset bundles from the app package or by web request, at once or across frames, and ties
 * each one to the bundles it depends on. Initialize makes or starts the own load and then asks
 * BundleManager for the dependencies. From then on the asynchronous kinds answer isDone, progress
 * and assetBundle through shared helpers that weigh the stored error, the dependencies and the own
 * request. A dependency's failure is noticed only while somebody polls, and is then kept in
 * error_. Disposal runs the other way: the host bundle goes first, then the request, then the
 * references on the dependencies.
 */
#include "resources/Runtime/Bundle/Bundle.h"

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/GCOptmize/TStringBuilder.h"
#include "host/assets/AssetBundle.h"
#include "host/assets/AssetBundleCreateRequest.h"
#include "host/assets/AssetBundleRequest.h"
#include "host/base/Log.h"
#include "host/reflect/TypeRegistry.h"
#include "resources/Runtime/Asset/MultipleSprite.h"
#include "resources/Runtime/Bundle/BundleManager.h"
#include "resources/Runtime/Bundle/BundleUtility.h"
#include "resources/Runtime/Download/BundleWebRequest.h"

namespace Qor::ResourceManagement {

namespace {

// Host::Asset stands for any type, so it becomes a null filter instead of a registry lookup.
const Host::TypeInfo* HostType(std::type_index type) {
    return type == typeid(Host::Asset) ? nullptr : Host::TypeRegistry::Of(type);
}

// Sends a bundle request and waits for it here; the host bundle it loaded, then disposes it.
std::shared_ptr<Host::AssetBundle> RequestNow(const std::string& url, const std::string& name) {
    // The bundle's name, not its URL, selects the hash, CRC and size that go with the request.
    auto request =
        WebRequestAssetBundle::GetAssetBundle(url, BundleManager::GetBundleHash(name), BundleManager::GetCrc32(name),
                                              true, BundleManager::GetBundleSize(name));
    std::shared_ptr<Host::AssetBundle> bundle;
    try {
        request->SendWebRequest();
        request->WaitForComplete();
        // The content has to be taken before the request is disposed below.
        bundle = WebRequestHandlerAssetBundle::GetContent(request);
    } catch (...) {
        // Without this a throwing send or wait would leave the request undisposed.
        request->Dispose();
        throw;
    }
    request->Dispose();
    return bundle;
}

// Returns as soon as the request is sent. The caller keeps it and must dispose it, which the
// asynchronous kinds do in OnDispose or in their destructors.
std::shared_ptr<WebRequest> SendAsync(const std::string& url, const std::string& name) {
    auto request =
        WebRequestAssetBundle::GetAssetBundle(url, BundleManager::GetBundleHash(name), BundleManager::GetCrc32(name),
                                              true, BundleManager::GetBundleSize(name));
    request->SendWebRequest();
    return request;
}

// The request's bundle once it finished well; otherwise the two error lines, every time.
std::shared_ptr<Host::AssetBundle> RequestResult(const std::shared_ptr<WebRequest>& request, const std::string& name) {
    if (request->Result.Code == ErrorCode::Success) return WebRequestHandlerAssetBundle::GetContent(request);
    D::Error(name);
    D::Error(request->Result.Error);
    return nullptr;
}

// The request, then every dependency not done yet, waited for here.
void WaitForRequest(WebRequest& request, const std::vector<std::shared_ptr<Bundle>>& dependencies) {
    // Waits even when the request itself fails; the outcome is judged later from its result.
    request.WaitForComplete();
    for (const auto& dependency : dependencies)
        if (!dependency->isDone()) dependency->WaitForComplete();
}

}  // namespace

Bundle::Bundle(std::optional<std::string> name) : name_(name.value_or("")) {
    // Needs name_, which the initializer has already set; a missing name looks up the empty one.
    // Kinds whose Initialize does not read the names again keep this list for GCMark.
    dependencyNames_ = BundleManager::GetBundleDependencies(name_);
}

Bundle::~Bundle() = default;

void Bundle::ReadDependencyNames() {
    dependencyNames_ = BundleManager::GetBundleDependencies(name_);
}

void Bundle::LoadDependencies(bool async) {
    for (const std::string& dependency : BundleManager::GetBundleDependencies(name_)) {
        // Ends the recursion on circular dependencies. If A needs B and B needs A, then while A is
        // in the chain B skips it, and B holds no reference on A.
        if (BundleManager::IsInDependenciesLoadingChain(dependency)) continue;
        auto bundle =
            async ? BundleManager::LoadBundleAsync(dependency, false) : BundleManager::LoadBundle(dependency, false);
        // Null results are left out, so the loops over dependencies_ can use each pointer without
        // a check.
        if (bundle) dependencies_.push_back(std::move(bundle));
    }
}

std::shared_ptr<Host::AssetBundle> Bundle::LoadRemoteNow() {
    const auto sb = BundleUtility::GetBundleUrlUnsafe(name_);
    std::string url;
    try {
        // Copies the URL out while the builder still exists; the builder is disposed on both the
        // normal and the throwing path.
        url = sb->ToString().Copy();
    } catch (...) {
        sb->Dispose();
        throw;
    }
    sb->Dispose();
    return RequestNow(url, name_);
}

void Bundle::Initialize() {
    _assetBundle = LoadRemoteNow();
    // An error does not end the method: the dependencies are loaded all the same, and Dispose
    // releases them later.
    if (!_assetBundle) Seterror(name_ + " LoadFromFile failed");
    ReadDependencyNames();
    LoadDependencies(false);
}

std::shared_ptr<Host::Asset> Bundle::LoadTyped(std::string_view assetName, std::type_index type) {
    // Used without a null check, so callers must have seen a non-null assetBundle() first, as both
    // forms of LoadAsset do.
    const auto bundle = assetBundle();
    if (type == typeid(MultipleSprite)) {
        const auto objects = bundle->LoadAssetWithSubAssets(assetName);
        // No objects counts as a missing asset, which LoadAsset then logs.
        if (objects.empty()) return nullptr;
        return MultipleSprite::Create(&objects);
    }
    return bundle->LoadAsset(assetName, HostType(type));
}

std::shared_ptr<Host::Asset> Bundle::LoadAsset(std::string_view assetName, std::type_index type) {
    if (error()) return nullptr;
    const auto bundle = assetBundle();
    // An asynchronous bundle that is still loading also has no host bundle, so asking too early
    // gives null without a message.
    if (!bundle || bundle->isStreamedSceneAssetBundle()) return nullptr;
    auto asset = LoadTyped(assetName, type);
    if (!asset)
        Host::Log::Error("从AssetBundle加载资源失败: \"" + std::string(assetName) +
                         "\", 请检查大小写与资源路径是否完全匹配");
    return asset;
}

std::shared_ptr<Host::AssetBundleRequest> Bundle::LoadAssetAsync(std::string_view assetName, std::type_index type) {
    if (error()) return nullptr;
    const auto bundle = assetBundle();
    if (!bundle || bundle->isStreamedSceneAssetBundle()) return nullptr;
    // The request delivers the separate objects; unlike LoadTyped, nothing here joins them into a
    // MultipleSprite.
    if (type == typeid(MultipleSprite)) return bundle->LoadAssetWithSubAssetsAsync(assetName);
    return bundle->LoadAssetAsync(assetName, HostType(type));
}

void Bundle::Unload() {
    // Only the count changes. The host bundle stays loaded until Dispose, even at zero.
    if (--references_ < 0) Host::Log::Error("[Bundle] Bundle '" + name_ + "' ref count less than 0");
}

void Bundle::GCMark() {
    // Set before following the dependencies, so a cycle such as A, B, A stops when it comes back
    // to A.
    markAlive_ = true;
    for (const std::string& dependency : dependencyNames_) {
        const auto bundle = BundleManager::FindBundle(dependency);
        // A marked bundle is skipped together with everything behind it, so marks from an earlier
        // pass must be cleared before a new one starts.
        if (bundle && !bundle->markAlive()) bundle->GCMark();
    }
}

void Bundle::Dispose(bool unloadAllLoadedObjects) {
    OnDispose(unloadAllLoadedObjects);
    for (const auto& dependency : dependencies_) dependency->Unload();
    // Emptying the list keeps a second Dispose from releasing the same references again.
    dependencies_.clear();
}

void Bundle::DisposeSelf(bool unloadAllLoadedObjects) {
    // The virtual call matters: with no error set, an asynchronous kind whose load finished
    // unclaimed takes its bundle here, so that it is unloaded too.
    if (const auto bundle = assetBundle()) {
        bundle->Unload(unloadAllLoadedObjects);
        _assetBundle = nullptr;
    }
}

// Dependencies are judged in list order, and the first unfinished one ends the check. With the
// first loading and the second failed the answer is false; the failure is taken once the first is
// done.
std::optional<bool> Bundle::DoneBeforeOwnLoad(bool hasRequest) const {
    if (error_) return true;
    if (!hasRequest) return true;
    for (const auto& dependency : dependencies_) {
        if (const auto& failed = dependency->error()) {
            // Nested failures build a chain: when C fails, B's error names C, and A's error names
            // B followed by B's whole text.
            error_ = "Failed to load dependency: " + dependency->name() + ", " + *failed;
            return true;
        }
        if (!dependency->isDone()) return false;
    }
    return std::nullopt;
}

float Bundle::ProgressWith(float own) const {
    if (error_) return 1.0f;
    if (dependencies_.empty()) return own;
    float sum = own;
    for (const auto& dependency : dependencies_) sum += dependency->progress();
    return sum / static_cast<float>(dependencies_.size() + 1);
}

// With a null load DoneBeforeOwnLoad has already decided, so the last line never sees a null
// pointer.
template <typename Op>
bool Bundle::DoneWith(const std::shared_ptr<Op>& own) const {
    if (const auto decided = DoneBeforeOwnLoad(own != nullptr)) return *decided;
    return own->IsDone();
}

template <typename Op>
float Bundle::ProgressOf(const std::shared_ptr<Op>& own) const {
    return ProgressWith(own ? own->Progress() : 0.0f);
}

// `take` has to store its bundle in _assetBundle, which then answers later calls. As long as it
// yields null, it runs again on the next call.
template <typename Op, typename Take>
std::shared_ptr<Host::AssetBundle> Bundle::BundleOnceDone(const std::shared_ptr<Op>& own, const Take& take) {
    if (error()) return nullptr;
    if (_assetBundle) return _assetBundle;
    if (!own || !isDone()) return nullptr;
    return take();
}

// --- BundleAsync ---

BundleAsync::~BundleAsync() {
    // OnDispose moves the request out of the member, so this reaches only a request that was not
    // disposed there.
    if (m_WebRequest) m_WebRequest->Dispose();
}

void BundleAsync::Initialize() {
    // Packaged bundles take the same request path through a file URL, so one kind serves both
    // places.
    std::string url = BundleManager::IsInternalBundle(name()) ? "file:///" + BundleUtility::GetInternalPath(name())
                                                              : BundleUtility::GetBundleUrl(name());
    m_WebRequest = SendAsync(url, name());
    if (!m_WebRequest) Seterror(name() + " LoadFromFileAsync failed");
    ReadDependencyNames();
    LoadDependencies(true);
}

bool BundleAsync::isDone() const {
    return DoneWith(m_WebRequest);
}

float BundleAsync::progress() const {
    return ProgressOf(m_WebRequest);
}

std::shared_ptr<Host::AssetBundle> BundleAsync::assetBundle() {
    return BundleOnceDone(m_WebRequest, [this] { return _assetBundle = RequestResult(m_WebRequest, name()); });
}

void BundleAsync::WaitForComplete() {
    // isDone() is true without a request, so the pointer is set whenever the wait is reached.
    if (!isDone()) WaitForRequest(*m_WebRequest, dependencies());
}

void BundleAsync::OnDispose(bool unloadAllLoadedObjects) {
    // Has to come before the request is disposed, because assetBundle() may still read its
    // content.
    DisposeSelf(unloadAllLoadedObjects);
    if (m_WebRequest) {
        // Moving it out first leaves the member null, so neither isDone nor the destructor touches
        // a disposed request.
        auto request = std::move(m_WebRequest);
        request->Dispose();
    }
}

// --- BundleInternal ---

void BundleInternal::Initialize() {
    _assetBundle = Host::AssetBundle::LoadFromFile(BundleUtility::GetInternalPath(name()));
    if (!_assetBundle) Seterror(name() + " LoadFromFile failed");
    ReadDependencyNames();
    LoadDependencies(false);
}

// --- BundleInternalAsync ---

void BundleInternalAsync::Initialize() {
    m_AssetBundleCreateRequest = Host::AssetBundle::LoadFromFileAsync(BundleUtility::GetInternalPath(name()));
    if (!m_AssetBundleCreateRequest) Seterror(name() + " LoadFromFileAsync failed");
    // The dependency names are not read again here; GCMark follows those from the constructor.
    LoadDependencies(true);
}

bool BundleInternalAsync::isDone() const {
    // Asking the pending load for its bundle would finish it here, so only its own flag counts.
    return DoneWith(m_AssetBundleCreateRequest);
}

float BundleInternalAsync::progress() const {
    return ProgressOf(m_AssetBundleCreateRequest);
}

std::shared_ptr<Host::AssetBundle> BundleInternalAsync::assetBundle() {
    return BundleOnceDone(m_AssetBundleCreateRequest,
                          [this] { return _assetBundle = m_AssetBundleCreateRequest->assetBundle(); });
}

void BundleInternalAsync::WaitForComplete() {
    if (isDone()) return;
    // Dependencies come first here, while WaitForRequest finishes the own load first.
    for (const auto& dependency : dependencies())
        if (!dependency->isDone()) dependency->WaitForComplete();
    // The pending load finishes on this thread when asked for its bundle.
    if (m_AssetBundleCreateRequest) _assetBundle = m_AssetBundleCreateRequest->assetBundle();
}

void BundleInternalAsync::OnDispose(bool unloadAllLoadedObjects) {
    // Comes before the reset, since a finished load may still have to hand over its bundle to be
    // unloaded.
    DisposeSelf(unloadAllLoadedObjects);
    m_AssetBundleCreateRequest.reset();
}

// --- BundleDynamic ---

void BundleDynamic::Initialize() {
    _assetBundle = LoadRemoteNow();
    if (!_assetBundle) Seterror(name() + " Load BundleRemote failed");
    LoadDependencies(false);
}

void BundleDynamic::OnDispose(bool unloadAllLoadedObjects) {
    DisposeSelf(unloadAllLoadedObjects);
    if (m_WebRequest) m_WebRequest->Dispose();
}

// --- BundleDynamicAsync ---

BundleDynamicAsync::~BundleDynamicAsync() {
    // This is the class's own member, which hides the one of the same name in BundleDynamic; each
    // is disposed separately.
    if (m_WebRequest) m_WebRequest->Dispose();
}

void BundleDynamicAsync::Initialize() {
    m_WebRequest = SendAsync(BundleUtility::GetBundleUrl(name()), name());
    ReadDependencyNames();
    LoadDependencies(true);
}

bool BundleDynamicAsync::isDone() const {
    return DoneWith(m_WebRequest);
}

float BundleDynamicAsync::progress() const {
    return ProgressOf(m_WebRequest);
}

bool BundleDynamicAsync::isSuccessed() const {
    // isDone() is also true without a request, so the pointer is checked before its result is
    // read.
    return isDone() && m_WebRequest && m_WebRequest->Result.Code == ErrorCode::Success;
}

std::shared_ptr<Host::AssetBundle> BundleDynamicAsync::assetBundle() {
    return BundleOnceDone(m_WebRequest, [this]() -> std::shared_ptr<Host::AssetBundle> {
        // A successful request shows its bundle only once every dependency's has loaded.
        if (m_WebRequest->Result.Code == ErrorCode::Success)
            for (const auto& dependency : dependencies())
                if (!dependency->assetBundle()) return nullptr;
        // A failed request skips the dependency check and comes straight here, where its error is
        // logged.
        return _assetBundle = RequestResult(m_WebRequest, name());
    });
}

void BundleDynamicAsync::WaitForComplete() {
    if (!isDone()) WaitForRequest(*m_WebRequest, dependencies());
}

void BundleDynamicAsync::OnDispose(bool unloadAllLoadedObjects) {
    // Runs before the own request is disposed: it reaches this class's assetBundle(), which may
    // still need that request.
    BundleDynamic::OnDispose(unloadAllLoadedObjects);
    if (m_WebRequest) {
        auto request = std::move(m_WebRequest);
        request->Dispose();
    }
}

}  // namespace Qor::ResourceManagement

/*
 * Plays a hit as one coroutine over renderers gathered on first use. Play stops and undoes a
 * running effect, makes sure the renderers are gathered, then starts FeedbackRoutine, which tints
 * them and branches on the object's tag. The renderer, transform, position and colour lists share
 * one index, so they must grow and clear together. The enemy jitter passes through
 * mainShakeOffset: the routine rolls it, LateUpdate writes it to the bone. The saved speeds,
 * positions and colours must be taken while no effect is active, or a restart would save altered
 * values as the originals.
 */
#include "game/Script/Game/Unit/HitFeedback.h"

#include <string_view>

#include "common/Runtime/Debug/D.h"
#include "game/HotFix/Runtime/PatchHook.h"
#include "game/Script/Game/Unit/Attribute.h"
#include "game/Script/Game/Unit/Unit.h"
#include "game/Script/Game/Unit/UnitPatchNumbers.h"
#include "host/base/Format.h"
#include "host/effects/Random.h"
#include "host/loop/Time.h"
#include "host/object/GameObject.h"

namespace PatchNo = Brask::HotFix::PatchNo;

const Host::TypeRegistration HitFeedback::reflection_ =
    Host::RegisterType<HitFeedback>("HitFeedback")
        .Base<Host::Behaviour>()
        .Field("flashColor", &HitFeedback::flashColor)
        .Field("flashDuration", &HitFeedback::flashDuration)
        .Field("shakeDuration", &HitFeedback::shakeDuration)
        .Field("shakeMagnitude", &HitFeedback::shakeMagnitude)
        .Field("enemyFlashColor", &HitFeedback::enemyFlashColor)
        .Field("enemyFlashDuration", &HitFeedback::enemyFlashDuration)
        .Field("enemyFreezeDuration", &HitFeedback::enemyFreezeDuration)
        .Field("enemyMoveSpeedScale", &HitFeedback::enemyMoveSpeedScale)
        .Field("enemyShakeMagnitude", &HitFeedback::enemyShakeMagnitude)
        .Field("playerFlashColor", &HitFeedback::playerFlashColor)
        .Field("playerFlashDuration", &HitFeedback::playerFlashDuration);

namespace {
constexpr std::string_view kColorProperty = "_BaseColor";

// The bracketed marks count anywhere in the name, the underscore forms only at its end or start.
// "Orc(Clone)1", "Orc_Clone" and "Clone_7" match; "Cyclone" and "MyClone_2" do not.
bool HasCopyMark(std::string_view name) {
    for (std::string_view mark : {"(Clone)", "(clone)"})  // " (Clone)" contains "(Clone)"
        if (name.find(mark) != std::string_view::npos) return true;
    return name.ends_with("_Clone") || name.ends_with("_clone") || name.starts_with("Clone_") ||
           name.starts_with("clone_");
}

// The colour a renderer shows before any flash: its shared material's "_BaseColor", else "_Color".
Host::Color SavedColor(const Host::Renderer& renderer) {
    // The flash goes into property blocks and leaves the material alone, so the material still
    // tells the resting colour. With no material, or neither property on it, white stands in.
    auto material = renderer.sharedMaterial();
    if (!material) return Host::Color::white();
    if (material->HasProperty(kColorProperty)) return material->GetColor(kColorProperty);
    if (material->HasProperty("_Color")) return material->GetColor("_Color");
    return Host::Color::white();
}

// Evenly spread over plus or minus the magnitude: 0.05 gives an offset from -0.05 to 0.05.
float Jitter(float magnitude) {
    return Host::Random::Range(-1.0f, 1.0f) * magnitude;
}

// Climbs to the root before appending anything, so the names come out root first, as in
// "Enemy/Body/Mesh".
void AppendPath(std::string& out, const Host::Transform* t) {
    if (const Host::Transform* up = t->parent()) {
        AppendPath(out, up);
        out += '/';
    }
    out += t->gameObject()->name();
}

// A transform's path as a log line's argument: written straight into the line, so a hit's lines
// build no path text of their own.
struct PathOf {
    const Host::Transform* t;
};
// A null transform adds nothing; FeedbackRoutine passes one for a renderer destroyed since it was
// gathered.
void FormatValue(std::string& out, const PathOf& path, std::string_view /*format*/, const Host::Culture& /*culture*/) {
    if (path.t) AppendPath(out, path.t);
}
}  // namespace

bool HitFeedback::IsUnderCopy(const Host::Transform* t) {
    // Starts at the transform itself and climbs to the topmost ancestor; the first marked name
    // ends the search.
    for (const Host::Transform* at = t; at; at = at->parent()) {
        const std::string name = at->gameObject()->name();
        if (HasCopyMark(name)) {
            Qor::D::Log("[HitFeedback] 检测到Clone对象在层级链中: '{0}' (Clone父级: '{1}')", PathOf{t}, name);
            return true;
        }
    }
    Qor::D::Log("[HitFeedback] 对象 '{0}' 不在Clone层级下", PathOf{t});
    return false;
}

std::string HitFeedback::ObjectPath(const Host::Transform* t) {
    std::string path;
    if (t) AppendPath(path, t);
    return path;
}

// The four lists get one entry each per call, which keeps index i meaning the same renderer in all
// of them. The bone is overwritten by every call, even with null.
void HitFeedback::Keep(Host::Renderer* renderer, Host::Transform* rootBone) {
    meshRenderers.emplace_back(renderer);
    modelTransforms.emplace_back(renderer->transform());
    originalPositions.push_back(renderer->transform()->localPosition());
    originalColors.push_back(SavedColor(*renderer));
    mainShakeBone = rootBone;
    mainShakeBoneOriginalPos = rootBone ? rootBone->localPosition() : Host::Vector3::zero();
}

void HitFeedback::Initialize() {
    const std::string self = name();
    // The flag is set only once a renderer has been kept, so a unit without any is searched again
    // at its next Play, while a successful search is never repeated.
    if (isInitialized) {
        Qor::D::Log("[HitFeedback] {0} 已经初始化过，跳过", self);
        return;
    }
    Qor::D::Log("[HitFeedback] 开始初始化 {0}", self);
    meshRenderers.clear();
    modelTransforms.clear();
    originalPositions.clear();
    originalColors.clear();
    mainShakeBone = nullptr;
    mainShakeBoneOriginalPos = Host::Vector3::zero();

    const auto meshes = GetComponentsInChildren<Host::MeshRenderer>(true);
    const auto skinned = GetComponentsInChildren<Host::SkinnedMeshRenderer>(true);
    Qor::D::Log("[HitFeedback] {0} 找到 {1} 个MeshRenderer", self, meshes.size());
    Qor::D::Log("[HitFeedback] {0} 找到 {1} 个SkinnedMeshRenderer", self, skinned.size());
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        Host::MeshRenderer* r = meshes[i];
        const std::string rname = r->name();
        Qor::D::Log("[HitFeedback] 处理第{0}个MeshRenderer: '{1}' (路径: {2})", i, rname, PathOf{r->transform()});
        if (IsUnderCopy(r->transform())) {
            Qor::D::Log("[HitFeedback] ✗ 过滤掉MeshRenderer: {0} (检测为Clone对象)", rname);
            continue;
        }
        Qor::D::Log("[HitFeedback] ✓ 保留MeshRenderer: {0}", rname);
        Keep(r, nullptr);
    }
    // Skinned renderers come after the plain meshes because a mesh is kept with a null bone; in
    // the other order it would wipe the bone a skinned renderer had set.
    for (std::size_t i = 0; i < skinned.size(); ++i) {
        Host::SkinnedMeshRenderer* r = skinned[i];
        const std::string rname = r->name();
        Qor::D::Log("[HitFeedback] 处理第{0}个SkinnedMeshRenderer: '{1}' (路径: {2})", i, rname,
                    PathOf{r->transform()});
        if (IsUnderCopy(r->transform())) {
            Qor::D::Log("[HitFeedback] ✗ 过滤掉SkinnedMeshRenderer: {0} (检测为Clone对象)", rname);
            continue;
        }
        Qor::D::Log("[HitFeedback] ✓ 保留SkinnedMeshRenderer: {0}", rname);
        Keep(r, r->rootBone());
    }
    if (meshRenderers.empty()) {
        Qor::D::Error("HitFeedback: 在 {0} 上未找到任何 MeshRenderer 或 SkinnedMeshRenderer 组件! 特效已禁用。", self);
        return;
    }
    isInitialized = true;
    Qor::D::Log("[HitFeedback] {0} 初始化完成，最终包含 {1} 个渲染器", self, meshRenderers.size());
}

void HitFeedback::Play() {
    BRASK_PATCH_HOOK_VOID(PatchNo::HitFeedback_Play);
    // Counts requests, including those that end below for want of renderers.
    ++playCount;
    const std::string self = name();
    Qor::D::Log("[HitFeedback] ==================== 开始播放 ====================");
    Qor::D::Log("[HitFeedback] 目标对象: '{0}' (路径: {1})", self, PathOf{transform()});
    Qor::D::Log("[HitFeedback] 对象Tag: '{0}'", tag());
    Qor::D::Log("[HitFeedback] 是否已初始化: {0}", isInitialized);
    if (feedbackRoutine.IsRunning()) {
        Qor::D::Log("[HitFeedback] {0} 停止之前的反馈协程", self);
        StopCoroutine(feedbackRoutine);
        // Must precede the new routine, which saves the current speeds as the originals. With an
        // agent speed of 4 and a scale of 0.3, a second hit during the freeze would otherwise save
        // 1.2, slow the agent to 0.36 and later restore only 1.2; the animator would be saved at 0
        // and stay frozen.
        UndoRunning();
    }
    Initialize();
    if (!isInitialized) {
        Qor::D::Warning("[HitFeedback] {0} 初始化失败，跳过播放", self);
        return;
    }
    Qor::D::Log("[HitFeedback] {0} 开始FeedbackRoutine协程，影响 {1} 个渲染器", self, meshRenderers.size());
    feedbackRoutine = StartCoroutine(FeedbackRoutine());
}

// Shared by the freeze's normal end and an early stop. Clearing both handles means the saved
// speeds are written back once, so a later call cannot overwrite a speed set since. After a player
// or plain effect the handles are null and only the offset is reset.
void HitFeedback::EndFreeze() {
    mainShakeOffset = Host::Vector3::zero();
    if (Host::Animator* animator = frozenAnimator.Get()) animator->SetSpeed(savedAnimatorSpeed);
    if (Host::NavMeshAgent* agent = slowedAgent.Get()) agent->SetSpeed(savedAgentSpeed);
    frozenAnimator = nullptr;
    slowedAgent = nullptr;
}

// Undoes all three kinds of change without asking which branch was running; whatever that branch
// left alone just gets its saved value again.
void HitFeedback::UndoRunning() {
    EndFreeze();
    RestorePositions();
    ResetFlash();
}

void HitFeedback::Tint(Host::Color color) {
    for (const auto& ref : meshRenderers) {
        Host::Renderer* r = ref.Get();
        if (!r) continue;
        // The block is read back first so that other properties set on the renderer survive; the
        // one shared block is refilled for each renderer.
        r->GetPropertyBlock(propBlock);
        propBlock.SetColor(kColorProperty, color);
        r->SetPropertyBlock(propBlock);
    }
}

void HitFeedback::ResetFlash() {
    for (std::size_t i = 0; i < meshRenderers.size(); ++i) {
        Host::Renderer* r = meshRenderers[i].Get();
        if (!r) continue;
        r->GetPropertyBlock(propBlock);
        // Writes the saved colour into the block rather than removing the override, so the
        // property stays set after the first flash.
        propBlock.SetColor(kColorProperty, originalColors[i]);
        r->SetPropertyBlock(propBlock);
    }
}

void HitFeedback::ResetEffects() {
    ResetFlash();
    if (CompareTag("Enemy"))
        if (Host::Transform* bone = mainShakeBone.Get()) bone->SetLocalPosition(mainShakeBoneOriginalPos);
}

// The saved positions are local, so a parent that moved during the shake is not pulled back.
void HitFeedback::RestorePositions() {
    for (std::size_t i = 0; i < modelTransforms.size(); ++i)
        if (Host::Transform* t = modelTransforms[i].Get()) t->SetLocalPosition(originalPositions[i]);
}

Host::Routine HitFeedback::FeedbackRoutine() {
    Qor::D::Log("[HitFeedback] ==================== 开始FeedbackRoutine ====================");
    Qor::D::Log("[HitFeedback] 将要影响的渲染器数量: {0}", meshRenderers.size());
    for (std::size_t i = 0; i < meshRenderers.size(); ++i) {
        Host::Renderer* r = meshRenderers[i].Get();
        const std::string rname = r ? r->name() : std::string();
        Qor::D::Log("[HitFeedback] 渲染器[{0}]: '{1}' (路径: {2})", i, rname, PathOf{r ? r->transform() : nullptr});
    }
    // The tag is read once per effect, so a change of tag midway does not switch branches.
    const bool isEnemy = CompareTag("Enemy");
    const bool isPlayer = CompareTag("Player");
    const Host::Color color = isEnemy ? enemyFlashColor : isPlayer ? playerFlashColor : flashColor;
    const float duration = isEnemy ? enemyFlashDuration : isPlayer ? playerFlashDuration : flashDuration;
    Qor::D::Log("[HitFeedback] 效果参数 - 敌人: {0}, 玩家: {1}, 闪烁颜色: {2}, 持续时间: {3}", isEnemy, isPlayer, color,
                duration);
    Tint(color);

    if (isEnemy) {
        ::Unit* unit = GetComponent<::Unit>();
        Host::Animator* animator = unit ? unit->animator.Get() : nullptr;
        Attribute* stats = unit ? unit->attribute.Get() : nullptr;
        if (animator && !(stats && stats->Health() <= 0)) {  // a dying enemy is not frozen
            frozenAnimator = animator;
            // Saved before the speed becomes 0, for EndFreeze to put back.
            savedAnimatorSpeed = animator->speed();
            animator->SetSpeed(0);
        }
        // Slowing does not depend on the health test above, so a dying enemy's agent is slowed
        // too.
        if (Host::NavMeshAgent* agent = unit ? unit->agent.Get() : nullptr) {
            slowedAgent = agent;
            savedAgentSpeed = agent->speed();
            agent->SetSpeed(savedAgentSpeed * enemyMoveSpeedScale);
        }
        // Time is added after each wait, so the freeze ends on the first frame that reaches the
        // duration: 0.1 s at 0.04 s a frame takes three frames, 0.12 s in all. The jitter is only
        // chosen here; LateUpdate moves the bone.
        for (float elapsed = 0; elapsed < enemyFreezeDuration; elapsed += Host::Time::DeltaTime()) {
            if (mainShakeBone.Get()) mainShakeOffset = {Jitter(enemyShakeMagnitude), Jitter(enemyShakeMagnitude), 0};
            co_yield nullptr;
        }
        // Zeroes the offset before ResetEffects puts the bone back; otherwise the next LateUpdate
        // would shift it again.
        EndFreeze();
        ResetEffects();
    } else if (isPlayer) {
        // Nothing moves on a player; the routine only holds the tint for this time.
        co_yield Host::WaitForSeconds(playerFlashDuration);
        ResetFlash();
        ResetEffects();
    } else {
        for (float elapsed = 0; elapsed < shakeDuration;) {
            // Each offset starts from the saved position, not the current one, so the jitter never
            // adds up to a drift.
            for (std::size_t i = 0; i < modelTransforms.size(); ++i)
                if (Host::Transform* t = modelTransforms[i].Get())
                    t->SetLocalPosition(originalPositions[i] +
                                        Host::Vector3(Jitter(shakeMagnitude), Jitter(shakeMagnitude), 0));
            elapsed += Host::Time::DeltaTime();
            // The colour can return before the shake ends: with a flash of 0.05 s and a shake of
            // 0.15 s it does so on the first frame reaching 0.05 s. A flash set longer than the
            // shake is cut off by ResetEffects below.
            if (elapsed >= flashDuration) ResetFlash();
            co_yield nullptr;
        }
        RestorePositions();
        ResetEffects();
    }
    // Drops the handle of the finished run, so the next Play finds nothing to stop or undo.
    feedbackRoutine = {};
}

// Runs every frame once initialised, not just during an effect. Between effects the offset is
// zero, which holds the bone at its saved local position.
void HitFeedback::LateUpdate() {
    if (!isInitialized) return;
    if (Host::Transform* bone = mainShakeBone.Get()) bone->SetLocalPosition(mainShakeBoneOriginalPos + mainShakeOffset);
}

/*
 * Keeps one QualityRun per running host and routes every level change through SetQuality. The
 * first read of Quality or TargetFrameRate calls Init, which takes the stored level or, failing
 * that, the device decision of GetDefaultQualityEnum. SetQuality writes the current level first,
 * because the ApplyQuality steps read it from the run instead of taking it as an argument, then
 * stores it and notifies. Code that needs the screen size, the caps or the shader id goes through
 * Ready, which fills them once.
 */
#include "core/Runtime/Utils/GameQuality.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/Runtime/Debug/D.h"
#include "common/Runtime/Settings/ProjectSettings.h"
#include "core/Runtime/Utils/IGameQualityChangeHandler.h"
#include "core/Runtime/Utils/PlatformUtil.h"
#include "core/Runtime/Utils/QualityConfig.h"
#include "host/base/Mathf.h"
#include "host/base/Threads.h"
#include "host/device/SystemInfo.h"
#include "host/loop/EngineLocal.h"
#include "host/loop/Time.h"
#include "host/reflect/TypeRegistration.h"
#include "host/render/RenderSettings.h"
#include "host/render/Screen.h"
#include "host/render/ShaderProperties.h"
#include "host/storage/Preferences.h"
#include "services/Runtime/Foundation/GraphicsDeviceTable.h"

namespace Qor {

using RenderQuality = GameQuality::RenderQuality;

namespace {

int Level(RenderQuality quality) {
    return static_cast<int>(quality);
}

const Host::EnumRegistration kRenderQuality = Host::RegisterEnum<RenderQuality>("Qor.GameQuality.RenderQuality");

using LevelMap =
    std::unordered_map<RenderQuality, int, GameQuality::RenderQualityComparer, GameQuality::RenderQualityComparer>;

// One host's level, listeners and handlers; a new host starts from its stored preference.
struct QualityRun {
    explicit QualityRun(Host::EngineContext&) {}

    // Set by the first-use step (Ready).
    bool m_StateReady = false;
    // The size read before this class first sets a resolution; it stays fixed, while m_ScreenWidth
    // and m_ScreenHeight follow each ApplyQualityScreen.
    int m_RawScreenWidth = 0;
    int m_RawScreenHeight = 0;
    int m_ScreenWidth = 0;
    int m_ScreenHeight = 0;
    LevelMap m_QualityResolutionDict;
    int m_QualityShaderProperty = 0;

    Host::Event<RenderQuality, RenderQuality> m_QualityChanged;
    std::uint32_t m_DefaultQualityCheckCode = 0;
    bool m_IsInit = false;
    int m_defaultTargetRate = 60;
    // Undefined differs from each valid level, so the first valid SetQuality gets past its
    // same-level test. Starting at LowQuality would make restoring a stored LowQuality return
    // early with nothing applied.
    RenderQuality m_CurrentQuality = RenderQuality::Undefined;
    GameQuality::HandlerSet m_QualityChangeHandlers;
};
Host::EngineLocal<QualityRun> g_run;

// The running host's state after the first-use step (the screen size, the resolution caps, the
// shader value's id); null without a host.
QualityRun* Ready() {
    QualityRun* run = g_run.Get();
    if (!run || run->m_StateReady) return run;
    run->m_StateReady = true;
    // ApplyQualityScreen comes through here before it calls SetResolution, so this reads the size
    // before this class reduces it. Read later, a 1280-wide result would become the new raw size
    // and HighQuality could not get back to 1920.
    run->m_RawScreenWidth = Host::Screen::width();
    run->m_RawScreenHeight = Host::Screen::height();
    run->m_ScreenWidth = run->m_RawScreenWidth;
    run->m_ScreenHeight = run->m_RawScreenHeight;
    run->m_QualityResolutionDict = {{RenderQuality::VeryHighQuality, 1920},
                                    {RenderQuality::HighQuality, 1920},
                                    {RenderQuality::MediumQuality, 1280},
                                    {RenderQuality::LowQuality, 1280}};
    run->m_QualityShaderProperty = Host::ShaderProperties::PropertyToID("_Quality");
    return run;
}

}  // namespace

bool GameQuality::IsValid(RenderQuality quality) {
    return quality >= RenderQuality::LowQuality && quality <= RenderQuality::VeryHighQuality;
}

int GameQuality::RawScreenWidth() {
    const QualityRun* run = Ready();
    return run ? run->m_RawScreenWidth : 0;
}

int GameQuality::RawScreenHeight() {
    const QualityRun* run = Ready();
    return run ? run->m_RawScreenHeight : 0;
}

Host::Event<RenderQuality, RenderQuality>& GameQuality::QualityChanged() {
    HOST_MAIN_THREAD_ONLY("GameQuality::QualityChanged");
    QualityRun* run = g_run.Get();
    return run ? run->m_QualityChanged : DetachedEvent();
}

Host::Event<RenderQuality, RenderQuality>& GameQuality::DetachedEvent() {
    static Host::Event<RenderQuality, RenderQuality> detached;
    detached.Clear();
    return detached;
}

std::uint32_t GameQuality::DefaultQualityCheckCode() {
    // Runs neither Ready nor Init, so the code stays 0 until GetDefaultQualityEnum has run; a
    // valid stored level lets Init skip that decision.
    const QualityRun* run = g_run.Peek();
    return run ? run->m_DefaultQualityCheckCode : 0;
}

RenderQuality GameQuality::Quality() {
    const QualityRun* run = Ready();
    if (!run) return RenderQuality::Undefined;
    if (!run->m_IsInit) Init();
    return run->m_CurrentQuality;
}

void GameQuality::Init() {
    QualityRun* run = Ready();
    if (!run || run->m_IsInit) return;
    // The stored value is outside input: anything that is not a level takes the default decision.
    const int stored = Host::Preferences::GetInt(GameQualityPrefKey, -1);
    // With nothing stored the value is -1, which is Undefined and fails IsValid, as 7 would; a
    // stored 2 is used as HighQuality without running the device decision.
    const RenderQuality quality =
        IsValid(static_cast<RenderQuality>(stored)) ? static_cast<RenderQuality>(stored) : GetDefaultQualityEnum();
    SetQuality(quality, true);
    SetTargetFrameRate(Host::Preferences::GetInt(TargetFrameRatePrefKey, Host::Time::TargetFrameRate()), true);
    // Set last, so a listener that reads Quality() while SetQuality notifies enters Init again.
    // That inner pass finds the level just stored, SetQuality returns at once because it is
    // already current, and the recursion ends there.
    run->m_IsInit = true;
}

int GameQuality::TargetFrameRate() {
    const QualityRun* run = Ready();
    if (run && !run->m_IsInit) Init();
    return Host::Time::TargetFrameRate();
}

int GameQuality::QualityToFrameRate(RenderQuality quality) {
    return quality == RenderQuality::VeryHighQuality ? 60 : 30;
}

RenderQuality GameQuality::GetDefaultQualityEnum() {
    QualityRun* run = Ready();
    // Without a host the decision is still the device's; only its code is not kept.
    std::uint32_t unkept = 0;
    std::uint32_t& code = run ? run->m_DefaultQualityCheckCode : unkept;
    code = 0;
    if (PlatformUtil::IsVaruveVO()) {
        code = 0x2000000;
        return RenderQuality::VeryHighQuality;
    }
    if (Host::SystemInfo::ProcessorCount() < 4) {
        code = 1;
        return RenderQuality::LowQuality;
    }

    RenderQuality candidate;
    bool lowIsFinal = false;
    // The low digit is a step number, not a set of flags: 1 is too few processors, 2 to 4 the
    // frequency band. A frequency of exactly 1800 still counts as low and 2200 as medium.
    const int frequency = Host::SystemInfo::ProcessorFrequency();
    if (frequency <= 1800) {
        code |= 2;
        candidate = RenderQuality::LowQuality;
        lowIsFinal = true;
    } else if (frequency <= 2200) {
        code |= 3;
        candidate = RenderQuality::MediumQuality;
    } else {
        code |= 4;
        candidate = RenderQuality::VeryHighQuality;
    }

    const float memory = PlatformUtil::GetTotalMemorySize();
    // A reading of 0 or less only marks the code and leaves the candidate alone, whereas a small
    // positive one ends the decision at LowQuality.
    if (memory <= 0.0f) {
        code |= 0x100;
    } else if (memory <= 1000.0f) {
        code |= 0x200;
        return RenderQuality::LowQuality;
    }
    // Tested after the memory step so that the code also records the memory result. Without this
    // return a table entry below could lift a slow processor's LowQuality.
    if (lowIsFinal) return RenderQuality::LowQuality;

    // A listed chip replaces the processor's candidate in either direction. With memory above
    // 1000, frequency 2000 gives MediumQuality and code 3; a chip of level 2 makes it HighQuality
    // and 0x20003; graphics memory 1024 then brings it back to MediumQuality with code 0x220003.
    if (const auto* chip = Vyn::GraphicsDeviceTable::Find(Host::SystemInfo::GraphicsDeviceName())) {
        candidate = static_cast<RenderQuality>(chip->level);
        code |= static_cast<std::uint32_t>(Level(candidate)) << 16;
    }

    const int graphicsMemory = Host::SystemInfo::GraphicsMemorySize();
    if (graphicsMemory <= 512) {
        code |= 0x100000;
        candidate = RenderQuality::LowQuality;
    } else if (graphicsMemory <= 1024) {
        code |= 0x200000;
        candidate = std::min(candidate, RenderQuality::MediumQuality);
    }
    // The table's level is cast unchecked, so a 5 there with ample graphics memory ends as 3;
    // unclamped, SetQuality would refuse it and Init would leave no level set.
    return static_cast<RenderQuality>(std::clamp(Level(candidate), 0, 3));
}

void GameQuality::SetQuality(RenderQuality quality, bool saveToPrefs) {
    QualityRun* run = Ready();
    // The same-level test comes before validation, so Undefined requested while no level is set
    // returns without an error line.
    if (!run || quality == run->m_CurrentQuality) return;
    // No resolution cap, frame rate or engine level exists for anything but the four levels, and
    // the current level must stay one of them: such a request is a caller's mistake and is dropped.
    if (!IsValid(quality)) {
        D::Error("[GameQuality] SetQuality ignored an invalid quality: " + std::to_string(Level(quality)));
        return;
    }
    const RenderQuality from = run->m_CurrentQuality;
    run->m_CurrentQuality = PlatformUtil::IsVaruveVO() ? RenderQuality::VeryHighQuality : quality;
    ApplyQuality();
    if (saveToPrefs) {
        // Stores the level in force, which under IsVaruveVO can differ from the one requested.
        Host::Preferences::SetInt(GameQualityPrefKey, Level(run->m_CurrentQuality));
        Host::Preferences::Save();
    }
    NotifyQualityChanged(from, run->m_CurrentQuality);
}

void GameQuality::SetTargetFrameRate(int targetFrameRate, bool saveToPrefs) {
    QualityRun* run = Ready();
    if (!run) return;
    // Replaced before use, so the engine, the kept default and the store all get 60 whatever was
    // asked.
    if (PlatformUtil::IsVaruveVO()) targetFrameRate = 60;
    Host::Time::SetTargetFrameRate(targetFrameRate);
    run->m_defaultTargetRate = targetFrameRate;
    if (saveToPrefs) {
        Host::Preferences::SetInt(TargetFrameRatePrefKey, targetFrameRate);
        Host::Preferences::Save();
    }
}

int GameQuality::GetDefaultTargetRate() {
    const QualityRun* run = g_run.Peek();
    return run ? run->m_defaultTargetRate : 60;
}

void GameQuality::ApplyQuality() {
    const QualityRun* run = Ready();
    if (!run) return;
    // Only reachable before any level was set: there is nothing to apply yet.
    if (!IsValid(run->m_CurrentQuality)) {
        D::Error("[GameQuality] ApplyQuality before a quality was set");
        return;
    }
    ApplyQualityShader();
    ApplyQualityScreen();
    ApplyQualityFPS();
    Host::RenderSettings::SetQualityLevel(Level(run->m_CurrentQuality), true);
}

void GameQuality::ApplyQualityShader() {
    const QualityRun* run = Ready();
    if (!run) return;
    Host::RenderSettings::SetGlobalMaximumLOD(300 + 100 * Level(run->m_CurrentQuality));
    Host::RenderSettings::SetGlobalFloat(run->m_QualityShaderProperty,
                                         static_cast<float>(Level(run->m_CurrentQuality)));
}

void GameQuality::ApplyQualityScreen() {
    QualityRun* run = Ready();
    if (!run) return;
    // Each change starts from the raw size, so reductions do not add up. A raw 2340x1080 at
    // MediumQuality is capped to 1280, and 1280 * 1080 / 2340 = 590.8 rounds up to 591; a raw
    // width of 1200 is below the cap and keeps its size.
    const int rawWidth = run->m_RawScreenWidth, rawHeight = run->m_RawScreenHeight;
    const auto cap = run->m_QualityResolutionDict.find(run->m_CurrentQuality);
    const int width = cap == run->m_QualityResolutionDict.end() ? rawWidth : std::min(rawWidth, cap->second);
    // A screen without width keeps its height rather than dividing by zero.
    const int height = rawWidth > 0 ? Host::Mathf::CeilToInt(static_cast<float>(width) * static_cast<float>(rawHeight) /
                                                             static_cast<float>(rawWidth))
                                    : rawHeight;
    run->m_ScreenWidth = width;
    run->m_ScreenHeight = height;
    Host::Screen::SetResolution(width, height, true);
}

void GameQuality::ApplyQualityFPS() {
    const QualityRun* run = Ready();
    if (!run) return;
    SetTargetFrameRate(QualityToFrameRate(run->m_CurrentQuality), true);
}

void GameQuality::NotifyQualityChanged(RenderQuality from, RenderQuality to) {
    HOST_MAIN_THREAD_ONLY("GameQuality::NotifyQualityChanged");
    QualityRun* run = g_run.Peek();
    if (!run) return;
    run->m_QualityChanged.Raise(from, to);
    NotifyHandlers(run->m_QualityChangeHandlers, from, to);
}

void GameQuality::NotifyHandlers(const HandlerSet& handlers, RenderQuality from, RenderQuality to) {
    // The copy is needed because IndexedSet iterators throw std::logic_error once the set changes.
    // Contains asks the live set, so a handler removed by an earlier one is not called through a
    // stale pointer, and one added meanwhile first hears the next change.
    const std::vector<IGameQualityChangeHandler*> snapshot(handlers.begin(), handlers.end());
    for (IGameQualityChangeHandler* handler : snapshot)
        if (handlers.Contains(handler)) handler->OnQualityChanged(from, to);
}

void GameQuality::RegisterQualityChangeHandler(IGameQualityChangeHandler* handler) {
    HOST_MAIN_THREAD_ONLY("GameQuality::RegisterQualityChangeHandler");
    QualityRun* run = g_run.Get();
    // Null and repeated registrations are ignored. The handler is not called here, so it must read
    // the current level itself, as GameQualityChangeNode::OnEnable does.
    if (run && handler) run->m_QualityChangeHandlers.AddUnique(handler);
}

void GameQuality::UnregisterQualityChangeHandler(IGameQualityChangeHandler* handler) {
    HOST_MAIN_THREAD_ONLY("GameQuality::UnregisterQualityChangeHandler");
    if (QualityRun* run = g_run.Peek()) run->m_QualityChangeHandlers.Remove(handler);
}

RenderQuality GameQuality::NormalizedValueToGameQuality(float normalizedValue) {
    // 0.5 becomes 1.5 and rounds to 2, HighQuality; clamping first makes 1.7 give VeryHighQuality
    // instead of a number past the last level.
    return static_cast<RenderQuality>(Host::Mathf::RoundToInt(Host::Mathf::Clamp01(normalizedValue) * 3.0f));
}

float GameQuality::GameQualityToNormalizedValue(RenderQuality quality) {
    // Undefined would give -1/3 and is clamped to 0, the same as LowQuality.
    return Host::Mathf::Clamp01(static_cast<float>(Level(quality)) / 3.0f);
}

// The variant is kept in the host's preference store: without a host there is none.
std::string GameQuality::UsingVariant() {
    if (!g_run.Get()) return {};
    const auto& config = Settings::ProjectSettings::Get<QualityConfig>();
    if (!Host::IsAlive(config.get())) return {};
    return Host::Preferences::GetString(VariantPrefKey, config->defaultVariant);
}

void GameQuality::SetUsingVariant(std::string_view variant) {
    if (g_run.Get()) Host::Preferences::SetString(VariantPrefKey, variant);
}

bool GameQuality::ChangeVariantByQuality() {
    if (!g_run.Get()) return false;
    const auto& config = Settings::ProjectSettings::Get<QualityConfig>();
    if (!Host::IsAlive(config.get())) return false;
    // Quality() may be the first read, in which case Init applies a level and notifies listeners
    // before the lookup goes on.
    const auto entry = config->VariantMap.find(Quality());
    if (entry == config->VariantMap.end()) return false;
    SetUsingVariant(entry->second);
    return true;
}

}  // namespace Qor

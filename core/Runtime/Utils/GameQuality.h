// Qor::GameQuality: the render-quality level of the device: chosen from the processor, memory and
// graphics chip the first time it is read, applied to the engine (shader level of detail, the
// "_Quality" shader value, screen resolution, target frame rate, engine quality level), kept in the
// preference store across runs, and announced to listeners when it changes. Main thread, except
// that QualityChanged may be subscribed to from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/Runtime/Utils/IndexedSet.h"
#include "host/base/Event.h"

namespace Qor {

class IGameQualityChangeHandler;
namespace LOD {
class QualityRedirect;
}

class GameQuality {
public:
    enum class RenderQuality : std::int32_t {
        Undefined = -1,
        LowQuality = 0,
        MediumQuality = 1,
        HighQuality = 2,
        VeryHighQuality = 3,
    };

    // Equality and hash by the level's number, for maps keyed by level.
    struct RenderQualityComparer {
        bool Equals(RenderQuality x, RenderQuality y) const { return x == y; }
        int GetHashCode(RenderQuality obj) const { return static_cast<int>(obj); }
        bool operator()(RenderQuality x, RenderQuality y) const { return Equals(x, y); }
        std::size_t operator()(RenderQuality obj) const { return static_cast<std::size_t>(GetHashCode(obj)); }
    };

    // Handlers are borrowed: each one unregisters itself before it goes away.
    using HandlerSet = Utility::IndexedSet<IGameQualityChangeHandler*>;

    static constexpr const char* GameQualityPrefKey = "GameQualityCacheVal";
    static constexpr const char* TargetFrameRatePrefKey = "TargetFrameRateCacheVal";
    static constexpr const char* VariantPrefKey = "CurrentQualityVariant";

    // The screen size in pixels when the class was first used (after a Reset: first used again).
    static int RawScreenWidth();
    static int RawScreenHeight();

    // Raised with (from, to) on every level change, before the registered handlers.
    static Host::Event<RenderQuality, RenderQuality>& QualityChanged() { return m_QualityChanged; }
    // Describes the last default-level decision (bits: see GetDefaultQualityEnum).
    static std::uint32_t DefaultQualityCheckCode() { return m_DefaultQualityCheckCode; }

    // The current level; the first read runs Init.
    static RenderQuality Quality();
    // Once: restores the stored level (or takes the default decision) and the stored frame rate.
    static void Init();
    // The engine's target frame rate, after Init.
    static int TargetFrameRate();
    static int QualityToFrameRate(RenderQuality quality);

    // The default level for this device; fills DefaultQualityCheckCode.
    static RenderQuality GetDefaultQualityEnum();
    static RenderQuality GetDefaultQuality() { return GetDefaultQualityEnum(); }

    // Applies, stores and announces a new level (a PC always gets VeryHighQuality). The current
    // level changes nothing; Undefined or a value outside 0..3 is refused with an error line.
    static void SetQuality(RenderQuality quality, bool saveToPrefs = true);
    // Frames per second (60 on a PC), kept as the default rate and optionally stored.
    static void SetTargetFrameRate(int targetFrameRate, bool saveToPrefs = true);
    static int GetDefaultTargetRate() { return m_defaultTargetRate; }

    // The current level to the engine: shader, screen, frame rate, then the engine's quality level.
    static void ApplyQuality();
    static void ApplyQualityShader();
    static void ApplyQualityScreen();
    static void ApplyQualityFPS();

    // QualityChanged first, then every registered handler in the set's order.
    static void NotifyQualityChanged(RenderQuality from, RenderQuality to);
    static void RegisterQualityChangeHandler(IGameQualityChangeHandler* handler);
    static void UnregisterQualityChangeHandler(IGameQualityChangeHandler* handler);

    // 0..1 (clamped) to a level, rounding half to even; and a level to 0..1.
    static RenderQuality NormalizedValueToGameQuality(float normalizedValue);
    static float GameQualityToNormalizedValue(RenderQuality quality);

    // The asset-bundle variant in use: the stored one, else the config's default; "" without a
    // Qor::QualityConfig. Setting it stores it without saving the store.
    static std::string UsingVariant();
    static void SetUsingVariant(std::string_view variant);
    // Switches UsingVariant to the config's variant for the current level when there is one.
    static bool ChangeVariantByQuality();

    // Forgets everything (level, listeners, handlers, the raw screen size); the next use starts
    // afresh. Runs by itself when the host quits.
    static void Reset();

private:
    friend class LOD::QualityRedirect;
    using LevelMap = std::unordered_map<RenderQuality, int, RenderQualityComparer, RenderQualityComparer>;

    // The first-use step: the screen size, the resolution caps, the shader value's id.
    static void EnsureState();
    static bool IsValid(RenderQuality quality);
    // Walks the handlers present when it begins, skipping those removed meanwhile, so that a
    // handler may (un)register handlers, or hide an object whose handler goes, while it runs.
    static void NotifyHandlers(const HandlerSet& handlers, RenderQuality from, RenderQuality to);

    static inline bool m_StateReady = false;
    static inline int m_RawScreenWidth = 0;
    static inline int m_RawScreenHeight = 0;
    static inline Host::Event<RenderQuality, RenderQuality> m_QualityChanged;
    static inline std::uint32_t m_DefaultQualityCheckCode = 0;
    static inline bool m_IsInit = false;
    static inline int m_ScreenWidth = 0;
    static inline int m_ScreenHeight = 0;
    static inline int m_defaultTargetRate = 60;
    static inline LevelMap m_QualityResolutionDict;
    static inline RenderQuality m_CurrentQuality = RenderQuality::Undefined;
    static inline HandlerSet m_QualityChangeHandlers;
    static inline int m_QualityShaderProperty = 0;
};

}  // namespace Qor

// Qor::GameQuality: the render-quality level of the device: chosen from the processor, memory and
// graphics chip the first time it is read, applied to the engine (shader level of detail, the
// "_Quality" shader value, screen resolution, target frame rate, engine quality level), kept in the
// preference store across runs, and announced to listeners when it changes. The level, the listeners
// and the handlers belong to the running host; without one, changes do nothing and reads answer a
// fresh run's values. Main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Runtime/Utils/IndexedSet.h"
#include "host/base/EnumNames.h"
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

    // The screen size in pixels when the class was first used on this host.
    static int RawScreenWidth();
    static int RawScreenHeight();

    // Raised with (from, to) on every level change, before the registered handlers. Without a
    // host: an event that nothing raises, emptied on every such call.
    static Host::Event<RenderQuality, RenderQuality>& QualityChanged();
    // Describes the last default-level decision (bits: see GetDefaultQualityEnum).
    static std::uint32_t DefaultQualityCheckCode();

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
    static int GetDefaultTargetRate();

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

private:
    friend class LOD::QualityRedirect;

    static bool IsValid(RenderQuality quality);
    // What QualityChanged hands out without a host: raised by nothing, emptied on every hand-out.
    static Host::Event<RenderQuality, RenderQuality>& DetachedEvent();
    // Walks the handlers present when it begins, skipping those removed meanwhile, so that a
    // handler may (un)register handlers, or hide an object whose handler goes, while it runs.
    static void NotifyHandlers(const HandlerSet& handlers, RenderQuality from, RenderQuality to);
};
HOST_ENUM_NAMES(GameQuality::RenderQuality, Undefined, LowQuality, MediumQuality, HighQuality, VeryHighQuality);

}  // namespace Qor

// The polygon registry's lookup over 1,000 registered hit areas (100 queries a frame) beside the
// crossing test run over every polygon, and the two-unit countdown text over a loaded table beside
// one host format of the same pattern and arguments, with the allocations of each call ("allocs").
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "BenchHost.h"
#include "BenchTables.h"
#include "core/Runtime/Localization/BinaryLocalizationTable.h"
#include "core/Runtime/Localization/LocalizationMgr.h"
#include "core/Runtime/UI/Component/PolygonResponseCollider.h"
#include "core/Runtime/UI/Component/PolygonResponseMgr.h"
#include "core/Runtime/UI/UIHelper.h"
#include "core/tests/support/TableWriters.h"
#include "host/base/Format.h"
#include "host/object/GameObject.h"
#include "host/object/Transform.h"
#include "host/object/World.h"
#include "host/render/Camera.h"

namespace {

using Qor::Localization::LocalizationMgr;
using Qor::UI::PolygonResponseCollider;
using Qor::UI::PolygonResponseMgr;
using Qor::UI::UIHelper;

constexpr int Areas = 1000;
constexpr int Queries = 100;

// 1,000 unit squares on a 40-wide grid of the ground, seen by a camera looking straight down.
std::vector<PolygonResponseCollider*>& Colliders() {
    static std::vector<PolygonResponseCollider*> colliders = [] {
        Host::World& world = Bench::TheHost("uihelperbench").world();
        Host::GameObject* cam = world.CreateGameObject("Main Camera");
        cam->SetTag("MainCamera");
        auto* camera = cam->AddComponent<Host::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(100);
        cam->transform()->SetPosition({0, 50, 0});
        cam->transform()->SetRotation(Host::Quaternion::Euler({90, 0, 0}));
        std::vector<PolygonResponseCollider*> list;
        for (int i = 0; i < Areas; ++i) {
            Host::GameObject* go = world.CreateGameObject("Area");
            go->transform()->SetPosition({static_cast<float>(i % 40) * 2 - 40, 0, static_cast<float>(i / 40) * 2 - 25});
            go->transform()->SetRotation(Host::Quaternion::Euler({90, 0, 0}));
            auto* collider = go->AddComponent<PolygonResponseCollider>();
            collider->UVPoints = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
            collider->ApplyWorldPoints();
            list.push_back(collider);
        }
        return list;
    }();
    return colliders;
}

std::vector<Host::Vector2> QueryPoints() {
    std::vector<Host::Vector2> points;
    for (int q = 0; q < Queries; ++q) points.push_back({static_cast<float>(q % 40) * 2 - 39.5f, q * 0.37f - 20});
    return points;
}

void BM_GetResponseCollider(benchmark::State& state) {
    Colliders();
    const std::vector<Host::Vector2> points = QueryPoints();
    auto& mgr = *PolygonResponseMgr::GetInstance();
    for (auto _ : state)
        for (const Host::Vector2& p : points) benchmark::DoNotOptimize(mgr.GetResponseCollider(p));
    state.SetItemsProcessed(state.iterations() * Queries);
}
BENCHMARK(BM_GetResponseCollider);

void BM_PosInPolygon3OverAll(benchmark::State& state) {
    const std::vector<PolygonResponseCollider*>& colliders = Colliders();
    const std::vector<Host::Vector2> points = QueryPoints();
    for (auto _ : state) {
        for (const Host::Vector2& p : points) {
            PolygonResponseCollider* hit = nullptr;
            for (PolygonResponseCollider* c : colliders)
                if (PolygonResponseMgr::PosInPolygon3(p, c->WorldPoints)) {
                    hit = c;
                    break;
                }
            benchmark::DoNotOptimize(hit);
        }
    }
    state.SetItemsProcessed(state.iterations() * Queries);
}
BENCHMARK(BM_PosInPolygon3OverAll);

// The unit texts of the countdowns, in words long enough that the text outgrows the string's own
// buffer (as it does in most languages), published once as the current language's table.
void LoadUnitTexts() {
    static const bool loaded = [] {
        Qor::Testing::LocalizationFileWriter texts;
        texts.Add("LC_MENU_time_day", " day(s) ");
        texts.Add("LC_MENU_time_hour", " hour(s)");
        texts.Add("LC_MENU_time_minute", " min ");
        texts.Add("LC_MENU_time_second", " s");
        const auto bytes = texts.Bytes(&Qor::Localization::BinaryLocalizationTable::CalculateHash);
        if (!Bench::PublishTables("uihelperbench", {{"Tables/i18n/en.bytes", bytes}})) return false;
        LocalizationMgr::Init("Tables/i18n/", "en");
        return LocalizationMgr::Get("LC_MENU_time_day") == " day(s) ";
    }();
    if (!loaded) throw std::runtime_error("the unit texts could not be packed and loaded");
}

// 1 day 1 hour 1 minute 1 second: the day and hour form, "1 day(s) 01 hour(s)".
void BM_GetFormatTimeAdaptByDayShort(benchmark::State& state) {
    LoadUnitTexts();
    Measure(state, [](int) { benchmark::DoNotOptimize(UIHelper::GetFormatTimeAdaptByDayShort(90'061'000).data()); });
}
BENCHMARK(BM_GetFormatTimeAdaptByDayShort);

void BM_HostFormatSamePattern(benchmark::State& state) {
    LoadUnitTexts();
    const std::string day = LocalizationMgr::Get("LC_MENU_time_day");
    const std::string hour = LocalizationMgr::Get("LC_MENU_time_hour");
    Measure(state, [&](int) {
        benchmark::DoNotOptimize(Host::Format("{0}{1}{2:D2}{3}", std::int64_t{1}, day, std::int64_t{1}, hour).data());
    });
}
BENCHMARK(BM_HostFormatSamePattern);

}  // namespace

BENCHMARK_MAIN();

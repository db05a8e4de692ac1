// The recycling list: one frame of its own step while a fling runs through 100,000 items of mixed
// sizes with about 20 shown (its time and its allocations after warm-up: none are expected), and
// the size index's offset lookup over 1,000,000 items beside std::upper_bound on a prefix-sum
// array of the same sizes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "AllocationCounter.h"
#include "BenchHost.h"
#include "core/Runtime/UI/ItemPosMgr.h"
#include "core/Runtime/UI/QorLoopListView.h"
#include "host/object/GameObject.h"
#include "host/object/World.h"
#include "host/ui/RectTransform.h"
#include "host/ui/ScrollRect.h"

namespace {

// Mixed sizes, 20 to 40 units, the same for every run.
float SizeOf(int index) {
    return 20.0f + static_cast<float>((static_cast<unsigned>(index) * 2654435761u) % 21u);
}

// Exposes the list's per-frame step.
class SteppedList : public Qor::UI::QorLoopListView {
public:
    void Frame() { Update(); }
};

Host::RectTransform* MakeRect(const char* name, Host::Transform* parent, Host::Vector2 size) {
    Host::GameObject* go = Host::World::Current()->CreateGameObject(name);
    auto* rt = go->AddComponent<Host::RectTransform>();
    if (parent) rt->SetParent(parent, false);
    rt->SetSizeDelta(size);
    return rt;
}

void BM_LoopListViewFlingFrame(benchmark::State& state) {
    Bench::TheHost("ui-list-bench");
    Host::RectTransform* view = MakeRect("List", nullptr, {300, 500});
    auto* scroll = view->gameObject()->AddComponent<Host::ScrollRect>();
    Host::RectTransform* content = MakeRect("Content", view, {300, 500});
    scroll->SetContent(content);
    Host::RectTransform* row = MakeRect("Row", nullptr, {300, 30});
    auto* list = view->gameObject()->AddComponent<SteppedList>();
    // Clones for the most items a viewport of 500 with margins of 100 can show.
    list->mItemPrefabDataList.push_back({row->gameObject(), 0, 48, 0});
    Qor::UI::LoopListViewInitParam param;
    param.distanceForNew0 = param.distanceForNew1 = 50;
    param.distanceForRecycle0 = param.distanceForRecycle1 = 100;
    param.itemDefaultWithPaddingSize = 30;
    list->InitListView(
        100000,
        [](Qor::UI::QorLoopListView* l, int index) -> Qor::UI::QorLoopListViewItem* {
            Qor::UI::QorLoopListViewItem* item = l->NewListViewItem("Row");
            if (item) item->CachedRectTransform()->SetSizeDelta({300, SizeOf(index)});
            return item;
        },
        &param);
    // A fling of 3,000 units per second at 60 frames a second through the first 10,000 items or
    // so, turning at either end; the warm-up runs it once there and back.
    float speed = 50.0f;
    const auto frame = [&](int) {
        Host::Vector2 p = content->anchoredPosition();
        if (p.y > 300000.0f) speed = -50.0f;
        if (p.y < 1000.0f) speed = 50.0f;
        p.y += speed;
        content->SetAnchoredPosition(p);
        list->Frame();
    };
    for (int i = 0; i < 12000; ++i) frame(i);
    Measure(state, frame);
    state.counters["shown"] = static_cast<double>(list->ShownItemCount());
    Host::World::Current()->DestroyImmediate(view->gameObject());
    Host::World::Current()->DestroyImmediate(row->gameObject());
}
BENCHMARK(BM_LoopListViewFlingFrame)->Unit(benchmark::kMicrosecond);

constexpr int kIndexed = 1000000;

std::vector<float> QueryOffsets(float total) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> at(0.0f, total);
    std::vector<float> out(4096);
    for (float& v : out) v = at(random);
    return out;
}

void BM_ItemPosMgrLookup(benchmark::State& state) {
    Qor::UI::ItemPosMgr index(30);
    index.SetItemMaxCount(kIndexed);
    for (int i = 0; i < kIndexed; ++i) index.SetItemSize(i, SizeOf(i));
    index.Update(true);
    const std::vector<float> offsets = QueryOffsets(index.totalSize);
    std::size_t k = 0;
    for (auto _ : state) {
        int item = 0;
        float start = 0;
        index.GetItemIndexAndPosAtGivenPos(offsets[k++ & 4095], item, start);
        benchmark::DoNotOptimize(item);
        benchmark::DoNotOptimize(start);
    }
}
BENCHMARK(BM_ItemPosMgrLookup);

void BM_PrefixSumUpperBound(benchmark::State& state) {
    std::vector<float> starts(kIndexed);
    float total = 0;
    for (int i = 0; i < kIndexed; ++i) {
        starts[i] = total;
        total += SizeOf(i);
    }
    const std::vector<float> offsets = QueryOffsets(total);
    std::size_t k = 0;
    for (auto _ : state) {
        const float pos = offsets[k++ & 4095];
        const auto it = std::upper_bound(starts.begin(), starts.end(), pos);
        const int item = static_cast<int>(it - starts.begin()) - 1;
        float start = starts[item];
        benchmark::DoNotOptimize(item);
        benchmark::DoNotOptimize(start);
    }
}
BENCHMARK(BM_PrefixSumUpperBound);

}  // namespace

BENCHMARK_MAIN();

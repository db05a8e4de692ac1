// UI texts: the piecewise right-to-left fix of a 2 KB Arabic paragraph beside FriBidi's own
// shaping and reordering of it (fribidi_log2vis, Arabic shaping on), the line-wise fix of the same
// paragraph beside them, the display-length cut of a 2 KB text with 100 tags beside the same text
// without tags, side by side in one run; and 200 chat lines with 5 emoji each translated into rich
// text and meshed from scratch (the texts, their sprite hand-over and the emoji pack's graphic),
// on a host of its own.
#include <benchmark/benchmark.h>
#include <fribidi.h>

#include <string>
#include <vector>

#include "BenchHost.h"
#include "core/Runtime/UI/QorRichText.h"
#include "core/Runtime/UI/QorSpriteGraphic.h"
#include "core/Runtime/UI/QorTextManager.h"
#include "core/Runtime/UI/RTL/RTLSupport.h"
#include "core/Runtime/UI/UIHelper.h"
#include "host/base/Log.h"
#include "host/base/Utf8.h"
#include "host/object/World.h"
#include "host/ui/Canvas.h"
#include "host/ui/CanvasUpdateRegistry.h"
#include "host/ui/RectTransform.h"

namespace Bench {
std::shared_ptr<Qor::UI::QorSpriteAsset> EmojiPack(const std::vector<std::string>& tags);
}

namespace {

constexpr std::size_t kBytes = 2 * 1024;

// Arabic words with a few diacritics, a Latin name and numbers, to about 2 KB of UTF-8.
std::string ArabicParagraph() {
    const std::vector<std::string> words = {
        "\u0627\u0644\u0633\u0644\u0627\u0645",
        "\u0639\u0644\u064E\u064A\u0643\u0645",
        "\u0628\u0637\u0644",
        "\u0627\u0644\u0645\u0639\u0631\u0643\u0629",
        "Tolm",
        "\u0645\u0633\u062A\u0648\u0649",
        "12",
        "\u0627\u0644\u0642\u0648\u0629\u0651",
        "(\u0630\u0647\u0628)",
        "\u0644\u0627\u0639\u0628",
    };
    std::string text;
    for (std::size_t i = 0; text.size() < kBytes; ++i) text += words[i % words.size()] + " ";
    return text;
}

void BM_RtlPiecewiseFix(benchmark::State& state) {
    const std::string text = ArabicParagraph();
    for (auto _ : state) benchmark::DoNotOptimize(RTLSupport::Fix(text, false, true, true, true));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RtlPiecewiseFix);

void BM_FribidiLog2Vis(benchmark::State& state) {
    const std::string text = ArabicParagraph();
    for (auto _ : state) {
        // Both sides take UTF-8 and give UTF-8.
        std::vector<FriBidiChar> logical(text.size() + 1);
        const FriBidiStrIndex n = fribidi_charset_to_unicode(FRIBIDI_CHAR_SET_UTF8, text.data(),
                                                             static_cast<FriBidiStrIndex>(text.size()), logical.data());
        std::vector<FriBidiChar> visual(static_cast<std::size_t>(n) + 1);
        FriBidiParType direction = FRIBIDI_PAR_RTL;
        fribidi_log2vis(logical.data(), n, &direction, visual.data(), nullptr, nullptr, nullptr);
        std::string out(static_cast<std::size_t>(n) * 4 + 1, '\0');
        out.resize(
            static_cast<std::size_t>(fribidi_unicode_to_charset(FRIBIDI_CHAR_SET_UTF8, visual.data(), n, out.data())));
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FribidiLog2Vis);

void BM_RtlLineWiseFix(benchmark::State& state) {
    const std::string text = ArabicParagraph();
    // A stand-in layout: a line starts after the first space past every 40 units.
    const RTLSupport::LineLayout layout = [](std::string_view paragraph) {
        const std::u16string units = Host::Utf8::ToUtf16(paragraph);
        std::vector<int> starts{0};
        for (std::size_t i = 40; i < units.size(); i += 40) {
            const std::size_t space = units.find(u' ', i);
            if (space == std::u16string::npos || space + 1 >= units.size()) break;
            starts.push_back(static_cast<int>(space + 1));
            i = space + 1;
        }
        return starts;
    };
    for (auto _ : state) benchmark::DoNotOptimize(RTLSupport::Fix(text, layout, false, true, true));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RtlLineWiseFix);

// 400 words, about 2 KB; with `tags`, 50 of them wrapped in tag pairs (100 tags).
std::string TaggedText(bool tags) {
    const std::vector<std::string> words = {"the", "quick", "brown", "fox", "gold", "12", "jumps"};
    std::string text;
    for (std::size_t i = 0; i < 400; ++i) {
        const std::string& word = words[i % words.size()];
        if (tags && i % 8 == 0)
            text += (i % 16 == 0 ? "<color=#3E9C1A>" + word + "</color>" : "<b>" + word + "</b>");
        else
            text += word;
        text += ' ';
    }
    return text;
}

void Truncate(benchmark::State& state, bool tags) {
    const std::string text = TaggedText(tags);
    std::string ret;
    for (auto _ : state) benchmark::DoNotOptimize(Qor::UI::UIHelper::TruncateStringWithLength(text, 1e6f, ret));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
void BM_TruncateWithTags(benchmark::State& state) {
    Truncate(state, true);
}
void BM_TruncateWithoutTags(benchmark::State& state) {
    Truncate(state, false);
}
BENCHMARK(BM_TruncateWithTags);
BENCHMARK(BM_TruncateWithoutTags);

constexpr int kChatLines = 200;

// 200 rich texts under one manager whose emoji pack has a graphic, and two sets of chat lines with
// 5 emoji each that take turns, so that every iteration works on every line anew.
struct ChatScene {
    ChatScene() {
        Host::Log::SetConsoleEnabled(false);
        Host::World& world = Bench::TheHost("brask-uitextbench").world();
        canvas = world.CreateGameObject("Canvas");
        canvas->AddComponent<Host::Canvas>();
        auto* root = world.CreateGameObject("Chat")->AddComponent<Host::RectTransform>();
        root->SetParent(canvas->transform(), false);
        auto* manager = root->gameObject()->AddComponent<Qor::UI::QorTextManager>();
        auto* packObject = world.CreateGameObject("Emoji")->AddComponent<Host::RectTransform>();
        packObject->SetParent(root, false);
        graphic = packObject->gameObject()->AddComponent<Qor::UI::QorSpriteGraphic>();
        graphic->MQorSpriteAsset = Bench::EmojiPack({"1F600", "2764_FE0F", "1F44D_1F3FD", "1F389", "1F525"});
        manager->m_spriteGraphics.emplace_back(graphic);
        manager->Initialize();
        const std::vector<std::string> emoji = {"\U0001F600", "\u2764\uFE0F", "\U0001F44D\U0001F3FD", "\U0001F389",
                                                "\U0001F525"};
        for (int i = 0; i < kChatLines; ++i) {
            auto* rt = world.CreateGameObject("Line")->AddComponent<Host::RectTransform>();
            rt->SetParent(root, false);
            rt->SetSizeDelta({900, 60});
            auto* text = rt->gameObject()->AddComponent<Qor::UI::QorRichText>();
            text->SetFontSize(20);
            texts.push_back(text);
            for (int set = 0; set < 2; ++set) {
                std::string line = (set ? "Wave " : "Player ") + std::to_string(i) + ": ";
                for (const std::string& e : emoji) line += "gg " + e + " ";
                lines[set].push_back(line);
            }
        }
    }
    // Gone before the host and the pools the texts give back to.
    ~ChatScene() { canvas->world().DestroyImmediate(canvas); }

    Host::GameObject* canvas = nullptr;
    Qor::UI::QorSpriteGraphic* graphic = nullptr;
    std::vector<Qor::UI::QorRichText*> texts;
    std::vector<std::string> lines[2];
};

// The lines set on the texts and meshed by the canvas update (the texts, their sprite hand-over
// and the emoji pack's graphic).
void BM_ChatLinesTranslatedAndMeshed(benchmark::State& state) {
    ChatScene scene;
    int set = 0;
    for (auto _ : state) {
        set ^= 1;
        for (int i = 0; i < kChatLines; ++i)
            scene.texts[static_cast<std::size_t>(i)]->SetText(scene.lines[set][static_cast<std::size_t>(i)]);
        Host::CanvasUpdateRegistry::PerformUpdate();
    }
    if (scene.graphic->mesh().vertices.size() != 4u * 5 * kChatLines)
        state.SkipWithError("not every sprite was meshed");
    state.counters["lines"] = kChatLines;
}
BENCHMARK(BM_ChatLinesTranslatedAndMeshed)->Unit(benchmark::kMillisecond);

// The translation alone (emoji tagged, markup into quads), beside the full road above.
void BM_ChatLinesTranslatedOnly(benchmark::State& state) {
    ChatScene scene;
    int set = 0;
    for (auto _ : state) {
        set ^= 1;
        for (int i = 0; i < kChatLines; ++i)
            benchmark::DoNotOptimize(
                scene.texts[static_cast<std::size_t>(i)]->GetOutputText(scene.lines[set][static_cast<std::size_t>(i)]));
    }
    state.counters["lines"] = kChatLines;
}
BENCHMARK(BM_ChatLinesTranslatedOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

// Emoji tagging of chat text: a 10 KB chat text with emoji (single ones, with the emoji selector,
// with skin tones, joined families) and the same amount of text without any, in ns per UTF-16 unit
// of the input (counter "ns_per_unit"), side by side in one run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "host/base/Utf8.h"
#include "services/Runtime/Foundation/Foundation.h"

namespace {

constexpr std::size_t kTextBytes = 10 * 1024;

// Chat lines repeated to about 10 KB of UTF-8; every line holds emoji when `withEmoji`.
std::string ChatText(bool withEmoji) {
    const std::vector<std::string> plain = {
        "see you at the gate in five, bring potions ",
        "\u4eca\u665a\u516b\u70b9\u56e2\u672c\uff0c\u522b\u8fdf\u5230 ",
        "gg well played, that boss was brutal ",
        "who has the key for the north tower? ",
    };
    const std::vector<std::string> emoji = {
        "\U0001F600",
        "\u2764\uFE0F",
        "\U0001F44D\U0001F3FD",
        "\U0001F468\u200D\U0001F469\u200D\U0001F467",
    };
    std::string text;
    for (std::size_t i = 0; text.size() < kTextBytes; ++i) {
        text += plain[i % plain.size()];
        if (withEmoji) text += emoji[i % emoji.size()] + " ";
    }
    return text;
}

void BM_EmojiTag(benchmark::State& state) {
    const std::string text = ChatText(state.range(0) != 0);
    const auto units = static_cast<double>(Host::Utf8::Utf16Length(text));
    for (auto _ : state) {
        std::string tagged = Vyn::Foundation::ReplaceEmojiInStringWithTag(text, "[", "]", false);
        benchmark::DoNotOptimize(tagged);
    }
    state.SetLabel(state.range(0) ? "with emoji" : "without emoji");
    state.counters["ns_per_unit"] =
        benchmark::Counter(units, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EmojiTag)->Arg(1)->Arg(0);

}  // namespace

BENCHMARK_MAIN();

// The formatter on the texts it writes most (every log line, every HUD number), each beside the
// fastest standard code that writes the same text, in the same run:
//   "{0}" of an int     std::to_chars into a string
//   "{0}" of a float    std::to_chars (shortest round trip) into a string
//   "{0:N2}"            std::to_chars(fixed, 2) with the thousands separators put in
//   a log line          the literal pieces and std::to_chars of each number in a stack buffer
// The peers are fair because they write the very same bytes (checked before timing: a pair whose
// texts differ is reported as an error) and use no culture, no parsing and no allocation beyond
// the result string, which is the least any formatter returning a string can do. The "allocs"
// counter is the heap allocations per call: for a short result both sides must show 0, for the
// log line at most the result string's one.
// To reach: "{0}" of an int and of a float at most 2x its peer, with no allocation beyond the
// result string.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "bench/AllocationCounter.h"
#include "host/base/Format.h"

namespace {

int IntValue(int i) {
    return 123456 + i;
}
float FloatValue(int i) {
    return 1234.5678f + 0.25f * static_cast<float>(i % 4096);
}
double N2Value(int i) {
    return 1234567.891 + 0.37 * i;
}
constexpr float kHp = 87.4f;
constexpr int kOf = 120;

// A stack buffer the peers fill piece by piece.
struct Buffer {
    char data[96];
    char* end = data;

    void Put(std::string_view text) {
        std::memcpy(end, text.data(), text.size());
        end += text.size();
    }
    template <typename... Options>
    void Number(auto value, Options... options) {
        end = std::to_chars(end, data + sizeof data, value, options...).ptr;
    }
    std::string Text() const { return std::string(data, static_cast<std::size_t>(end - data)); }
};

std::string PeerInt(int i) {
    Buffer b;
    b.Number(IntValue(i));
    return b.Text();
}

std::string PeerFloat(int i) {
    Buffer b;
    b.Number(FloatValue(i));
    return b.Text();
}

std::string PeerN2(int i) {
    char digits[48];
    const char* last = std::to_chars(digits, digits + sizeof digits, N2Value(i), std::chars_format::fixed, 2).ptr;
    const char* first = digits;
    Buffer b;
    if (*first == '-') *b.end++ = *first++;
    const char* point = static_cast<const char*>(std::memchr(first, '.', static_cast<std::size_t>(last - first)));
    for (const char* p = first; p < point; ++p) {
        *b.end++ = *p;
        const long left = point - p - 1;
        if (left > 0 && left % 3 == 0) *b.end++ = ',';
    }
    b.Put(std::string_view(point, static_cast<std::size_t>(last - point)));
    return b.Text();
}

std::string PeerLogLine(int i) {
    Buffer b;
    b.Put("[Battle] wave ");
    b.Number(i);
    b.Put(" hp ");
    b.Number(kHp, std::chars_format::fixed, 1);
    b.Put(" of ");
    b.Number(kOf);
    return b.Text();
}

std::string OursInt(int i) {
    return Host::Format("{0}", IntValue(i));
}
std::string OursFloat(int i) {
    return Host::Format("{0}", FloatValue(i));
}
std::string OursN2(int i) {
    return Host::Format("{0:N2}", N2Value(i));
}
std::string OursLogLine(int i) {
    return Host::Format("[Battle] wave {0} hp {1:F1} of {2}", i, kHp, kOf);
}

// Times `text(i)` for i = 1, 2, ... so that no call sees the same value twice, after checking that
// it writes what `same` writes.
template <typename Text, typename Same>
void Run(benchmark::State& state, Text text, Same same) {
    for (int i = 0; i < 4096; i += 97) {
        if (text(i) != same(i)) {
            state.SkipWithError(("the pair writes different texts: \"" + text(i) + "\" and \"" + same(i) + "\"").c_str());
            return;
        }
    }
    Measure(state, [&](int i) {
        std::string s = text(i);
        benchmark::DoNotOptimize(s);
    });
}

void BM_FormatInt(benchmark::State& state) {
    Run(state, OursInt, PeerInt);
}
void BM_ToCharsInt(benchmark::State& state) {
    Run(state, PeerInt, OursInt);
}
void BM_FormatFloat(benchmark::State& state) {
    Run(state, OursFloat, PeerFloat);
}
void BM_ToCharsFloat(benchmark::State& state) {
    Run(state, PeerFloat, OursFloat);
}
void BM_FormatN2(benchmark::State& state) {
    Run(state, OursN2, PeerN2);
}
void BM_ToCharsFixed2Grouped(benchmark::State& state) {
    Run(state, PeerN2, OursN2);
}
void BM_FormatLogLine(benchmark::State& state) {
    Run(state, OursLogLine, PeerLogLine);
}
void BM_ToCharsLogLine(benchmark::State& state) {
    Run(state, PeerLogLine, OursLogLine);
}

BENCHMARK(BM_FormatInt);
BENCHMARK(BM_ToCharsInt);
BENCHMARK(BM_FormatFloat);
BENCHMARK(BM_ToCharsFloat);
BENCHMARK(BM_FormatN2);
BENCHMARK(BM_ToCharsFixed2Grouped);
BENCHMARK(BM_FormatLogLine);
BENCHMARK(BM_ToCharsLogLine);

}  // namespace

BENCHMARK_MAIN();

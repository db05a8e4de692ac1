// The mail cache: the encrypted write and read-back of a 5,000-entry box index beside the same codec
// unencrypted, in one run; SaveBoxMailIDList (sort and copy of the index, queued for the writer) at
// 5,000 entries as it runs after every change; and a page of 20 from a box of 5,000 held mails.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/BenchHost.h"
#include "host/storage/AtomicFile.h"
#include "services/Runtime/Core/V3SDKManager.h"
#include "services/Runtime/Mail/MailCacheCodec.h"
#include "services/Runtime/Mail/MailCacheManager.h"
#include "services/Runtime/Utils/VynSettings.h"

namespace {

namespace Codec = Vyn::MailCacheCodec;
using Vyn::MailCacheManager;

constexpr int kEntries = 5000;
// Sixteen characters, the length of an AES-128 key.
constexpr const char* kKey = "bench-key-16byte";

Vyn::BoxMailIdList Index() {
    Vyn::BoxMailIdList index;
    auto& box = index[1];
    // The times come out unsorted but distinct, because 7919 shares no factor with 5,000: i = 0,
    // 1, 2 give offsets 0, 2919, 838. A sort by time therefore has real work and no ties.
    for (int i = 0; i < kEntries; ++i) box.push_back({100000 + i, 1.7e12 + (i * 7919 % kEntries), i % 16, i % 3});
    return index;
}

void Setup() {
    Bench::TheHost("mail-bench");
    // The library may call a benchmark function several times while it settles the iteration
    // count; the static initializer keeps this part to one run per process.
    static const bool once = [] {
        auto settings = *Vyn::Utils::VynSettings::Current();
        // Works on a copy of the current settings, so that all but the key keep their values when
        // the copy is put in use.
        settings.MailCacheAESKey = kKey;
        Vyn::Utils::VynSettings::Use(settings);
        Vyn::V3SDKManager::Instance()->CharacterInfo().CharacterId = "c1";
        MailCacheManager::Init();
        return true;
    }();
    (void)once;
}

void WriteAndRead(benchmark::State& state, bool encrypted) {
    Setup();
    const auto index = Index();
    const std::string path = MailCacheManager::GetCachingDataPath(encrypted ? "bench_encrypted" : "bench_plain", true);
    for (auto _ : state) {
        const std::string plain = Codec::Encode(index);
        // The plain run pays for a string copy here, where the encrypted run pays for the cipher.
        const std::string bytes = encrypted ? Codec::Encrypt(kKey, plain) : plain;
        Host::WriteFileAtomically(path, bytes);
        const auto read = Host::ReadWholeFile(path);
        const auto decoded =
            encrypted ? Codec::DecodeBoxMailIdList(*Codec::Decrypt(kKey, *read)) : Codec::DecodeBoxMailIdList(*read);
        if (!decoded.value || decoded.value->at(1).size() != kEntries) state.SkipWithError("the index did not read");
        benchmark::DoNotOptimize(decoded);
    }
    // Counts the encoded bytes before encryption in both variants, and outside the timed loop.
    state.counters["bytes"] = static_cast<double>(Codec::Encode(index).size());
}

void BM_BoxIndexEncryptedWriteRead(benchmark::State& state) {
    WriteAndRead(state, true);
}
void BM_BoxIndexPlainWriteRead(benchmark::State& state) {
    WriteAndRead(state, false);
}

void BM_SaveBoxMailIDList(benchmark::State& state) {
    Setup();
    MailCacheManager::LoadBoxMailIDList() = Index();
    for (auto _ : state) {
        // A change since the last save: the newest entry appended at the end, as AddBoxMailID does.
        state.PauseTiming();
        auto& box = MailCacheManager::LoadBoxMailIDList()[1];
        // Trading the two ends changes the order before each save while the list stays at 5,000
        // entries, however many iterations run.
        std::swap(box.front(), box.back());
        // Drains the previous iteration's write with the clock stopped, so that queued writes
        // neither pile up nor count towards the save.
        MailCacheManager::WaitForWrites();
        state.ResumeTiming();
        MailCacheManager::SaveBoxMailIDList();
    }
    MailCacheManager::WaitForWrites();
}

void BM_PageFrom5000(benchmark::State& state) {
    Setup();
    auto& index = MailCacheManager::LoadBoxMailIDList();
    // The index is shared by the whole process; clearing it drops the entries left by
    // BM_SaveBoxMailIDList or by an earlier call of this function.
    index.clear();
    for (int i = 0; i < kEntries; ++i) {
        Vyn::MailData mail;
        mail.Brief = "a brief of mail " + std::to_string(i);
        mail.Base.emplace();
        mail.Base->MailId = 200000 + i;
        mail.Base->BoxId = 2;
        mail.Base->CreateTime = static_cast<double>(i);
        MailCacheManager::SaveMail(mail);
    }
    MailCacheManager::SaveBoxMailIDList();
    // The writes of 5,000 mails must not run on into the timed loop, hence the long limit.
    MailCacheManager::WaitForWrites(std::chrono::minutes(5));
    // Id 202500 has 2,500 mails below it and 2,499 above, so a page of 20 is full in either
    // direction.
    const std::int64_t middle = 200000 + kEntries / 2;
    for (auto _ : state) {
        auto page = MailCacheManager::LoadMails(2, middle, 20);
        if (!page || page->size() != 20) state.SkipWithError("the page is not 20 mails");
        benchmark::DoNotOptimize(page);
    }
}

BENCHMARK(BM_BoxIndexEncryptedWriteRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoxIndexPlainWriteRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveBoxMailIDList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PageFrom5000)->Unit(benchmark::kMicrosecond);

}  // namespace

// Stands outside the unnamed namespace because it defines main, which must be global to be the
// program's entry point.
BENCHMARK_MAIN();

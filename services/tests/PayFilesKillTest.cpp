// The pending-order file and a completed-payment file under kill -9: each kill leaves every order
// and payment already stored readable, in one whole state.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/testing/HostFixture.h"
#include "host/testing/KillHarness.h"
#include "services/Runtime/Pay/SDKPayV3.h"
#include "services/Runtime/Utils/GlobalUtil.h"

namespace {

namespace fs = std::filesystem;
using Vyn::SDKPayV3;

constexpr std::uint64_t kWindow = 20;

std::string Id(std::uint64_t n) { return "order-" + std::to_string(n); }
std::uint64_t Number(const std::string& id) {
    if (id.rfind("order-", 0) != 0) throw std::runtime_error("a foreign id " + id);
    return std::stoull(id.substr(6));
}

// State n adds order n and drops those 20 or more older: one save per state. A child killed mid-save
// leaves the next one going on from a later number, so the file's orders need not be contiguous.
Host::Testing::KillTarget PendingOrdersTarget(const std::string& path) {
    return {
        "pending orders",
        [](std::uint64_t n) {
            auto dict = SDKPayV3::GetOrderDict();
            Vyn::BuyItemInfo info;
            info.PayToken = "token-" + std::to_string(n);
            info.ProductID = std::string(n % 61, 'p');
            dict[Id(n)] = SDKPayV3::PendingOrderEntry(info);
            std::vector<std::string> old;
            for (auto it = dict.begin(); it != dict.end(); ++it)
                if (Number(it.key()) + kWindow <= n) old.push_back(it.key());
            for (const auto& id : old) dict.erase(id);
            if (!SDKPayV3::SaveOrderDict(&dict)) throw std::runtime_error("the save failed");
        },
        [path]() -> std::optional<std::uint64_t> {
            if (!fs::exists(path)) return std::nullopt;
            const auto dict = SDKPayV3::ParseOrderDict(SDKPayV3::GetOrderListJson());
            if (dict.empty()) throw std::runtime_error("the file reads empty");
            std::uint64_t last = 0;
            for (auto it = dict.begin(); it != dict.end(); ++it) {
                const std::uint64_t n = Number(it.key());
                if (n <= last && last != 0) throw std::runtime_error("orders out of order");
                const auto info = Vyn::BuyItemInfo::DictToBuyItemInfo(&*it);
                if (info.PayToken != "token-" + std::to_string(n) || info.ProductID != std::string(n % 61, 'p') ||
                    (*it)["ORDER_CANCEL"] != "0")
                    throw std::runtime_error("the entry of " + it.key() + " is not whole");
                last = n;
            }
            if (dict.size() > kWindow) throw std::runtime_error("old orders stayed");
            return last;
        },
    };
}

// State n saves payment n, then deletes those 5 or more older one by one: a kill between these
// writes leaves more, never a record cut or mixed. How many stay is not bounded: on a loaded machine
// kills can keep landing before a state's deletes are done, each one leaving a longer list to prune.
Host::Testing::KillTarget CompletePaymentsTarget(const std::string& path) {
    auto record = [](std::uint64_t n) {
        return Vyn::PaymentRecord{{"iap_data", std::string(n % 53, 'd')}, {"order_id", Id(n)}, {"signature", "s"}};
    };
    return {
        "completed payments",
        [path, record](std::uint64_t n) {
            if (!SDKPayV3::SaveCompletePayment(path, record(n))) throw std::runtime_error("the save failed");
            for (const auto& kept : SDKPayV3::DeserializeObject(path).value_or(std::vector<Vyn::PaymentRecord>{})) {
                const std::uint64_t m = Number(kept[1].second);
                if (m + 5 <= n && !SDKPayV3::DeleteCompletePayment(path, kept)) throw std::runtime_error("the delete failed");
            }
        },
        [path, record]() -> std::optional<std::uint64_t> {
            if (!fs::exists(path)) return std::nullopt;
            const auto list = SDKPayV3::DeserializeObject(path);
            if (!list || list->empty()) throw std::runtime_error("the list does not read");
            if (fs::exists(path + ".bad")) throw std::runtime_error("a list was found unreadable");
            std::uint64_t last = 0;
            for (const auto& kept : *list) {
                if (kept.size() != 3) throw std::runtime_error("a payment is not whole");
                const std::uint64_t n = Number(kept[1].second);
                if (n <= last || kept != record(n)) throw std::runtime_error("the payments are not whole or in order");
                last = n;
            }
            return last;
        },
    };
}

class PayFilesKillTest : public Host::Testing::HostFixture {};

TEST_F(PayFilesKillTest, PaymentFilesKilledMidSaveHoldOneWholeEarlierState) {
    auto slots = Vyn::Utils::GlobalUtil::Slots();
    fs::create_directories(fs::path(slots->sPayOrderListPath.Get()).parent_path());
    const auto report = Host::Testing::RunKills(
        {PendingOrdersTarget(slots->sPayOrderListPath.Get()), CompletePaymentsTarget(slots->sHmsCompletePaymentPath.Get())},
        {.kills = 150});
    for (const auto& failure : report.failures) ADD_FAILURE() << failure;
    EXPECT_EQ(report.kills, 150);
    EXPECT_GT(report.midSave, 0);
    EXPECT_GT(report.lastRead[0], 20u);
    EXPECT_GT(report.lastRead[1], 20u);
}

}  // namespace

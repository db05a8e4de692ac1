// The scripted store behind the pay stand-ins: the catalogue, outcomes in order, the payload carried
// back on the Android thread, held purchases, consumption, the reset; and the channel's order bean.
#include <gtest/gtest.h>

#include <mutex>
#include <nlohmann/json.hpp>

#include "host/base/Threads.h"
#include "host/testing/HostFixture.h"
#include "platform/android/AndroidThread.h"
#include "platform/android/Bridge.h"
#include "platform/android/JavaObject.h"
#include "platform/android/ScriptedStore.h"
#include "platform/android/StandInScope.h"
#include "platform/android/VynChannel.h"

namespace {

using namespace Platform::Android;

// Gives each test a fresh scope, so scripted outcomes, the catalogue and purchases from one test
// don't reach the next.
class ScriptedStoreTest : public Host::Testing::HostFixture {
protected:
    StandInScope scope_;

    // Records each answer with the thread it ran on.
    struct Answers {
        // Answers arrive on the Android thread. The tests read got and threads without the lock,
        // which is sound only after AndroidThread::WaitUntilIdle.
        std::mutex mutex;
        std::vector<StorePurchase> got;
        std::vector<int> threads;
        // The returned callback keeps a pointer to this object, so the object must outlive every
        // purchase it was handed to. Both vectors grow together under one lock, so the same index
        // in each describes the same answer.
        StoreAnswer Record() {
            return [this](const StorePurchase& p) {
                std::lock_guard lock(mutex);
                got.push_back(p);
                threads.push_back(Host::Threads::CurrentId());
            };
        }
    };
};

TEST_F(ScriptedStoreTest, OutcomesComeInOrderWithThePayloadOnTheAndroidThread) {
    // Two outcomes are scripted for four purchases. The first two use them up, the third falls
    // back to Paid, and the fourth fails because its id isn't in the catalogue.
    ScriptedStore::ScriptOutcomes({{StoreOutcome::Cancelled, ""}, {StoreOutcome::Failed, "card declined"}});
    Answers answers;
    ScriptedStore::Buy("hms", "gem_100", "order-1", answers.Record());
    ScriptedStore::Buy("hms", "gem_500", "order-2", answers.Record());
    ScriptedStore::Buy("hms", "gem_100", "order-3", answers.Record());
    ScriptedStore::Buy("hms", "no_such", "order-4", answers.Record());
    AndroidThread::WaitUntilIdle();

    // Stops the test on a wrong count, since the loop below indexes four entries.
    ASSERT_EQ(answers.got.size(), 4u);
    struct Row {
        StoreOutcome outcome;
        const char* message;
        const char* payload;
    };
    // An outcome scripted with an empty message gets the store's own wording, such as "user
    // cancelled", while a given text like "card declined" is passed on unchanged.
    const Row expected[] = {{StoreOutcome::Cancelled, "user cancelled", "order-1"},
                            {StoreOutcome::Failed, "card declined", "order-2"},
                            {StoreOutcome::Paid, "success", "order-3"},
                            {StoreOutcome::Failed, "item unavailable", "order-4"}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(answers.got[i].outcome, expected[i].outcome);
        EXPECT_EQ(answers.got[i].message, expected[i].message);
        EXPECT_EQ(answers.got[i].payload, expected[i].payload);
        EXPECT_EQ(answers.threads[i], AndroidThread::Id());
        EXPECT_NE(answers.threads[i], Host::Threads::CurrentId());
    }
    // The purchase data carries the payload and the store's own ids, distinct per purchase.
    const auto json = nlohmann::json::parse(answers.got[2].json);
    EXPECT_EQ(json["developerPayload"], "order-3");
    EXPECT_EQ(json["productId"], "gem_100");
    EXPECT_EQ(json["purchaseToken"], answers.got[2].token);
    EXPECT_EQ(answers.got[2].price, "0.99");
    // Compares a cancelled and a paid purchase of the same product: ids are given per purchase,
    // whatever its outcome.
    EXPECT_NE(answers.got[0].token, answers.got[2].token);
    EXPECT_NE(answers.got[0].storeOrderId, answers.got[2].storeOrderId);
}

TEST_F(ScriptedStoreTest, CatalogueAnswersTheKnownIdsInTheOrderAsked) {
    ScriptedStore::SetCatalogue({{"a", "1.00", "EUR", "A"}, {"b", "2.00", "EUR", "B"}});
    // The result follows the request, not the catalogue, so "b" comes first. The unknown "zzz" is
    // left out and leaves no gap.
    const auto found = ScriptedStore::Find({"b", "zzz", "a"});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].id, "b");
    EXPECT_EQ(found[1].id, "a");
    EXPECT_EQ(found[1].currency, "EUR");
}

TEST_F(ScriptedStoreTest, AHeldPurchaseAnswersOnlyWhenReleased) {
    ScriptedStore::ScriptOutcomes({{StoreOutcome::Held, ""}});
    Answers answers;
    ScriptedStore::Buy("flexion", "gem_100", "o1", answers.Record());
    // Waiting first makes the empty list meaningful: the answer is being held back and isn't
    // merely late.
    AndroidThread::WaitUntilIdle();
    EXPECT_TRUE(answers.got.empty());
    EXPECT_TRUE(ScriptedStore::Owned("flexion").empty());

    // Release supplies the final outcome, and the original callback then runs with the payload
    // given at purchase time.
    ASSERT_TRUE(ScriptedStore::Release({StoreOutcome::Paid, ""}));
    AndroidThread::WaitUntilIdle();
    ASSERT_EQ(answers.got.size(), 1u);
    EXPECT_EQ(answers.got[0].outcome, StoreOutcome::Paid);
    EXPECT_EQ(answers.got[0].payload, "o1");
    // Nothing is held any longer, so a second release reports false.
    EXPECT_FALSE(ScriptedStore::Release());
}

TEST_F(ScriptedStoreTest, PaidPurchasesAreOwnedUntilConsumedOnce) {
    // Covers the first two purchases, o1 and o2. The third, o3, has no scripted outcome left and
    // is paid by default.
    ScriptedStore::ScriptOutcomes({{StoreOutcome::Paid, ""}, {StoreOutcome::Cancelled, ""}});
    // The purchase is also returned directly, so a null callback is accepted and there is no need
    // to wait for the Android thread.
    const auto paid = ScriptedStore::Buy("hms", "gem_100", "o1", nullptr);
    ScriptedStore::Buy("hms", "gem_100", "o2", nullptr);
    ScriptedStore::Buy("flexion", "gem_100", "o3", nullptr);
    // Only o1 counts here: o2 was cancelled, and o3 belongs to the other store name.
    ASSERT_EQ(ScriptedStore::Owned("hms").size(), 1u);
    // A token is looked up within the named store, so one from "hms" can't be consumed through
    // "flexion".
    EXPECT_FALSE(ScriptedStore::Consume("flexion", paid.token));
    // The full purchase data works as well as the bare token. Both identify the same purchase, so
    // the token finds nothing afterwards.
    EXPECT_TRUE(ScriptedStore::Consume("hms", paid.json));
    EXPECT_FALSE(ScriptedStore::Consume("hms", paid.token));
    EXPECT_TRUE(ScriptedStore::Owned("hms").empty());
    EXPECT_EQ(ScriptedStore::Owned("flexion").size(), 1u);
}

TEST_F(ScriptedStoreTest, TheBridgeResetEmptiesTheStore) {
    ScriptedStore::SetCatalogue({});
    ScriptedStore::ScriptOutcomes({{StoreOutcome::Failed, ""}});
    ScriptedStore::Buy("hms", "gem_100", "o1", nullptr);
    Bridge::Reset();
    EXPECT_TRUE(ScriptedStore::Purchases().empty());
    EXPECT_EQ(ScriptedStore::Catalogue().size(), 3u);
    // Paid needs two things from the reset: the default catalogue must know gem_100 again, and no
    // scripted Failed outcome may be left over.
    EXPECT_EQ(ScriptedStore::Buy("hms", "gem_100", "o2", nullptr).outcome, StoreOutcome::Paid);
}

TEST_F(ScriptedStoreTest, OrderBeanKeepsItsValuesAndTheSetterOrder) {
    VynChannel::InstallVynSdk();
    JavaObject order(kOrderInfoClass);
    order.Call("setGoodsId", std::string("gem_100"));
    order.Call("setAmount", 0.99);
    order.Call("setCount", std::int32_t{2});
    order.Call("setExtraInfo", std::string("{}"));
    EXPECT_EQ(order.Call<std::string>("getGoodsId"), "gem_100");
    EXPECT_DOUBLE_EQ(order.Call<double>("getAmount"), 0.99);
    EXPECT_EQ(order.Call<std::int32_t>("getCount"), 2);
    // A property that was never set reads as an empty string, not as null.
    EXPECT_EQ(order.Call<std::string>("getCallbackUrl"), "");
    const auto* state = order.State<VynOrderInfo>();
    ASSERT_NE(state, nullptr);
    // Only setter calls are listed, in call order; the getter calls above add nothing.
    EXPECT_EQ(state->setters, (std::vector<std::string>{"setGoodsId", "setAmount", "setCount", "setExtraInfo"}));
}

TEST_F(ScriptedStoreTest, AnAndroidListTakesProductIdsInOrder) {
    JavaObject list("java.util.ArrayList");
    EXPECT_TRUE(list.Call<bool>("add", std::string("gem_100")));
    EXPECT_TRUE(list.Call<bool>("add", std::string("gem_500")));
    EXPECT_EQ(list.Call<std::int32_t>("size"), 2);
    // State gives access to the C++ data behind the Java handle, so the stored elements can be
    // checked without a Java getter.
    const auto* items = list.State<std::vector<Value>>();
    ASSERT_NE(items, nullptr);
    // std::get throws if the element holds another type, so this also shows that the id was stored
    // as a string.
    EXPECT_EQ(std::get<std::string>(items->at(1)), "gem_500");
}

}  // namespace

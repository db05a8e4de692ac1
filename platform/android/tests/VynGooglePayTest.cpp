// The billing class's stand-in store: its catalogue file, a connection that fails or drops, flows
// that pay, cancel or fail as scripted, owned purchases until consumed or acknowledged; and the
// activity's file-backed preferences.
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>

#include "host/storage/Folders.h"
#include "host/testing/HostFixture.h"
#include "platform/android/AndroidThread.h"
#include "platform/android/DefaultStandIns.h"
#include "platform/android/JavaClass.h"
#include "platform/android/StandInScope.h"
#include "platform/android/StandIns.h"
#include "platform/android/VynGooglePay.h"

namespace {

using namespace Platform::Android;

// A listener proxy that keeps every call it gets, with the billing result read out.
struct Heard {
    std::string method;
    std::int32_t code = 0;
    std::string message;
    Value other;
};

class VynGooglePayTest : public Host::Testing::HostFixture {
protected:
    ProxyRef Listener(const char* interface, std::vector<const char*> methods) {
        auto proxy = std::make_shared<JavaProxy>(std::string("com.android.billingclient.api.") + interface);
        for (const char* method : methods) {
            proxy->On(method, [this, name = std::string(method)](const std::vector<Value>& args) -> Value {
                Heard heard;
                heard.method = name;
                if (!args.empty() && std::holds_alternative<ObjectRef>(args[0])) {
                    const JavaObject result(std::get<ObjectRef>(args[0]));
                    heard.code = result.Call<std::int32_t>("getResponseCode");
                    heard.message = result.Call<std::string>("getDebugMessage");
                }
                if (args.size() > 1) heard.other = args[1];
                std::lock_guard lock(mutex_);
                heard_.push_back(std::move(heard));
                return {};
            });
        }
        return proxy;
    }

    std::vector<Heard> Take() {
        AndroidThread::WaitUntilIdle();
        std::lock_guard lock(mutex_);
        return std::exchange(heard_, {});
    }

    static std::vector<JavaObject> Elements(const Value& list) {
        std::vector<JavaObject> out;
        const JavaObject array = FromValue<JavaObject>(list);
        for (std::int32_t i = 0; array && i < array.Call<std::int32_t>("size"); ++i)
            out.push_back(array.Call<JavaObject>("get", i));
        return out;
    }

    std::string WriteCatalogue(const std::string& text) {
        const std::string path = TempDir() + "/store.json";
        std::ofstream(path) << text;
        return path;
    }

    void Connect() {
        ASSERT_TRUE(pay_.Call<bool>("startConnection", state_));
        Take();
    }

    StandInScope scope_;
    JavaObject pay_{kGooglePayClass};
    JavaObject activity_ = JavaClass(kPlayerActivityClass).GetStatic<JavaObject>("currentActivity");
    ProxyRef state_ =
        Listener("BillingClientStateListener", {"onBillingSetupFinished", "onBillingServiceDisconnected"});
    ProxyRef updated_ = Listener("PurchasesUpdatedListener", {"onPurchasesUpdated"});
    std::mutex mutex_;
    std::vector<Heard> heard_;
};

constexpr const char* kCatalogue = R"({"products": [
  {"productId": "gem_100", "type": "inapp", "title": "100 gems",
   "oneTimeOffer": {"formattedPrice": "$0.99", "priceAmountMicros": 990000, "priceCurrencyCode": "USD"}},
  {"productId": "vip_month", "type": "subs",
   "subscriptionOffers": [{"pricingPhases": [
     {"priceAmountMicros": 0, "priceCurrencyCode": "USD", "formattedPrice": "Free", "billingPeriod": "P1W",
      "recurrenceMode": 2, "billingCycleCount": 1},
     null]}]}
]})";

TEST_F(VynGooglePayTest, TheCatalogueFileGivesTheProductsAndABadOneChangesNothing) {
    std::string error;
    ASSERT_TRUE(VynGooglePay::LoadCatalogue(WriteCatalogue(kCatalogue), &error)) << error;
    Connect();
    auto details = Listener("ProductDetailsResponseListener", {"onProductDetailsResponse"});
    pay_.Call<bool>("queryProductDetailsAsync", std::vector<std::string>{"vip_month", "gem_100", "unknown"},
                    std::string("subs"), details);
    auto heard = Take();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].code, 0);
    const auto products = Elements(heard[0].other);
    ASSERT_EQ(products.size(), 1u);  // only the subscription among the ids asked
    const auto phases = products[0]
                            .Call<JavaObject>("getSubscriptionOfferDetails")
                            .Call<JavaObject>("get", 0)
                            .Call<JavaObject>("getPricingPhases")
                            .Call<JavaObject>("getPricingPhaseList");
    ASSERT_EQ(phases.Call<std::int32_t>("size"), 2);
    EXPECT_EQ(phases.Call<JavaObject>("get", 0).Call<std::string>("getFormattedPrice"), "Free");
    EXPECT_TRUE(phases.Call<JavaObject>("get", 1).IsNull());

    const struct {
        const char* text;
        const char* where;
    } bad[] = {
        {"{", "store.json: "},
        {R"({"items": []})", "no \"products\" array"},
        {R"({"products": [{"type": "inapp"}]})", "products[0].productId is missing"},
        {R"({"products": [{"productId": "a", "type": "book"}]})", "products[0].type"},
        {R"({"products": [{"productId": "a"}, {"productId": "b", "oneTimeOffer": {"priceAmountMicros": "1"}}]})",
         "products[1].oneTimeOffer is malformed"},
    };
    for (const auto& c : bad) {
        error.clear();
        EXPECT_FALSE(VynGooglePay::LoadCatalogue(WriteCatalogue(c.text), &error)) << c.text;
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
    }
    EXPECT_FALSE(VynGooglePay::LoadCatalogue(TempDir() + "/none.json", &error));
    // The good catalogue is still in place.
    pay_.Call<bool>("queryProductDetailsAsync", std::vector<std::string>{"gem_100"}, std::string("inapp"), details);
    heard = Take();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(Elements(heard[0].other).size(), 1u);
}

TEST_F(VynGooglePayTest, ConnectionFailsOrDropsOnCommand) {
    EXPECT_FALSE(VynGooglePay::Drop());  // nobody connected
    VynGooglePay::ScriptSetup({3, "Billing unavailable"});
    pay_.Call<bool>("startConnection", state_);
    auto heard = Take();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].method, "onBillingSetupFinished");
    EXPECT_EQ(heard[0].code, 3);
    EXPECT_FALSE(VynGooglePay::Connected());

    // Not connected: the store's requests answer the disconnection code.
    auto details = Listener("ProductDetailsResponseListener", {"onProductDetailsResponse"});
    pay_.Call<bool>("queryProductDetailsAsync", std::vector<std::string>{"gem_100"}, std::string("inapp"), details);
    heard = Take();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].code, -1);
    EXPECT_EQ(heard[0].message, "Service connection is disconnected");

    Connect();
    EXPECT_TRUE(VynGooglePay::Connected());
    EXPECT_TRUE(VynGooglePay::Drop());
    heard = Take();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].method, "onBillingServiceDisconnected");
    EXPECT_FALSE(VynGooglePay::Connected());
    EXPECT_FALSE(pay_.Call<bool>("isProductListFeatureSupported") == false);
    VynGooglePay::Configure([](GooglePaySettings& s) { s.productDetailsSupported = false; });
    EXPECT_FALSE(pay_.Call<bool>("isProductListFeatureSupported"));
}

TEST_F(VynGooglePayTest, AFlowPaysWithTheIdsItWasLaunchedWithUntilConsumedOrAcknowledged) {
    ASSERT_TRUE(VynGooglePay::LoadCatalogue(WriteCatalogue(kCatalogue)));
    ASSERT_TRUE(pay_.Call<bool>("initial", activity_, updated_));
    Connect();
    const Value gem = VynGooglePay::ProductDetails({.productId = "gem_100"});
    const Value vip = VynGooglePay::ProductDetails({.productId = "vip_month", .productType = "subs"});

    pay_.Call<bool>("launchBillingFlow", FromValue<JavaObject>(gem), "acc|char|srv", "order-1", activity_);
    auto heard = Take();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].method, "onPurchasesUpdated");
    EXPECT_EQ(heard[0].code, 0);
    const auto bought = Elements(heard[0].other);
    ASSERT_EQ(bought.size(), 1u);
    const auto ids = bought[0].Call<JavaObject>("getAccountIdentifiers");
    EXPECT_EQ(ids.Call<std::string>("getObfuscatedAccountId"), "acc|char|srv");
    EXPECT_EQ(ids.Call<std::string>("getObfuscatedProfileId"), "order-1");
    EXPECT_EQ(bought[0].Call<std::vector<std::string>>("getProducts"), std::vector<std::string>{"gem_100"});
    const auto json = nlohmann::json::parse(bought[0].Call<std::string>("getOriginalJson"));
    EXPECT_EQ(json["orderId"].get<std::string>().rfind("GPA.", 0), 0u);
    EXPECT_EQ(json["obfuscatedProfileId"], "order-1");
    const std::string token = bought[0].Call<std::string>("getPurchaseToken");

    // The user cancels the next flow and a third fails with a scripted code: nothing more is owned.
    VynGooglePay::ScriptCancel();
    VynGooglePay::ScriptFlow({6, "Error"});
    pay_.Call<bool>("launchBillingFlow", FromValue<JavaObject>(vip), "acc|char|srv", "order-2", activity_);
    pay_.Call<bool>("launchBillingFlow", FromValue<JavaObject>(vip), "", "", activity_);
    heard = Take();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0].code, 1);
    EXPECT_EQ(heard[0].message, "User canceled. billing dialog closed");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(heard[0].other));
    EXPECT_EQ(heard[1].code, 6);
    ASSERT_EQ(VynGooglePay::Launches().size(), 3u);
    EXPECT_EQ(VynGooglePay::Launches()[1].obfuscatedProfileId, "order-2");

    // Owned by type until consumed; a second consume is refused as not owned.
    VynGooglePay::AddOwned({.products = {"vip_month"}, .purchaseToken = "sub-token"});
    auto purchases = Listener("PurchasesResponseListener", {"onQueryPurchasesResponse"});
    pay_.Call<bool>("queryPurchasesAsync", std::string("inapp"), purchases);
    pay_.Call<bool>("queryPurchasesAsync", std::string("subs"), purchases);
    heard = Take();
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(Elements(heard[0].other).size(), 1u);
    EXPECT_EQ(Elements(heard[1].other).size(), 1u);
    auto consume = Listener("ConsumeResponseListener", {"onConsumeResponse"});
    auto acknowledge = Listener("AcknowledgePurchaseResponseListener", {"onAcknowledgePurchaseResponse"});
    pay_.Call<bool>("consumeAsync", token, consume);
    pay_.Call<bool>("consumeAsync", token, consume);
    pay_.Call<bool>("acknowledgePurchase", std::string("sub-token"), acknowledge);
    heard = Take();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].code, 0);
    EXPECT_EQ(std::get<std::string>(heard[0].other), token);
    EXPECT_EQ(heard[1].code, 8);
    EXPECT_EQ(heard[2].method, "onAcknowledgePurchaseResponse");
    EXPECT_EQ(heard[2].code, 0);
    EXPECT_TRUE(VynGooglePay::Owned().empty());
    EXPECT_EQ(VynGooglePay::Consumed(), std::vector<std::string>{token});
    EXPECT_EQ(VynGooglePay::Acknowledged(), std::vector<std::string>{"sub-token"});

    // A dropped connection fails the flow with the disconnection code.
    VynGooglePay::Drop();
    Take();
    pay_.Call<bool>("launchBillingFlow", FromValue<JavaObject>(gem), "a|b|c", "order-3", activity_);
    heard = Take();
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].code, -1);
}

TEST_F(VynGooglePayTest, ActivityPreferencesAreKeptInAFile) {
    const auto prefs = activity_.Call<JavaObject>("getPreferences", 0);
    EXPECT_EQ(prefs.Call<std::string>("getString", "VYN_PAY_ORDER", "none"), "none");
    const auto editor = prefs.Call<JavaObject>("edit");
    editor.Call<JavaObject>("putString", "VYN_PAY_ORDER", R"({"gem_100":"order-1"})");
    // Nothing shows before the commit.
    EXPECT_EQ(prefs.Call<std::string>("getString", "VYN_PAY_ORDER", ""), "");
    EXPECT_TRUE(editor.Call<bool>("commit"));
    const auto again = activity_.Call<JavaObject>("getPreferences", 0);
    EXPECT_EQ(again.Call<std::string>("getString", "VYN_PAY_ORDER", ""), R"({"gem_100":"order-1"})");
    const std::string file =
        Host::Folders::Persistent() + "/" + kSharedPrefsFolder + "/" + std::string(kPlayerActivityClass) + ".json";
    EXPECT_TRUE(std::filesystem::exists(file));

    // A file that does not read counts as empty; the next commit writes a good one.
    std::ofstream(file, std::ios::trunc) << "{broken";
    EXPECT_EQ(again.Call<std::string>("getString", "VYN_PAY_ORDER", "def"), "def");
    auto edit = again.Call<JavaObject>("edit");
    edit.Call<JavaObject>("putString", "other", "1");
    EXPECT_TRUE(edit.Call<bool>("commit"));
    EXPECT_EQ(again.Call<std::string>("getString", "other", ""), "1");
}

}  // namespace

// The pay stand-ins over the scripted store: HmsSDK keeps its login and pay listeners apart and
// answers its purchase query with what is still owned; Flexion answers an unpaid purchase with
// its code and no purchase; the channel SDK front answers each purchase outcome on its listener.
#include <gtest/gtest.h>

#include <mutex>

#include "host/testing/HostFixture.h"
#include "platform/android/AndroidThread.h"
#include "platform/android/JavaClass.h"
#include "platform/android/JavaProxy.h"
#include "platform/android/ScriptedStore.h"
#include "platform/android/StandInScope.h"
#include "platform/android/StandIns.h"
#include "platform/android/VynChannel.h"
#include "platform/android/VynLogin.h"
#include "platform/android/VynPay.h"

namespace {

using namespace Platform::Android;

// A listener that records "method code" (or "method text") of each call.
class Recorder {
public:
    ProxyRef Listener(const std::string& interfaceName, std::initializer_list<const char*> methods) {
        auto proxy = std::make_shared<JavaProxy>(interfaceName);
        for (const char* method : methods)
            proxy->On(method, [this, method = std::string(method)](const std::vector<Value>& args) -> Value {
                std::string line = method;
                if (!args.empty())
                    if (const auto* code = std::get_if<std::int32_t>(&args[0])) line += " " + std::to_string(*code);
                if (!args.empty())
                    if (const auto* text = std::get_if<std::string>(&args[0])) line += " " + *text;
                if (args.size() > 2 && std::holds_alternative<std::monostate>(args[2])) line += " null";
                std::lock_guard lock(mutex_);
                lines_.push_back(line);
                return {};
            });
        return proxy;
    }
    std::vector<std::string> Take() {
        AndroidThread::WaitUntilIdle();
        std::lock_guard lock(mutex_);
        return std::exchange(lines_, {});
    }

private:
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

class VynPayTest : public Host::Testing::HostFixture {
protected:
    StandInScope scope_;
    Recorder login, pay;
    static JavaObject Activity() { return JavaClass(kPlayerActivityClass).GetStatic<JavaObject>("currentActivity"); }
};

TEST_F(VynPayTest, HmsKeepsTheLoginAndPayListenersApartAndQueriesWhatIsOwned) {
    const JavaClass hms(kHmsSdkClass);
    hms.CallStatic("initialize", Activity(), std::string("login"), login.Listener(kHmsListener, {"onInitCallBack"}));
    hms.CallStatic("initialize", Activity(), std::string("pay"),
                   pay.Listener(kHmsListener, {"onInitCallBack", "onBuyItemCallBack"}));
    EXPECT_EQ(login.Take(), std::vector<std::string>{"onInitCallBack 0"});
    EXPECT_EQ(pay.Take(), std::vector<std::string>{"onInitCallBack 0"});

    ScriptedStore::ScriptOutcomes({{StoreOutcome::Paid, ""}, {StoreOutcome::Cancelled, ""}});
    hms.CallStatic("buyItem", std::string("gem_100"), std::string("po1"));
    hms.CallStatic("buyItem", std::string("gem_100"), std::string("po2"));
    EXPECT_EQ(pay.Take(), (std::vector<std::string>{"onBuyItemCallBack 0", "onBuyItemCallBack 2"}));
    EXPECT_TRUE(login.Take().empty());

    // The paid purchase is answered again until it is consumed.
    hms.CallStatic("queryPurchaseData");
    EXPECT_EQ(pay.Take(), std::vector<std::string>{"onBuyItemCallBack 0"});
    hms.CallStatic("consumePurchase", ScriptedStore::Owned(kHmsStore).at(0).json);
    hms.CallStatic("queryPurchaseData");
    EXPECT_TRUE(pay.Take().empty());
}

TEST_F(VynPayTest, FlexionAnswersAnUnpaidPurchaseWithItsCodeAndNoPurchase) {
    VynPay::Configure([](auto& s) { s.flexionFailureCode = 7; });
    JavaObject flexion(kFlexionSdkClass);
    flexion.CallStatic("initialize", Activity(),
                       pay.Listener(kFlexionListener, {"onInitCallBack", "onBuyItemCallBack"}));
    ScriptedStore::ScriptOutcomes({{StoreOutcome::Failed, ""}, {StoreOutcome::Cancelled, ""}});
    flexion.CallStatic("buyItem", std::string("gem_100"), std::string("po1"));
    flexion.CallStatic("buyItem", std::string("gem_100"), std::string("po2"));
    EXPECT_EQ(pay.Take(),
              (std::vector<std::string>{"onInitCallBack 0", "onBuyItemCallBack 7 null", "onBuyItemCallBack 2 null"}));
}

TEST_F(VynPayTest, TheChannelFrontAnswersEachOutcomeOnThePurchasesListener) {
    VynChannel::InstallVynSdk();
    const auto front = JavaClass(kVynSdkClass).CallStatic<JavaObject>("getInstance");
    ScriptedStore::ScriptOutcomes(
        {{StoreOutcome::Paid, ""}, {StoreOutcome::Cancelled, ""}, {StoreOutcome::Failed, "declined"}});
    const auto listener =
        pay.Listener("com.vyn.framework.listener.IPayBuyItemListener", {"onSuccess", "onCancel", "onFailed"});
    for (int i = 0; i < 3; ++i) {
        JavaObject order(kOrderInfoClass);
        order.Call("setGoodsId", std::string("gem_100"));
        order.Call("setSdkOrderId", "po" + std::to_string(i));
        front.Call("PayBuyItem", Activity(), order, listener);
    }
    EXPECT_EQ(pay.Take(), (std::vector<std::string>{"onSuccess", "onCancel", "onFailed declined"}));
    EXPECT_EQ(ScriptedStore::Purchases().at(2).payload, "po2");

    // The standing listener hears what is still owned when the front is asked.
    Recorder standing;
    front.Call("setPayListener", standing.Listener("com.vyn.framework.listener.IPayBuyItemListener", {"onSuccess"}));
    front.Call("QueryPurchase", Activity(), std::string());
    EXPECT_EQ(standing.Take(), std::vector<std::string>{"onSuccess"});
}

}  // namespace

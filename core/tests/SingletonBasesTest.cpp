#include <gtest/gtest.h>

#include <memory>

#include "core/Runtime/Utils/AwakeSingletonMonoBehaviour.h"
#include "core/Runtime/Utils/Singleton.h"
#include "host/object/World.h"
#include "host/testing/HostFixture.h"

namespace {

class App : public Qor::Utility::Singleton<App> {
public:
    App() { ++made; }
    // Counts constructions over the whole run and is never reset, so the expected values below
    // build on each other: 1, then 2 after the release, then 3.
    static inline int made = 0;
};

TEST(UtilitySingletonTest, InsReadsWithoutMakingAndIMakesOnce) {
    EXPECT_EQ(App::Ins(), nullptr);
    App& app = App::I();
    EXPECT_EQ(App::made, 1);
    EXPECT_EQ(App::Ins(), &app);
    EXPECT_EQ(&App::I(), &app);
    EXPECT_EQ(App::made, 1);

    App::Release();
    EXPECT_EQ(App::Ins(), nullptr);
    App& again = App::I();
    EXPECT_EQ(App::made, 2);
    EXPECT_EQ(App::Ins(), &again);

    auto registered = std::make_unique<App>();
    // The raw pointer is taken first, because registered is null once it has been moved into the
    // singleton.
    App* raw = registered.get();
    App::RegisterSingleton(std::move(registered));
    EXPECT_EQ(&App::I(), raw);  // the latest registration wins, nothing new is made
    EXPECT_EQ(App::made, 3);
    App::RegisterSingleton(nullptr);
    EXPECT_EQ(App::Ins(), nullptr);
}

class Hud : public Qor::AwakeSingletonMonoBehaviour<Hud> {};

class Radar : public Qor::AwakeSingletonMonoBehaviour<Radar> {
public:
    bool awoken = false;

protected:
    // An override must call the base Awake, which stores the instance; without it Instance() would
    // find nothing.
    void Awake() override {
        AwakeSingletonMonoBehaviour::Awake();
        awoken = true;
    }
};

class AwakeSingletonTest : public Host::Testing::HostFixture {
protected:
    int MissingLines() {
        return logs().Count("SingletonMonoBehaviour Object have no be init. type = ", Host::LogType::Error);
    }
};

TEST_F(AwakeSingletonTest, MissingInstanceLogsTheTypeAndReadsNull) {
    EXPECT_EQ(Hud::Instance(), nullptr);
    EXPECT_TRUE(logs().Contains("SingletonMonoBehaviour Object have no be init. type = ", Host::LogType::Error));
    EXPECT_TRUE(logs().Contains("Hud", Host::LogType::Error));

    Hud* hud = Create("hud")->AddComponent<Hud>();
    // The lookup before the component existed has already logged the error, so the log is cleared
    // for the count to start at 0.
    logs().Clear();
    EXPECT_EQ(Hud::Instance(), hud);
    EXPECT_EQ(MissingLines(), 0);

    hud->CleanInstance();
    EXPECT_EQ(Hud::Instance(), nullptr);
    EXPECT_EQ(MissingLines(), 1);
}

TEST_F(AwakeSingletonTest, TheFirstComponentOfTheLatestObjectWins) {
    Host::GameObject* one = Create("one");
    Radar* first = one->AddComponent<Radar>();
    Radar* second = one->AddComponent<Radar>();
    // Shows that the second component's Awake did run, so the first one is kept by choice of the
    // base class and not because the second was never asked.
    EXPECT_TRUE(second->awoken);
    EXPECT_EQ(Radar::Instance(), first);  // both awake steps store the object's first Radar

    Host::GameObject* inactive = Create("later");
    inactive->SetActive(false);
    Radar* later = inactive->AddComponent<Radar>();
    EXPECT_EQ(Radar::Instance(), first);  // not awoken while its object is inactive
    inactive->SetActive(true);
    EXPECT_EQ(Radar::Instance(), later);
}

TEST_F(AwakeSingletonTest, ADestroyedInstanceReadsNullWithoutTheLine) {
    // Being a separate type, Map has an instance slot of its own, which the components of the
    // other tests cannot fill.
    class Map : public Qor::AwakeSingletonMonoBehaviour<Map> {};
    Map* map = Create("map")->AddComponent<Map>();
    world().Destroy(map->gameObject());
    Step();
    logs().Clear();
    EXPECT_EQ(Map::Instance(), nullptr);
    // A destroyed instance is told apart from one that was never stored or was cleaned: it also
    // reads null, but without the error line.
    EXPECT_EQ(MissingLines(), 0);
}

}  // namespace

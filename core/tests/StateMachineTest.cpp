#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Runtime/GameState/StateMachine.h"

namespace {

using Strings = std::vector<std::string>;

struct Owner {
    Strings calls;
};

class Named : public Qor::IState<Owner*> {
public:
    explicit Named(std::string name) : name_(std::move(name)) {}
    void Init() override { ++inits; }
    void DeInit() override { ++inits; }
    void Enter(Owner* o) override { o->calls.push_back(name_ + ".Enter"); }
    void Execute(Owner* o) override { o->calls.push_back(name_ + ".Execute"); }
    void Exit(Owner* o) override { o->calls.push_back(name_ + ".Exit"); }
    int inits = 0;

private:
    std::string name_;
};

struct Fixture {
    Owner owner;
    Qor::StateMachine<Owner*> machine{&owner};
    Named a{"A"}, b{"B"}, global{"G"};
};

struct Case {
    const char* name;
    std::function<void(Fixture&)> script;
    Strings calls;
    // What is current and previous afterwards ("" for none).
    std::string current, previous;
};

std::string NameOf(const Fixture& f, const Qor::IState<Owner*>* s) {
    return s == &f.a ? "A" : s == &f.b ? "B" : s == &f.global ? "G" : "";
}

TEST(StateMachineTest, ScriptsGiveTheirCallsAndStates) {
    const std::vector<Case> cases = {
        {"change then the same state again",
         [](Fixture& f) {
             f.machine.ChangeState(&f.a);
             f.machine.ChangeState(&f.b);
             f.machine.ChangeState(&f.b);
         },
         {"A.Enter", "A.Exit", "B.Enter"},
         "B",
         "A"},
        {"change to none leaves only the global state",
         [](Fixture& f) {
             f.machine.SetGlobalState(&f.global);
             f.machine.ChangeState(&f.a);
             f.machine.ChangeState(nullptr);
             f.machine.Update();
         },
         {"A.Enter", "A.Exit", "G.Execute"},
         "",
         "A"},
        {"change to none with nothing current", [](Fixture& f) { f.machine.ChangeState(nullptr); }, {}, "", ""},
        {"revert twice comes back",
         [](Fixture& f) {
             f.machine.ChangeState(&f.a);
             f.machine.ChangeState(&f.b);
             f.machine.RevertToPreviousState();
             f.machine.RevertToPreviousState();
         },
         {"A.Enter", "A.Exit", "B.Enter", "B.Exit", "A.Enter", "A.Exit", "B.Enter"},
         "B",
         "A"},
        {"revert with no previous state",
         [](Fixture& f) {
             f.machine.SetCurrentState(&f.a);
             f.machine.RevertToPreviousState();
         },
         {"A.Exit"},
         "",
         "A"},
        {"the global state executes first",
         [](Fixture& f) {
             f.machine.ChangeState(&f.a);
             f.machine.SetGlobalState(&f.global);
             f.machine.Update();
             f.machine.Update();
         },
         {"A.Enter", "G.Execute", "A.Execute", "G.Execute", "A.Execute"},
         "A",
         ""},
        {"setting the states directly runs nothing",
         [](Fixture& f) {
             f.machine.SetCurrentState(&f.a);
             f.machine.SetPreviousState(&f.b);
         },
         {},
         "A",
         "B"},
    };
    for (const Case& c : cases) {
        Fixture f;
        c.script(f);
        EXPECT_EQ(f.owner.calls, c.calls) << c.name;
        EXPECT_EQ(NameOf(f, f.machine.CurrentState()), c.current) << c.name;
        EXPECT_EQ(NameOf(f, f.machine.PreviousState()), c.previous) << c.name;
        EXPECT_EQ(f.a.inits + f.b.inits + f.global.inits, 0) << c.name;
        EXPECT_EQ(f.machine.Owner(), &f.owner) << c.name;
    }
}

TEST(StateMachineTest, IsInStateComparesIdentity) {
    Fixture f;
    Named alsoA{"A"};
    f.machine.ChangeState(&f.a);
    EXPECT_TRUE(f.machine.IsInState(&f.a));
    EXPECT_FALSE(f.machine.IsInState(&alsoA));
    EXPECT_FALSE(f.machine.IsInState(nullptr));
}

}  // namespace

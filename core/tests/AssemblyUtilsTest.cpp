/*
 * Checks type lookup by name, by module, by interface and by base class against a small family of
 * types registered here. The lookups see types through their registrations, so the table of
 * registrations is as much a part of the expectations as the classes are. Some classes are
 * abstract on purpose, to show that a candidate which cannot be created raises an error instead of
 * being skipped. The game module name is shared state that the last test changes and sets again at
 * its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <typeindex>
#include <vector>

#include "core/Runtime/Utils/AssemblyUtils.h"
#include "host/reflect/TypeRegistration.h"

namespace AssemblyTest {

class IGreeter {
public:
    virtual ~IGreeter() = default;
    virtual std::string Hello() const = 0;
};
class EnglishGreeter : public IGreeter {
public:
    std::string Hello() const override { return "hello"; }
};
// Reaches IGreeter only through EnglishGreeter, which tests that indirect implementations are
// found.
class LoudGreeter : public EnglishGreeter {
public:
    std::string Hello() const override { return "HELLO"; }
};
class FrenchGreeter : public IGreeter {
public:
    std::string Hello() const override { return "bonjour"; }
};

class IBroken {
public:
    virtual ~IBroken() = default;
    virtual void Run() = 0;
};
// Leaves Run pure, so the single implementation registered for IBroken cannot be created.
class AbstractBroken : public IBroken {};

class Step {
public:
    virtual ~Step() = default;
    virtual std::string Name() const { return "Step"; }
};
class StepA : public Step {
public:
    std::string Name() const override { return "StepA"; }
};
// Two levels below Step, so a search limited to direct children would miss it.
class StepB : public StepA {
public:
    std::string Name() const override { return "StepB"; }
};
// Has no registered subclass, for the empty result.
class Lonely {
public:
    virtual ~Lonely() = default;
};
// Registered without a namespace prefix and in a module of its own.
struct NoNamespace {};
class Shape {
public:
    virtual ~Shape() = default;
};
// The only registered child of Shape, and abstract, so building Shape's children has to fail.
class AbstractShape : public Shape {
public:
    virtual double Area() const = 0;
};

}  // namespace AssemblyTest

namespace {

using namespace AssemblyTest;
using Host::RegisterType;
using Qor::AssemblyUtils;

// The order of the rows matters. LoudGreeter stands before FrenchGreeter, and the interface test
// expects that order once EnglishGreeter is excluded; sorting the rows by name would make
// "bonjour" come first.
const Host::TypeRegistration kTypes[] = {
    RegisterType<IGreeter>("QorTest.IGreeter").Module("Qor"),
    RegisterType<EnglishGreeter>("QorTest.EnglishGreeter").Implements<IGreeter>().Module("Qor"),
    RegisterType<LoudGreeter>("QorTest.LoudGreeter").Base<EnglishGreeter>().Module("Qor"),
    RegisterType<FrenchGreeter>("QorTest.FrenchGreeter").Implements<IGreeter>().Module("Qor"),
    RegisterType<IBroken>("QorTest.IBroken").Module("Qor"),
    RegisterType<AbstractBroken>("QorTest.AbstractBroken").Implements<IBroken>().Module("Qor"),
    RegisterType<Step>("QorTest.Steps.Step").Module("Qor"),
    RegisterType<StepA>("QorTest.Steps.StepA").Base<Step>().Module("Qor"),
    RegisterType<StepB>("QorTest.Steps.StepB").Base<StepA>().Module("Qor"),
    RegisterType<Lonely>("QorTest.Lonely").Module("Qor"),
    RegisterType<Shape>("QorTest.Shape").Module("Qor"),
    RegisterType<AbstractShape>("QorTest.AbstractShape").Base<Shape>().Module("Qor"),
    RegisterType<NoNamespace>("NoNamespace").Module("QorTestGame"),
};

// The namespace must match in full: StepB is not found under "QorTest" although its namespace
// "QorTest.Steps" begins with that, and an empty namespace does not act as a wildcard.
TEST(AssemblyUtilsTest, ClassesAreFoundByNameAndNamespace) {
    const struct {
        std::string name, nameSpace;
        bool exists;
    } cases[] = {
        {"EnglishGreeter", "", false},  // it lives in a namespace
        {"EnglishGreeter", "QorTest", true}, {"StepB", "QorTest", false},       {"StepB", "QorTest.Steps", true},
        {"NoNamespace", "", true},           {"NoNamespace", "QorTest", false}, {"Missing", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AssemblyUtils::CheckClassExist(c.name, c.nameSpace), c.exists) << c.nameSpace << "." << c.name;
}

// The first predicate picks modules and the second picks types within them. NoNamespace comes last
// because its module follows "Qor".
TEST(AssemblyUtilsTest, TypesAreFoundInModuleOrderThenTypeOrder) {
    const auto found = AssemblyUtils::FindTypesInAssemblies(
        [](const Host::ModuleInfo& m) { return m.name == "Qor" || m.name == "QorTestGame"; },
        [](const Host::TypeInfo& t) { return t.Namespace() == "QorTest.Steps" || t.Name() == "NoNamespace"; });
    std::vector<std::string> names;
    for (const auto* t : found) names.push_back(t->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Step", "StepA", "StepB", "NoNamespace"}));
}

// Each row excludes one more class, so the answer moves to the next candidate: EnglishGreeter,
// LoudGreeter, FrenchGreeter, then none. Excluding a class does not exclude its subclasses.
TEST(AssemblyUtilsTest, AnInterfaceGivesItsFirstImplementationNotExcluded) {
    const struct {
        std::vector<std::type_index> exclude;
        std::string hello;  // "" for none
    } cases[] = {
        {{}, "hello"},
        {{typeid(EnglishGreeter)}, "HELLO"},  // a subclass of an implementation counts
        {{typeid(EnglishGreeter), typeid(LoudGreeter)}, "bonjour"},
        {{typeid(EnglishGreeter), typeid(LoudGreeter), typeid(FrenchGreeter)}, ""},
    };
    for (const auto& c : cases) {
        auto made = AssemblyUtils::GetNewInstanceOfInterface<IGreeter>(c.exclude);
        // A null result is mapped to the empty string, which no greeter returns.
        EXPECT_EQ(made ? made->Hello() : "", c.hello);
    }
    // Having only an abstract candidate is an error, unlike having no candidate left, which gives
    // null.
    EXPECT_THROW(AssemblyUtils::GetNewInstanceOfInterface<IBroken>({}), Qor::MissingMethodException);
}

// The base itself is not in the result, although Step could be created.
TEST(AssemblyUtilsTest, ChildTypesIncludeSubclassesOfSubclasses) {
    std::vector<std::string> names;
    for (const auto& step : AssemblyUtils::GetChildTypeObjectList<Step>()) names.push_back(step->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"StepA", "StepB"}));
    EXPECT_TRUE(AssemblyUtils::GetChildTypeObjectList<Lonely>().empty());
    EXPECT_THROW(AssemblyUtils::GetChildTypeObjectList<Shape>(), Qor::MissingMethodException);
}

TEST(AssemblyUtilsTest, TheGameModuleIsFoundByItsNameAndKept) {
    // Setting an unknown name is accepted; the error appears at the lookup. The failed lookup must
    // not be remembered, since the next name has to work.
    AssemblyUtils::SetGameModuleName("NoSuchModule");
    EXPECT_THROW(AssemblyUtils::GetGameAssembly(), Qor::InvalidOperationException);
    AssemblyUtils::SetGameModuleName("QorTestGame");
    const Host::ModuleInfo& game = AssemblyUtils::GetGameAssembly();
    EXPECT_EQ(game.name, "QorTestGame");
    // Compares addresses: the second call must return the same module object, not an equal one.
    EXPECT_EQ(&AssemblyUtils::GetGameAssembly(), &game);
    // The name outlives this test, so the test module's name is not left behind for others.
    AssemblyUtils::SetGameModuleName("Game");
}

}  // namespace

/*
 * Registers a small family of classes and enumerations through static objects and then checks what
 * the registry reports about them. The registrations run from top to bottom before the tests do,
 * and several expected lists depend on that order. Most tests look a type up, wrap an object in an
 * Instance and reach its members by name. The last one needs a live game object and so uses the
 * host fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/base/EnumNames.h"
#include "host/base/Format.h"
#include "host/reflect/TypeRegistration.h"
#include "host/reflect/TypeRegistry.h"
#include "host/testing/HostFixture.h"

namespace ReflectTest {

// Abstract, so the registry cannot create one. The virtual destructor lets a unique_ptr to this
// interface delete a Puppy.
class ISavable {
public:
    virtual ~ISavable() = default;
    virtual int SaveVersion() const = 0;
};

// The values have gaps, so a mix-up of an enumerator's value with its position would show: High is
// 5 but stands at position 1.
enum class Rank { Low = 1, High = 5, Top = 9 };
// Registered without a member list, and with one that stores other names than the members'.
enum class Diet { Grass = 2, Meat = 4 };
HOST_ENUM_NAMES(Diet, Grass, Meat);
enum class Coat { Short, Long };
HOST_ENUM_NAMES(Coat, Short, Long);

class Animal {
public:
    virtual ~Animal() = default;
    int legs = 4;
    int Age() const { return age_; }
    void SetAge(int a) { age_ = a; }
    std::string Kind() const { return "animal"; }
    void Sleep() { ++naps; }
    int naps = 0;

protected:
    float weight_ = 2.5f;

private:
    // Dog has a private field of the same name with another text, which shows whose field a lookup
    // reached.
    std::string secret_ = "base secret";
    int age_ = 1;
    HOST_REFLECTED;
};

// With two polymorphic bases, the ISavable part does not lie at the start of a Dog, so a pointer
// to it has to be adjusted.
class Dog : public Animal, public ISavable {
public:
    int SaveVersion() const override { return 3; }
    Rank rank = Rank::Low;
    bool Good() const { return true; }
    void Fetch(int count) { fetched += count; }
    void Name(const std::string& n) { name = n; }
    int fetched = 0;
    std::string name;

private:
    std::string secret_ = "dog secret";
    HOST_REFLECTED;
};

// Adds nothing of its own, so members found through Puppy come from Dog or Animal.
class Puppy : public Dog {};

// Members whose values compare, and one whose values do not.
struct Tag {
    int id = 0;
};
struct Pen {
    std::vector<int> counts;
    std::vector<Tag> tags;
    float fill = 0.0f;
    Tag tag;
};

// As the initialiser of a static member of Animal, this expression may name Animal's private and
// protected members; a free variable could not.
const Host::TypeRegistration Animal::reflection_ = Host::RegisterType<Animal>("Zoo.Animals.Animal")
                                                       .Module("Zoo")
                                                       .Field("legs", &Animal::legs)
                                                       .Field("weight_", &Animal::weight_, Host::Visibility::Protected)
                                                       .Field("secret_", &Animal::secret_, Host::Visibility::Private)
                                                       .Property("Age", &Animal::Age, &Animal::SetAge)
                                                       .Property("Kind", &Animal::Kind)
                                                       .Method("Sleep", &Animal::Sleep);
const Host::TypeRegistration Dog::reflection_ = Host::RegisterType<Dog>("Zoo.Animals.Dog")
                                                    .Module("Zoo")
                                                    .Base<Animal>()
                                                    .Implements<ISavable>()
                                                    .Serializable()
                                                    .Field("rank", &Dog::rank)
                                                    .Field("secret_", &Dog::secret_, Host::Visibility::Private)
                                                    .Property("Good", &Dog::Good)
                                                    .Method("Fetch", &Dog::Fetch)
                                                    .Method("Name", &Dog::Name);
namespace {
// Comes after Animal and Dog and before Puppy, which fixes its place in the expected module list.
const Host::TypeRegistration kSavable = Host::RegisterType<ISavable>("Zoo.ISavable").Module("Zoo");
// Given no module, so Pen is missing from the expected list of "Zoo".
const Host::TypeRegistration kPen = Host::RegisterType<Pen>("Zoo.Pen")
                                        .Field("counts", &Pen::counts)
                                        .Field("tags", &Pen::tags)
                                        .Field("fill", &Pen::fill)
                                        .Field("tag", &Pen::tag);
const Host::TypeRegistration kPuppy = Host::RegisterType<Puppy>("Zoo.Animals.Puppy").Module("Zoo").Base<Dog>();
const Host::EnumRegistration kRank =
    Host::RegisterEnum<Rank>("Zoo.Rank").Value("Low", Rank::Low).Value("High", Rank::High).Value("Top", Rank::Top);
// No values are given here, so the table comes from the names declared with HOST_ENUM_NAMES.
const Host::EnumRegistration kDiet = Host::RegisterEnum<Diet>("Zoo.Diet");
// Gives one value under a name in lower case, so the table differs from the declared names in both
// spelling and number.
const Host::EnumRegistration kCoat = Host::RegisterEnum<Coat>("Zoo.Coat").Value("short", Coat::Short);

using namespace Host;

std::vector<std::string> Names(const std::vector<const TypeInfo*>& types) {
    std::vector<std::string> out;
    for (const TypeInfo* t : types) out.push_back(t->FullName());
    return out;
}

// Both parts describe the complete object: typeid looks through the pointer at the real type, and
// dynamic_cast to void* gives the address where that object starts. A Puppy passed as Animal*
// therefore comes out as a Puppy. `a` must not be null, as typeid would throw.
Instance Of(Animal* a) {
    return {TypeRegistry::Of(typeid(*a)), dynamic_cast<void*>(a)};
}

TEST(TypeRegistryTest, TypesByNameWithTheirChainModulesAndFactories) {
    const TypeInfo* dog = TypeRegistry::Find("Zoo.Animals.Dog");
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(TypeRegistry::Find("Dog"), dog);
    // Neither a full nor a short name: leaving out a middle part of the namespace does not match.
    EXPECT_EQ(TypeRegistry::Find("Zoo.Dog"), nullptr);
    EXPECT_EQ(dog->Name(), "Dog");
    EXPECT_EQ(dog->Namespace(), "Zoo.Animals");
    EXPECT_EQ(dog->BaseType(), TypeRegistry::Of<Animal>());
    EXPECT_EQ(Names(dog->Interfaces()), (std::vector<std::string>{"Zoo.ISavable"}));
    EXPECT_TRUE(dog->IsSerializable());
    EXPECT_FALSE(TypeRegistry::Of<Animal>()->IsSerializable());

    const TypeInfo* animal = TypeRegistry::Of<Animal>();
    const TypeInfo* savable = TypeRegistry::Of<ISavable>();
    // Puppy is listed although its direct base is Dog, and Animal itself is not.
    EXPECT_EQ(Names(TypeRegistry::DerivedTypes(*animal)),
              (std::vector<std::string>{"Zoo.Animals.Dog", "Zoo.Animals.Puppy"}));
    EXPECT_TRUE(TypeRegistry::DerivedTypes(*TypeRegistry::Of<Puppy>()).empty());
    // Puppy has the interface through Dog, not by its own registration.
    EXPECT_TRUE(TypeRegistry::Of<Puppy>()->IsAssignableTo(*savable));
    EXPECT_FALSE(animal->IsAssignableTo(*savable));
    const ModuleInfo* zoo = TypeRegistry::FindModule("Zoo");
    ASSERT_NE(zoo, nullptr);
    EXPECT_EQ(Names(zoo->types),
              (std::vector<std::string>{"Zoo.Animals.Animal", "Zoo.Animals.Dog", "Zoo.ISavable", "Zoo.Animals.Puppy"}));

    // A new instance seen through its interface: the pointer adjusts to the interface's part.
    std::unique_ptr<ISavable> made = TypeRegistry::Of<Puppy>()->CreateAs<ISavable>();
    ASSERT_NE(made, nullptr);
    // Calling through the interface pointer shows that it was adjusted: the answer 3 comes from
    // Dog's override.
    EXPECT_EQ(made->SaveVersion(), 3);
    EXPECT_NE(dynamic_cast<Puppy*>(made.get()), nullptr);
    EXPECT_FALSE(savable->CanCreate());
    // An Animal could be created, but it is no ISavable, so the result is null.
    EXPECT_EQ(animal->CreateAs<ISavable>(), nullptr);
}

TEST(TypeRegistryTest, MembersByNameFollowTheVisibilityRules) {
    Puppy puppy;
    // Taken through Animal*, so the members below are looked up on Puppy, the real type.
    const Instance p = Of(&puppy);
    ASSERT_TRUE(p);
    const TypeInfo& type = *p.type;
    struct Case {
        const char* name;
        bool found;
    };
    // Private members of bases are not found through a derived type; protected and public ones are.
    for (const Case& c : {Case{"legs", true}, Case{"weight_", true}, Case{"secret_", false}, Case{"rank", true},
                          Case{"Age", true}, Case{"nothing", false}}) {
        EXPECT_EQ(type.FindMember(c.name) != nullptr, c.found) << c.name;
    }
    // Dog's own private field is found through Dog, and reads Dog's value, not Animal's.
    Dog dog;
    const MemberInfo* secret = TypeRegistry::Of<Dog>()->FindField("secret_");
    ASSERT_NE(secret, nullptr);
    EXPECT_EQ(*As<std::string>(secret->GetValue(Of(&dog))), "dog secret");
    // The same Dog object read through Animal's entry gives the base's text, so the two fields of
    // one name stay apart.
    EXPECT_EQ(*As<std::string>(TypeRegistry::Of<Animal>()->FindField("secret_")->GetValue(Of(&dog))), "base secret");

    const MemberInfo* age = type.FindProperty("Age");
    const MemberInfo* kind = type.FindProperty("Kind");
    EXPECT_TRUE(age->CanRead() && age->CanWrite());
    EXPECT_TRUE(kind->CanRead());
    EXPECT_FALSE(kind->CanWrite());
    EXPECT_TRUE(age->SetValue(p, Any(7)));
    EXPECT_EQ(puppy.Age(), 7);
    EXPECT_FALSE(age->SetValue(p, Any(7.0f)));  // exact type only
    // The value has the right type here; it is refused because Kind has no setter.
    EXPECT_FALSE(kind->SetValue(p, Any(std::string("x"))));
    EXPECT_TRUE(type.FindField("legs")->SetValue(p, Any(3)));
    EXPECT_EQ(puppy.legs, 3);
    EXPECT_EQ(*As<Rank>(type.FindField("rank")->GetValue(p)), Rank::Low);

    std::vector<std::string> props;
    for (const MemberInfo* m : type.PublicProperties()) props.push_back(m->name);
    // The nearest class comes first: Good is from Dog, Age and Kind from Animal in the order they
    // were registered.
    EXPECT_EQ(props, (std::vector<std::string>{"Good", "Age", "Kind"}));
}

TEST(TypeRegistryTest, MemberValuesCompareByValue) {
    const TypeInfo* pen = TypeRegistry::Of<Pen>();
    const MemberInfo* counts = pen->FindField("counts");
    const MemberInfo* fill = pen->FindField("fill");
    EXPECT_TRUE(counts->equals(Any(std::vector<int>{1, 2}), Any(std::vector<int>{1, 2})));
    EXPECT_FALSE(counts->equals(Any(std::vector<int>{1, 2}), Any(std::vector<int>{1, 2, 3})));
    // An empty list is a value and an empty Any is none, so they differ, while two empty ones are
    // equal.
    EXPECT_FALSE(counts->equals(Any(std::vector<int>{}), Any()));
    EXPECT_TRUE(counts->equals(Any(), Any()));
    EXPECT_FALSE(fill->equals(Any(1.0f), Any(1)));  // another type equals nothing
    // Differs from ==, by which NaN is unequal even to itself.
    EXPECT_TRUE(fill->equals(Any(std::nanf("")), Any(std::nanf(""))));
    EXPECT_TRUE(TypeRegistry::Of<Animal>()->FindProperty("Age")->CanCompare());
    // Values without == (and lists of them) have no equality.
    EXPECT_FALSE(pen->FindField("tag")->CanCompare());
    // A list is compared item by item, so without equality for Tag there is none for a list of
    // them.
    EXPECT_FALSE(pen->FindField("tags")->CanCompare());
}

TEST(TypeRegistryTest, MethodsByNameThroughTheBaseChainWithExactArguments) {
    Puppy p;
    const TypeInfo* t = TypeRegistry::Of<Puppy>();
    const MethodInfo* sleep = t->FindMethod("Sleep");
    const MethodInfo* fetch = t->FindMethod("Fetch");
    const MethodInfo* name = t->FindMethod("Name");
    ASSERT_TRUE(sleep && fetch && name);
    EXPECT_EQ(t->FindMethod("Bark"), nullptr);
    EXPECT_FALSE(sleep->TakesArgument());
    EXPECT_EQ(fetch->parameterType, std::type_index(typeid(int)));
    EXPECT_EQ(name->parameterType, std::type_index(typeid(std::string)));

    EXPECT_TRUE(sleep->Invoke(Of(&p), Any(7)));  // a method without a parameter ignores it
    EXPECT_TRUE(fetch->Invoke(Of(&p), Any(3)));
    EXPECT_FALSE(fetch->Invoke(Of(&p), Any(3.0f)));  // no conversions
    // A method with a parameter refuses a call without an argument.
    EXPECT_FALSE(fetch->Invoke(Of(&p)));
    EXPECT_TRUE(name->Invoke(Of(&p), Any(std::string("Rex"))));
    EXPECT_EQ(p.naps, 1);
    // Still 3 after one accepted and two refused calls, so a refused call does not run the method.
    EXPECT_EQ(p.fetched, 3);
    EXPECT_EQ(p.name, "Rex");

    Animal plain;  // a base instance has no derived method to call
    EXPECT_FALSE(fetch->Invoke(Of(&plain), Any(1)));
}

TEST(TypeRegistryTest, EnumTables) {
    const EnumInfo* rank = TypeRegistry::FindEnum("Zoo.Rank");
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(TypeRegistry::EnumOf(typeid(Rank)), rank);
    EXPECT_EQ(rank->Values().size(), 3u);
    // Parse gives the enumerator's value, not its position in the table.
    EXPECT_EQ(rank->Parse("High"), 5);
    EXPECT_EQ(rank->Parse("high"), std::nullopt);  // case-sensitive
    EXPECT_TRUE(rank->IsDefined(9));
    EXPECT_FALSE(rank->IsDefined(2));
    EXPECT_TRUE(rank->IsDefined("Top"));
    EXPECT_EQ(rank->NameOf(1), "Low");
    EXPECT_EQ(rank->NameOf(4), std::nullopt);
    // Formatted text names a registered enumerator; a value without a name stays a number.
    EXPECT_EQ(Format("{0} {1} {2:D}", Rank::High, static_cast<Rank>(4), Rank::Top), "High 4 9");
}

TEST(TypeRegistryTest, EnumTablesFromDeclaredNames) {
    using Values = std::vector<std::pair<std::string, std::int64_t>>;
    EXPECT_EQ(TypeRegistry::FindEnum("Zoo.Diet")->Values(), (Values{{"Grass", 2}, {"Meat", 4}}));
    EXPECT_EQ(TypeRegistry::FindEnum("Zoo.Diet")->Parse("Meat"), 4);
    // Values given at registration replace the declared names: "Short" has become "short", and
    // Long is not in the table.
    EXPECT_EQ(TypeRegistry::FindEnum("Zoo.Coat")->Values(), (Values{{"short", 0}}));
    // Long is still printed by name, so Format finds names that the registered table lacks.
    EXPECT_EQ(Format("{0} {1}", Diet::Meat, Coat::Long), "Meat Long");
}

class Speaker : public Behaviour {
public:
    // The registration below does not mention this number; the test checks that a component
    // created by name still gets it.
    static constexpr int ExecutionOrder = -5;
    int volume = 1;
};
const TypeRegistration kSpeaker =
    RegisterType<Speaker>("Zoo.Speaker").Base<Behaviour>().Field("volume", &Speaker::volume);

class AddByNameTest : public Testing::HostFixture {};

TEST_F(AddByNameTest, ComponentsByTypeName) {
    GameObject* go = Create("speaker");
    Component* c = TypeRegistry::AddComponent(*go, "Zoo.Speaker");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(go->GetComponent<Speaker>(), c);
    // The cast relies on the check above, which showed that `c` is the object's Speaker.
    EXPECT_EQ(static_cast<Speaker*>(c)->ExecutionOrderValue(), -5);
    EXPECT_EQ(TypeRegistry::AddComponent(*go, "Zoo.Animals.Dog"), nullptr);  // not a component
    EXPECT_EQ(TypeRegistry::AddComponent(*go, "Zoo.Nothing"), nullptr);
    // The two are the object's transform and the one Speaker; the refused requests added nothing.
    EXPECT_EQ(go->components().size(), 2u);
    // The registration names Behaviour alone, so the way to Component runs through the host's own
    // base types.
    EXPECT_TRUE(TypeRegistry::Of<Speaker>()->IsSubclassOf(*TypeRegistry::Of<Component>()));
}

}  // namespace
}  // namespace ReflectTest

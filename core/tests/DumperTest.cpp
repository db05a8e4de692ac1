/*
 * Checks the exact text that Dumper::DumpAsString builds for plain values, collections, registered
 * objects, an unregistered type and a cyclic graph, then the text of profiler samples and of the
 * debug monitor. Message and Node reach the dumper through their static registrations, which must
 * be in place before a test runs. Separators are part of the expected texts, so a changed comma or
 * space in the dumper fails these tests.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "core/Runtime/Common/Dumper.h"
#include "core/Runtime/Common/ObjectDebugMonitor.h"
#include "core/Runtime/Common/QorProfiler.h"
#include "host/object/GameObject.h"
#include "host/reflect/TypeRegistration.h"
#include "host/testing/HostFixture.h"
#include "host/testing/LogCapture.h"

namespace {

struct Message {
    int Id() const { return 7; }
    std::string Name() const { return "hi"; }
    // Throws so that the dump has to replace this one value and carry on with the properties
    // registered after it.
    int Broken() const { throw std::runtime_error("no value"); }
    std::vector<Host::Any> Items() const { return {Host::Any(1), Host::Any(std::string("x"))}; }
};
const Host::TypeRegistration messageType = Host::RegisterType<Message>("Test.Message")
                                               .Property("Id", &Message::Id)
                                               .Property("Broken", &Message::Broken)
                                               .Property("Name", &Message::Name)
                                               .Property("Items", &Message::Items);

// A node that holds its parent and its parent's child: a cycle.
struct Node {
    // Not owned: the cycle test links two nodes on its own stack.
    Node* next = nullptr;
    // Pairs the pointer with Node's registered type, which lets the dumper descend into the next
    // node.
    Host::Any Next() const { return Host::Any(Host::Instance{Host::TypeRegistry::Of<Node>(), next}); }
};
const Host::TypeRegistration nodeType = Host::RegisterType<Node>("Test.Node").Property("Next", &Node::Next);

struct Opaque {};

TEST(DumperTest, FormatsEachKindOfValue) {
    using Any = Host::Any;
    struct Case {
        Any value;
        const char* text;
    };
    // A separator follows each element, the last one included, and null brings a comma without a
    // space. A map entry is the dumped key, a colon and the dumped value, so key "k" with value 3
    // reads ["k", :3, ].
    const Case cases[] = {
        {Any(), "null,"},
        {Any(std::vector<Any>{Any(1), Any(2)}), "[1, 2, ]"},
        {Any(std::vector<std::string>{"a"}), "[\"a\", ]"},
        {Any(std::string("s")), "\"s\", "},
        {Any(true), "True, "},
        {Any(1.5f), "1.5, "},
        {Any(std::map<std::string, Any>{{"k", Any(3)}}), "{[\"k\", :3, ]}"},
        {Any(Dumper::Pairs{{Any(1), Any()}}), "{[1, :null,]}"},
    };
    for (const Case& c : cases) EXPECT_EQ(Dumper::DumpAsString(c.value, "> "), std::string("> ") + c.text);
}

TEST(DumperTest, ClassInstanceListsPublicPropertiesAndSurvivesAFailingGetter) {
    const Message message;
    EXPECT_EQ(Dumper::DumpAsString(message, "msg: "),
              "msg: <Message>{Id:7, Broken:找不到值(属性),Name:\"hi\", Items:[1, \"x\", ]}");
}

TEST(DumperTest, UnsupportedTypeWarnsAndUsesItsText) {
    Host::Testing::LogCapture log;
    const std::string text = Dumper::DumpAsString(Host::Any(Opaque{}));
    EXPECT_TRUE(log.Contains("unsupport type: ", Host::LogType::Warning));
    EXPECT_TRUE(text.ends_with(", ")) << text;
}

TEST(DumperTest, CyclesEndInAFailureAfterWhatWasWritten) {
    Node a, b;
    a.next = &b;
    b.next = &a;
    // The walk goes a, b, a, b until the depth limit of 64 stops it, and the failure text follows
    // the partial output.
    const std::string text = Dumper::DumpAsString(a, "cycle ");
    EXPECT_TRUE(text.starts_with("cycle <Node>{Next:<Node>{Next:<Node>{")) << text.substr(0, 80);
    EXPECT_NE(text.find("Dump Failed: object graph nested deeper than 64"), std::string::npos);
    // The shared builder starts afresh for the next dump.
    EXPECT_EQ(Dumper::DumpAsString(Host::Any(), "again "), "again null,");
}

TEST(ProfileSampleTest, FormatsTimesAndSizes) {
    // Exactly 1024 of a unit stays in that unit: 1024 gives 1024.00B and 1048576 gives 1024.00KB,
    // while 1536 / 1024 gives 1.50KB.
    const std::pair<double, const char*> sizes[] = {{1536, "1.50KB"},
                                                    {1024, "1024.00B"},
                                                    {3.5 * 1048576, "3.50MB"},
                                                    {1048576, "1024.00KB"},
                                                    {2.0 * 1073741824 + 1, "2.00GB"}};
    for (const auto& [bytes, text] : sizes) {
        Qor::QorProfiler::ProfileSample sample;
        sample.m_pGcAlloc = bytes;
        EXPECT_EQ(sample.GetFormatedGcSize(), text) << bytes;
    }
    Qor::QorProfiler::ProfileSample sample;
    sample.m_pTimes = 12.375;
    EXPECT_EQ(sample.GetFormatedTimes(), "12.38ms");
}

using ObjectDebugMonitorTest = Host::Testing::HostFixture;

TEST_F(ObjectDebugMonitorTest, ShowsItsTargetOrNull) {
    auto* monitor = Create("Monitor")->AddComponent<Qor::ObjectDebugMonitor>();
    EXPECT_EQ(monitor->ToString(), "null");
    monitor->SetTarget(Host::Any(std::string("pool of 3")));
    EXPECT_EQ(monitor->ToString(), "pool of 3");
    // Runs a frame with a target set; nothing is checked after it beyond the frame completing.
    Step();
}

}  // namespace

/*
 * Exercises the stream, file, directory, XML and JSON helpers of Qor::Common. Disk tests use the
 * fixture: Put lays down input beneath TempDir(), PathOf supplies the path, and the helper's
 * answer is checked. Stream tests skip the disk and compare the bytes held by a MemoryStream.
 * Where failure is reported by logging instead of an exception, a LogCapture is alive across the
 * call.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/Runtime/IO/StreamErrors.h"
#include "core/Runtime/Common/CommonData.h"
#include "core/Runtime/Common/CommonFiles.h"
#include "core/Runtime/Common/MemoryStream.h"
#include "host/base/Xml.h"
#include "host/storage/AtomicFile.h"
#include "host/testing/HostFixture.h"

namespace {

namespace Common = Qor::Common;
using Qor::MemoryStream;
namespace fs = std::filesystem;

class CommonFilesTest : public Host::Testing::HostFixture {
protected:
    std::string PathOf(const std::string& relative) const { return (fs::path(TempDir()) / relative).string(); }
    // Parent directories are created first because ofstream does not make them. Binary mode
    // prevents newline translation, so file lengths match the literals. The temporary stream
    // closes at the end of its statement, so the file is complete on return.
    void Put(const std::string& relative, std::string_view bytes) const {
        fs::create_directories(fs::path(PathOf(relative)).parent_path());
        std::ofstream(PathOf(relative), std::ios::binary) << bytes;
    }
};

TEST(CommonStreamTest, CopyToChecksInOrderThenCopies) {
    MemoryStream closed;
    closed.Close();
    MemoryStream readOnly("r", {.readable = true, .writable = false});
    MemoryStream writeOnly("", {.readable = false, .writable = true});
    MemoryStream any;

    // Folds the outcome of a copy into one string, so a row checks both the kind of exception and
    // its details.
    const auto message = [](Qor::Stream& source, Qor::Stream* destination) -> std::string {
        try {
            Common::CopyTo(source, destination);
        } catch (const Qor::ArgumentNullException& e) {
            return "null " + e.ParamName();
        } catch (const Qor::ObjectDisposedException& e) {
            return "closed " + e.ObjectName() + " " + e.Message();
        } catch (const Qor::NotSupportedException& e) {
            return std::string("unsupported ") + e.what();
        }
        return "copied";
    };
    // Each row fails two checks at once; the earlier check must win.
    EXPECT_EQ(message(closed, nullptr), "null destination");
    // A closed source is reported with an empty object name, hence the two spaces after "closed";
    // a closed target is named "destination".
    EXPECT_EQ(message(closed, &closed), "closed  CopyTo() : ObjectDisposed_StreamClosed");
    EXPECT_EQ(message(writeOnly, &closed), "closed destination CopyTo() : ObjectDisposed_StreamClosed");
    EXPECT_EQ(message(writeOnly, &readOnly), "unsupported CopyTo() : NotSupported_UnreadableStream");
    EXPECT_EQ(message(readOnly, &readOnly), "unsupported CopyTo() : NotSupported_UnwritableStream");

    // The payload is 200003 = 48 * 4096 + 3395 bytes, so a copy in blocks of 4096 has to loop and
    // finish on a partial block.
    const std::string big(200000, 'x');
    MemoryStream source(big + "end");
    Common::CopyTo(source, &any, 4096);
    EXPECT_EQ(any.Bytes(), big + "end");
    MemoryStream again("z");
    EXPECT_THROW(Common::CopyTo(again, &any, 0), std::out_of_range);
}

TEST(CommonStreamTest, StringStreamHoldsUtf8WithoutMark) {
    const std::unique_ptr<Qor::Stream> stream = Common::String2Stream("héllo");
    ASSERT_TRUE(stream->CanRead());
    EXPECT_FALSE(stream->CanWrite());
    MemoryStream out;
    Common::CopyTo(*stream, &out);
    // The é becomes the two bytes C3 A9, and nothing stands before the h.
    EXPECT_EQ(out.Bytes(), "h\xC3\xA9llo");
}

TEST_F(CommonFilesTest, WriteAddsMarkAndReadTextTakesItOff) {
    const std::string path = PathOf("notes/one.txt");
    Common::Write(path, "第一行\nline");
    // Read raw, because ReadText would hide the mark being checked.
    const std::optional<std::string> raw = Host::ReadWholeFile(path);
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(Common::ReadText(path), "第一行\nline");
    // A shorter second text shows that Write replaces the file; otherwise the tail of the first
    // text would remain.
    Common::Write(path, "shorter");
    EXPECT_EQ(Common::ReadText(path), "shorter");

    Put("plain.txt", "no mark");
    EXPECT_EQ(Common::ReadText(PathOf("plain.txt")), "no mark");
    // The length 6 is given explicitly because the literal contains zero bytes, at which a plain C
    // string would end. FF FE marks little-endian UTF-16.
    Put("wide.txt", std::string("\xFF\xFEh\0i\0", 6));
    EXPECT_EQ(Common::ReadText(PathOf("wide.txt")), "hi");
    EXPECT_THROW(Common::ReadText(PathOf("missing.txt")), std::runtime_error);
}

TEST_F(CommonFilesTest, DirectoriesAndTreeComparison) {
    Put("a/x.txt", "12");
    Put("a/sub/y.txt", "345");
    Put("b/sub/y.txt", "abc");
    Put("b/x.txt", "ab");
    fs::create_directories(PathOf("a/empty"));
    std::vector<std::string> names = Common::GetSubDirectoryNames(PathOf("a"));
    // Directory listing order is unspecified, so sort before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"empty", "sub"}));

    // The contents differ and only a has an empty directory, yet the trees match: files are
    // compared by relative name and length.
    EXPECT_TRUE(Common::CompareFileDirectory(PathOf("a"), PathOf("b")));
    // Two missing directories count as equal; one missing directory does not.
    EXPECT_TRUE(Common::CompareFileDirectory(PathOf("none1"), PathOf("none2")));
    EXPECT_FALSE(Common::CompareFileDirectory(PathOf("a"), PathOf("none")));
    Put("b/x.txt", "abc");  // same name, other length
    EXPECT_FALSE(Common::CompareFileDirectory(PathOf("a"), PathOf("b")));
    Put("b/x.txt", "ab");
    // An extra file of zero length still makes the trees differ.
    Put("b/sub/z.txt", "");
    EXPECT_FALSE(Common::CompareFileDirectory(PathOf("a"), PathOf("b")));
}

struct Settings {
    int level = 0;
    std::string name;
};
// nlohmann::json finds this by argument-dependent lookup, so it must stay in the namespace of
// Settings. at() throws on a missing key and get_to on a wrong type.
void from_json(const nlohmann::json& j, Settings& s) {
    j.at("level").get_to(s.level);
    j.at("name").get_to(s.name);
}

TEST(CommonDataTest, XmlAttributesAndSafeJson) {
    const auto doc = Host::ParseXml("<root><item id=\"7\" name=\"sword\"/></root>");
    ASSERT_TRUE(doc);
    const pugi::xml_node item = doc->child("root").child("item");
    EXPECT_EQ(Common::ParseXmlNodeAttribute(item, "name", "none"), "sword");
    EXPECT_EQ(Common::ParseXmlNodeAttribute(item, "kind", "none"), "none");
    const auto toInt = [](const std::string& s) { return std::stoi(s); };
    EXPECT_EQ(Common::ParseXmlNodeAttribute(item, "id", -1, toInt), 7);
    EXPECT_EQ(Common::ParseXmlNodeAttribute(item, "count", -1, toInt), -1);

    pugi::xml_document out;
    // The list is read as name and value pairs; the last name has no partner and gets an empty
    // value.
    Common::WriteElementAttribute(out, "e", {"a", "1", "b"});
    EXPECT_STREQ(out.child("e").attribute("a").value(), "1");
    // Needed before the value check, since pugixml also gives "" for an attribute that does not
    // exist.
    ASSERT_TRUE(out.child("e").attribute("b"));
    EXPECT_STREQ(out.child("e").attribute("b").value(), "");

    const Settings s = Common::SafeDeserialize<Settings>(R"({"level": 3, "name": "hard"})");
    EXPECT_EQ(s.level, 3);
    EXPECT_EQ(s.name, "hard");
    Host::Testing::LogCapture log;
    // Empty text gives a default Settings silently, while text that fails to convert gives a
    // default and an error quoting the input.
    EXPECT_EQ(Common::SafeDeserialize<Settings>("").level, 0);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(Common::SafeDeserialize<Settings>(R"({"level": "x"})").level, 0);
    EXPECT_TRUE(log.Contains("Failed to deserialize {\"level\": \"x\"}: ", Host::LogType::Error));
}

}  // namespace

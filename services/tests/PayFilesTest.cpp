// The payment facade's local files: the binary list codec on its own (our lists, lists in the form a
// runtime writes, every cut and foreign record refused), then the pending-order file and the
// completed-payment files as the facade keeps them in a host's persistent folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "host/base/Log.h"
#include "host/storage/Folders.h"
#include "host/testing/HostFixture.h"
#include "host/testing/ManualClock.h"
#include "services/Runtime/Pay/SDKPayV3.h"
#include "services/Runtime/Utils/GlobalUtil.h"
#include "services/Runtime/Utils/LogUtil.h"
#include "services/Runtime/Utils/VynSettings.h"

namespace {

namespace fs = std::filesystem;
using Vyn::PaymentRecord;
using Vyn::SDKPayV3;
namespace Codec = Vyn::CompletePaymentCodec;

// A record is an ordered list of key/value pairs, so tests compare position as well as content.
// Here "order_id" stands third, and `extra` goes into both "iap_data" and "pay_env", which lets a
// caller vary the record's size without changing its id.
PaymentRecord Payment(const std::string& orderID, const std::string& extra = "x") {
    return {{"iap_data", "{\"purchase\":\"" + extra + "\"}"}, {"signature", "sig-" + orderID},
            {"order_id", orderID}, {"product_id", "gem_100"}, {"pay_env", extra}};
}

// ---- the codec ----

TEST(CompletePaymentCodecTest, ListsRoundTripWithTheirOrder) {
    // The cases cover an empty list, a record with no pairs, empty values, and text outside ASCII
    // up to a four-byte UTF-8 character. The 70000-byte value is above 16383, so a length prefix
    // carrying 7 bits a byte needs three bytes for it.
    const std::vector<std::vector<PaymentRecord>> cases = {
        {},
        {{}},
        {{{"order_id", ""}, {"empty", ""}}},
        {{{"order_id", "o1"}, {"long", std::string(70000, 'q')}}},
        {{{"order_id", "订单-1"}, {"名前", "ключ ✓ \xF0\x9F\x92\x8E"}}},
        {Payment("o1"), Payment("o2"), Payment("o3")},  // keys repeat: written once, referred to after
    };
    for (const auto& list : cases) {
        // The limit of 100 is far above these lists' sizes, so a failure here comes from the bytes
        // and not from the count.
        const auto decoded = Codec::Decode(Codec::Encode(list), 100);
        ASSERT_EQ(decoded.status, Codec::DecodeStatus::Ok) << decoded.error;
        EXPECT_EQ(decoded.list, list);
    }
}

TEST(CompletePaymentCodecTest, TheReaderStopsAtTheGraphsEnd) {
    std::string bytes = Codec::Encode({Payment("o1", std::string(500, 'a')), Payment("o2"), Payment("o3")});
    const std::string shorter = Codec::Encode({Payment("o2")});
    // Only the first shorter.size() bytes change, so the rest of the three-payment list still
    // follows the new list's end. The decoder has to stop at the end mark and must not treat the
    // leftover bytes as damage.
    bytes.replace(0, shorter.size(), shorter);  // a list written in place over a longer one
    const auto decoded = Codec::Decode(bytes, 100);
    ASSERT_EQ(decoded.status, Codec::DecodeStatus::Ok) << decoded.error;
    EXPECT_EQ(decoded.list, std::vector<PaymentRecord>{Payment("o2")});
}

// Bytes in the form a runtime writes them: a list with spare capacity (null slots), type names
// with another runtime version, a null value, a value string shared by two records.
class RuntimeBytes {
public:
    // Each writer returns the object, so a whole graph can be written as one chain in the order of
    // its bytes.
    RuntimeBytes& B(int b) { out_ += static_cast<char>(b); return *this; }
    // Writes four bytes, lowest first. The cast to unsigned comes before the shift so that
    // negative ids have plain bit patterns: -1 becomes ff ff ff ff.
    RuntimeBytes& I(std::int32_t v) {
        for (int i = 0; i < 4; ++i) out_ += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xff);
        return *this;
    }
    // Writes the length in bytes, not characters, then the text. The length goes out 7 bits at a
    // time, lowest group first, with the high bit set while more follow: 300 gives 0xAC (44 +
    // 128), then 0x02. The loop tests after writing, so an empty string still gets its single zero
    // byte.
    RuntimeBytes& T(const std::string& s) {
        for (std::size_t n = s.size(); ; n >>= 7) {
            B(static_cast<int>((n & 0x7f) | (n > 0x7f ? 0x80 : 0)));
            if (n <= 0x7f) break;
        }
        out_ += s;
        return *this;
    }
    std::string out_;
};

// The type names are built from one another, so the string type's full name, version included, is
// repeated inside the dictionary and pair names. A reader that matched on one exact version would
// refuse this list.
const std::string kStr = "[System.String, mscorlib, Version=2.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]";
const std::string kDict = "System.Collections.Generic.Dictionary`2[" + kStr + "," + kStr + "]";
const std::string kPair = "System.Collections.Generic.KeyValuePair`2[" + kStr + "," + kStr + "]";

// Builds a two-record list by hand. The defaults give a list that decodes; each parameter spoils
// one thing, the type of the pairs or the object the second slot points to. Objects are numbered
// and may be referred to before they are written, so the order of the chains below matters.
std::string RuntimeList(const std::string& pairTypeName = kPair, std::int32_t secondRecord = 4) {
    RuntimeBytes w;
    w.B(0).I(1).I(-1).I(1).I(0);
    w.B(4).I(1).T("System.Collections.Generic.List`1[[" + kDict + ", mscorlib, Version=2.0.0.0, Culture=neutral, "
                  "PublicKeyToken=b77a5c561934e089]]")
        .I(3).T("_items").T("_size").T("_version").B(3).B(0).B(0).T(kDict + "[]").B(8).B(8);
    // The list names object 2 as its storage and gives a size of 2, while the array on the next
    // line has 4 slots. The reader must go by the size and not turn the two null slots into
    // records.
    w.B(9).I(2).I(2).I(7);
    // The first slot refers to object 3 and the second to `secondRecord`, 4 by default. Both
    // dictionaries are written further down, so the references can be resolved only after more of
    // the graph is read.
    w.B(7).I(2).B(0).I(1).I(4).B(3).T(kDict).B(9).I(3).B(9).I(secondRecord).B(13).B(2);
    w.B(4).I(3).T(kDict).I(4).T("Version").T("Comparer").T("HashSize").T("KeyValuePairs").B(0).B(3).B(0).B(3);
    w.B(8).T("System.Collections.Generic.GenericEqualityComparer`1" "[" + kStr + "]").B(8).T(pairTypeName + "[]");
    w.I(2).B(9).I(5).I(3).B(9).I(6);
    // The second dictionary is object 4 and takes its layout from object 3 without repeating the
    // member names. It shares object 5 with the first one but has its own pairs, object 7.
    w.B(1).I(4).I(3).I(1).B(9).I(5).I(3).B(9).I(7);
    w.B(4).I(5).T("System.Collections.Generic.GenericEqualityComparer`1" "[" + kStr + "]").I(0);
    w.B(7).I(6).B(0).I(1).I(2).B(3).T(pairTypeName);
    // The strings "order_id" and "o1" become objects 8 and 9 here. The pair of the second record
    // refers back to these two numbers, so changing either id breaks that record as well.
    w.B(4).I(-1).T(pairTypeName).I(2).T("key").T("value").B(1).B(1).B(6).I(8).T("order_id").B(6).I(9).T("o1");
    w.B(1).I(-2).I(-1).B(6).I(10).T("note").B(10);
    w.B(7).I(7).B(0).I(1).I(1).B(3).T(pairTypeName);
    w.B(1).I(-3).I(-1).B(9).I(8).B(9).I(9);
    w.B(11);
    return w.out_;
}

TEST(CompletePaymentCodecTest, ReadsAListInTheFormARuntimeWritesIt) {
    const auto decoded = Codec::Decode(RuntimeList(), 100);
    ASSERT_EQ(decoded.status, Codec::DecodeStatus::Ok) << decoded.error;
    // The null value of "note" comes back as an empty string, and the second record gets its key
    // and value through references to the first record's strings.
    const std::vector<PaymentRecord> expected = {{{"order_id", "o1"}, {"note", ""}}, {{"order_id", "o1"}}};
    EXPECT_EQ(decoded.list, expected);
}

TEST(CompletePaymentCodecTest, RefusesCutForeignAndOversizedGraphs) {
    const std::string good = Codec::Encode({Payment("o1"), Payment("o2")});
    // The loop runs from no bytes at all up to all but the last one, so a list that lacks just its
    // end mark is refused too.
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_EQ(Codec::Decode(good.substr(0, n), 100).status, Codec::DecodeStatus::Malformed) << "cut at " << n;

    const std::string foreignType = RuntimeList("System.Diagnostics.Process");
    // Both slots now point to object 3. Object 4 is still written, but nothing in the list refers
    // to it.
    const std::string sharedRecord = RuntimeList(kPair, 3);  // one dictionary twice: no copies of copies
    std::string unknownRecord = good;
    // The header is one byte and four 32-bit numbers, 1 + 4 * 4 = 17 bytes, so index 17 is the
    // first byte after it.
    unknownRecord[17] = 12;  // a library record where the list's class stands
    std::string hugeCount = good;
    // "_items" is preceded by its one-byte length, and that by the four-byte count, so stepping
    // back 5 lands on the count's first byte. The new bytes, lowest first, make 2147483647, a
    // count that must be refused and not used to reserve memory or to loop.
    hugeCount.replace(hugeCount.find("_items") - 5, 4, std::string("\xff\xff\xff\x7f", 4));  // member count
    for (const std::string& bytes : {foreignType, sharedRecord, unknownRecord, hugeCount}) {
        const auto decoded = Codec::Decode(bytes, 100);
        EXPECT_EQ(decoded.status, Codec::DecodeStatus::Malformed);
        EXPECT_FALSE(decoded.error.empty());
    }
    // Three records against a limit of two: an oversized list is an error, not a list cut down to
    // the limit.
    EXPECT_EQ(Codec::Decode(Codec::Encode({Payment("1"), Payment("2"), Payment("3")}), 2).status,
              Codec::DecodeStatus::Malformed);

    // A well-formed graph whose root is one of its parts, not the list.
    RuntimeBytes text;
    // The root id is 1, and object 1 is a string. The graph is complete, so the answer differs
    // from Malformed; the facade relies on the difference when it decides whether to log a
    // warning.
    text.B(0).I(1).I(-1).I(1).I(0).B(6).I(1).T("just a text").B(11);
    EXPECT_EQ(Codec::Decode(text.out_, 100).status, Codec::DecodeStatus::WrongType);
}

// ---- the facade's files ----

class PayFilesTest : public Host::Testing::HostFixture {
protected:
    // The settings go in before the paths are read, because the file name of the pending orders
    // carries the prefix. The cap of 3 lets the tests reach a full list with a few records. The
    // folder is made here because Write() opens a file but creates no folders.
    void SetUp() override {
        HostFixture::SetUp();
        Vyn::Utils::VynSettingsValues settings;
        settings.fileNamePrefix = "tpf";
        settings.payListCap = 3;
        Vyn::Utils::VynSettings::Use(settings);
        Vyn::Utils::LogUtil::SetInternalLogEnable(true);
        auto slots = Vyn::Utils::GlobalUtil::Slots();
        orders_ = slots->sPayOrderListPath.Get();
        payments_ = slots->sChannelCompletePaymentPath.Get();
        fs::create_directories(Host::Folders::Persistent());
    }
    // Every default token used in the file checks starts with "pt-secret", so a search of the log
    // for that text finds a leaked token.
    static Vyn::BuyItemInfo Info(const std::string& token = "pt-secret-1") {
        Vyn::BuyItemInfo info;
        info.ClientID = "brask:1.2.0";
        info.Provider = "android";
        info.PayToken = token;
        info.ProductID = "gem_100";
        info.Price = "0.99";
        info.Currency = "USD";
        info.ProductName = "宝石";
        info.PrepayInfo = "prepay";
        info.UrlScheme = "brask";
        return info;
    }
    // A file that can't be opened reads as an empty string, so a check on content also fails when
    // the file is missing, unless it expects nothing.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The stream is a temporary, closed at the end of the statement, so the bytes can be read back
    // on the next line.
    static void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
    // Returns the permission bits without the file type, or 0 when there is no such file, which
    // can't be mistaken for 0600.
    static unsigned Mode(const std::string& path) {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
    }
    std::string orders_, payments_;
};

TEST_F(PayFilesTest, APendingOrderFileIsWrittenKeptInOrderAndMarkedCancelled) {
    EXPECT_EQ(orders_, Host::Folders::Persistent() + "/tpf_VYN_ORDER_LIST");
    EXPECT_EQ(SDKPayV3::GetOrderListJson(), "{}");
    EXPECT_TRUE(SDKPayV3::GetOrderDict().empty());
    // Deleting an order that was never stored succeeds, and neither this nor the reads before it
    // creates the file.
    EXPECT_TRUE(SDKPayV3::DeleteOrder("none"));
    EXPECT_FALSE(fs::exists(orders_));

    const auto info = Info(), info2 = Info("pt-secret-2"), info3 = Info("pt-secret-3");
    ASSERT_TRUE(SDKPayV3::AddOrder("o2", &info));
    ASSERT_TRUE(SDKPayV3::AddOrder("o1", &info2));
    // Adding "o2" again replaces its entry but keeps its place before "o1"; the token read back
    // below is that of the third record.
    ASSERT_TRUE(SDKPayV3::AddOrder("o2", &info3));
    EXPECT_EQ(Mode(orders_), 0600u);
    auto dict = SDKPayV3::GetOrderDict();
    std::vector<std::string> ids, keys;
    for (auto it = dict.begin(); it != dict.end(); ++it) ids.push_back(it.key());
    EXPECT_EQ(ids, (std::vector<std::string>{"o2", "o1"}));  // first-written order
    for (auto it = dict["o2"].begin(); it != dict["o2"].end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"ClientID", "AccountID", "ServerID", "Provider", "PayToken",
                                              "ProductID", "Quantity", "CPProduct", "CharacterID", "ExtensionInfo",
                                              "ShopProductKey", "price", "currency", "productName"}));
    EXPECT_EQ(dict["o2"]["PayToken"], "pt-secret-3");  // re-verification needs it

    // A deleted order stays in the file with ORDER_CANCEL set to "1" and its token intact, so it
    // can still be looked up.
    ASSERT_TRUE(SDKPayV3::DeleteOrder("o1"));
    const auto entry = SDKPayV3::GetOrderInfoFromList("o1");
    ASSERT_TRUE(entry);
    EXPECT_EQ((*entry)["ORDER_CANCEL"], "1");
    EXPECT_EQ((*entry)["PayToken"], "pt-secret-2");
    EXPECT_FALSE(SDKPayV3::GetOrderInfoFromList(std::nullopt));
    EXPECT_FALSE(SDKPayV3::GetOrderInfoFromList("o9"));
    EXPECT_TRUE(logs().Contains("Delete order.o1"));
    EXPECT_TRUE(logs().Contains("Save order list .2 {\"o2\":"));
    // The list is logged when it is saved, and its entries hold the tokens, so they have to be
    // masked on the way to the log but not in the file.
    for (const auto& line : logs().Messages()) EXPECT_EQ(line.find("pt-secret"), std::string::npos) << line;

    // The cap (3 here): a fourth order is refused, a known one still replaced.
    ASSERT_TRUE(SDKPayV3::AddOrder("o3", &info));
    // The cancelled "o1" still takes up a place: "o2", "o1" and "o3" make three, so "o4" finds the
    // list full.
    EXPECT_FALSE(SDKPayV3::AddOrder("o4", &info));
    EXPECT_TRUE(SDKPayV3::AddOrder("o3", &info));
    EXPECT_EQ(SDKPayV3::GetOrderDict().size(), 3u);
}

TEST_F(PayFilesTest, AddOrderRefusesInTheOrderOfItsChecks) {
    // Each case but the last breaks more than one rule, so the logged line shows which check runs
    // first: the record, then the id, then the token. A token or id of blanks counts as missing.
    Vyn::BuyItemInfo noToken = Info("  ");
    const struct {
        std::optional<std::string> id;
        const Vyn::BuyItemInfo* info;
        const char* line;
    } cases[] = {
        {"", nullptr, "Fail add order while buy item info null."},
        {std::nullopt, &noToken, "Fail add order while order id is null."},
        {" ", &noToken, "Fail add order while order id is null."},
        {"o1", &noToken, "Fail add order while pay token is null."},
    };
    for (const auto& c : cases) {
        // Two cases expect the same line, so the log is emptied first; otherwise the earlier one
        // could satisfy the later check.
        logs().Clear();
        EXPECT_FALSE(SDKPayV3::AddOrder(c.id, c.info));
        EXPECT_TRUE(logs().Contains(c.line)) << c.line;
    }
    EXPECT_FALSE(fs::exists(orders_));
}

TEST_F(PayFilesTest, PendingFilesOfWrongKindsReadEmptyAndUnreadableOnesAreNotWrittenOver) {
    for (const char* text : {"", "[1,2]", "\"text\"", "{\"o1\":", "not json", "{\"o1\":5}"}) {
        Write(orders_, text);
        EXPECT_EQ(SDKPayV3::GetOrderListJson(), text);
        const auto dict = SDKPayV3::GetOrderDict();
        // The text {"o1":5} is a valid object whose entry is a number, so the dictionary isn't
        // empty there. The lookup still has to find no order.
        EXPECT_TRUE(dict.empty() || !dict.begin()->is_object()) << text;
        EXPECT_FALSE(SDKPayV3::GetOrderInfoFromList("o1")) << text;
    }
    Write(orders_, "[]");
    const auto info = Info();
    ASSERT_TRUE(SDKPayV3::AddOrder("o1", &info));
    EXPECT_TRUE(SDKPayV3::GetOrderInfoFromList("o1"));

    // A path that is no file: failures, nothing thrown.
    fs::remove(orders_);
    // A folder with a child stands at the file's path, so the file can be neither read nor
    // replaced. The last check shows that the failed saves left the folder alone.
    fs::create_directories(orders_ + "/sub");
    EXPECT_FALSE(SDKPayV3::AddOrder("o1", &info));
    EXPECT_FALSE(SDKPayV3::DeleteOrder("o1"));
    EXPECT_FALSE(SDKPayV3::SaveOrderListJson("{}"));
    EXPECT_TRUE(logs().Contains("SaveOrderListJson = "));
    EXPECT_TRUE(fs::is_directory(orders_ + "/sub"));
}

TEST_F(PayFilesTest, ExpiryKeepsThreeDaysToTheSecondAndSavesOnlyWhenOneWent) {
    // The half second and more rounds up; cutting it off would give 1700000000 and shift the ages
    // below by one second.
    Host::Testing::ManualClock clock(1'700'000'000'600);  // 1,700,000,001 s, rounded
    const auto fresh = SDKPayV3::PendingOrderEntry(Info());
    EXPECT_EQ(fresh["ORDER_CANCEL"], "0");
    EXPECT_EQ(fresh["ORDER_TIME"], "1700000001");
    EXPECT_EQ((--fresh.end()).key(), "ORDER_TIME");

    // Makes an entry `age` seconds old against the rounded clock. Three days are 3 * 86400 =
    // 259200 seconds: that age is kept, and 259201 is expired.
    auto entry = [&](std::int64_t age) {
        auto e = fresh;
        e["ORDER_TIME"] = std::to_string(1'700'000'001 - age);
        return e;
    };
    SDKPayV3::OrderDict dict = SDKPayV3::OrderDict::object();
    dict["kept"] = entry(259200);
    dict["old"] = entry(259201);
    dict["no time"] = Vyn::SDKPayV3::OrderDict::object();
    dict["bad time"] = entry(0);
    dict["bad time"]["ORDER_TIME"] = "soon";
    dict["far"] = entry(0);
    // The smallest 64-bit number: now minus this time is more than a signed 64-bit integer can
    // hold, yet the entry must count as expired. A missing or unparsable time, by contrast, keeps
    // its entry.
    dict["far"]["ORDER_TIME"] = "-9223372036854775808";
    SDKPayV3::OrderDict unchanged = dict;
    unchanged.erase("old");
    unchanged.erase("far");

    SDKPayV3::OrderDict none = SDKPayV3::OrderDict::object();
    none["kept"] = entry(259200);
    SDKPayV3::RemoveExpiredOrder(&none, 3);
    // Nothing had expired, so no save took place and the file still doesn't exist.
    EXPECT_FALSE(fs::exists(orders_));

    SDKPayV3::RemoveExpiredOrder(&dict, 3);
    // Expiry changes the caller's dictionary as well as the file. The logged count of 2 stands for
    // "old" and "far".
    EXPECT_EQ(dict, unchanged);
    EXPECT_EQ(SDKPayV3::GetOrderDict(), unchanged);
    EXPECT_TRUE(logs().Contains("Delete all expired order.2"));
}

TEST_F(PayFilesTest, ARecordReadBackFromItsEntryKeepsTheEntryFieldsOnly) {
    auto info = Info();
    info.PaymentURL = "https://pay.invalid";
    info.H5CustomUrl = "https://back.invalid";
    const auto entry = SDKPayV3::PendingOrderEntry(info);
    const auto back = Vyn::BuyItemInfo::DictToBuyItemInfo(&entry);
    EXPECT_EQ(back.PayToken, "pt-secret-1");
    EXPECT_EQ(back.ClientID, "brask:1.2.0");
    // The entry keeps the display fields as "price", "currency", "productName": they come back.
    EXPECT_EQ(back.Price, "0.99");
    EXPECT_EQ(back.Currency, "USD");
    EXPECT_EQ(back.ProductName, "宝石");
    // An entry written with the capitalised keys reads the same, in both forms.
    const nlohmann::ordered_json capitalised = {{"Price", "1.99"}, {"Currency", "EUR"}, {"ProductName", "gold"}};
    const auto fromCapitalised = Vyn::BuyItemInfo::DictToBuyItemInfo(&capitalised);
    EXPECT_EQ(fromCapitalised.Price + " " + fromCapitalised.Currency + " " + fromCapitalised.ProductName,
              "1.99 EUR gold");
    std::map<std::string, std::string> strings;
    for (const auto& [key, value] : Vyn::BuyItemInfo::DictFromBuyItemInfo(info)) strings[key] = value;
    EXPECT_EQ(Vyn::BuyItemInfo::DictToBuyItemInfo(strings).Price, "0.99");
    // PrepayInfo, PaymentURL, UrlScheme and H5CustomUrl were set on the original, so their empty
    // values here show that the entry doesn't carry them.
    for (const auto* field : {&back.PrepayInfo, &back.PaymentURL, &back.OrderUUID, &back.UrlScheme, &back.CountryCode,
                              &back.ExtraInfo, &back.H5CustomUrl})
        EXPECT_EQ(*field, "");
    EXPECT_EQ(Vyn::BuyItemInfo::DictToBuyItemInfo(nullptr).ClientID, "");
    EXPECT_THROW(Vyn::BuyItemInfo::DictToBuyItemInfo(std::map<std::string, std::string>{{"ClientID", "c"}}),
                 std::out_of_range);

    // The text form shows the token as "***" but prints the prepay info and the price as they are.
    EXPECT_EQ(info.ToString(),
              "ClientID: brask:1.2.0, AccountID: , ServerID: , Provider: android, PayToken: ***, ProductID: gem_100, "
              "Quantity: , CPProduct: , CharacterID: , ExtensionInfo: , ShopProductKey: , PrepayInfo: prepay, "
              "ProductName: 宝石, Currency: USD, Price: 0.99");
}

TEST_F(PayFilesTest, CompletedPaymentsAreKeptOncePerOrderAndDeletedWhole) {
    EXPECT_FALSE(SDKPayV3::DeserializeObject(payments_));
    EXPECT_FALSE(logs().Contains("DeserializeObject error"));
    // With no file there is nothing to delete, which counts as success; the missing file also
    // gives no read error in the log.
    EXPECT_TRUE(SDKPayV3::DeleteCompletePayment(payments_, {{"order_id", "o1"}}));
    EXPECT_TRUE(logs().Contains("DeleteCompletePayment  error! local list is empty! return"));

    // The second "o2" is accepted but not stored again, so it doesn't use up the cap, and "o3"
    // still fits as the third.
    for (const char* id : {"o1", "o2", "o2", "o3"}) ASSERT_TRUE(SDKPayV3::SaveCompletePayment(payments_, Payment(id)));
    EXPECT_TRUE(logs().Contains("=>SaveCompletePayment...path: " + payments_));
    EXPECT_EQ(Mode(payments_), 0600u);
    EXPECT_EQ(SDKPayV3::DeserializeObject(payments_), (std::vector<PaymentRecord>{Payment("o1"), Payment("o2"), Payment("o3")}));
    EXPECT_FALSE(SDKPayV3::SaveCompletePayment(payments_, Payment("o4")));  // the cap, 3 here
    EXPECT_FALSE(SDKPayV3::SaveCompletePayment(payments_, {{"product_id", "p"}}));

    // The argument holds just the order id, and that is enough to remove the payment with all its
    // fields.
    ASSERT_TRUE(SDKPayV3::DeleteCompletePayment(payments_, {{"order_id", "o2"}}));
    EXPECT_TRUE(logs().Contains("<=DeleteCompletePayment"));
    const std::vector<PaymentRecord> two = {Payment("o1"), Payment("o3")};
    // Comparing bytes matters here: the decoder stops at the end mark, so leftover bytes of the
    // longer list wouldn't show in a decoded result.
    EXPECT_EQ(Read(payments_), Codec::Encode(two));  // exactly the two, no tail of the three
    EXPECT_EQ(SDKPayV3::DeserializeObject(payments_), two);
    EXPECT_TRUE(SDKPayV3::DeleteCompletePayment(payments_, {{"order_id", "o9"}}));
    EXPECT_EQ(SDKPayV3::DeserializeObject(payments_), two);
}

TEST_F(PayFilesTest, AnUnreadablePaymentFileIsKeptBesideAndIoErrorsAreFailures) {
    const std::string cut = Codec::Encode({Payment("o1"), Payment("o2")}).substr(0, 90);
    Write(payments_, cut);
    EXPECT_FALSE(SDKPayV3::DeserializeObject(payments_));
    EXPECT_TRUE(logs().Contains("[" + payments_ + "]:DeserializeObject error ", Host::LogType::Warning));

    // Saving over an unreadable list first keeps its bytes under ".bad", then starts a new list
    // with just this payment.
    ASSERT_TRUE(SDKPayV3::SaveCompletePayment(payments_, Payment("o3")));
    EXPECT_EQ(Read(payments_ + ".bad"), cut);
    EXPECT_TRUE(logs().Contains("Keep unreadable complete payment list as " + payments_ + ".bad"));
    EXPECT_EQ(SDKPayV3::DeserializeObject(payments_), std::vector<PaymentRecord>{Payment("o3")});

    // A graph of another type reads as none, without a warning.
    logs().Clear();
    RuntimeBytes text;
    text.B(0).I(1).I(-1).I(1).I(0).B(6).I(1).T("hi").B(11);
    Write(payments_, text.out_);
    EXPECT_FALSE(SDKPayV3::DeserializeObject(payments_));
    EXPECT_FALSE(logs().Contains("DeserializeObject error"));

    fs::remove(payments_);
    fs::create_directories(payments_ + "/sub");
    EXPECT_FALSE(SDKPayV3::SaveCompletePayment(payments_, Payment("o4")));
    // A path that can't be read as a file is a failure, unlike a missing file, for which a delete
    // succeeds.
    EXPECT_FALSE(SDKPayV3::DeleteCompletePayment(payments_, Payment("o4")));
    const std::vector<PaymentRecord> one = {Payment("o4")};
    EXPECT_FALSE(SDKPayV3::SerializeObject(payments_, &one));
    EXPECT_TRUE(logs().Contains("[" + payments_ + "]:SerializeObject error ", Host::LogType::Warning));
    // A null list succeeds at the very path that has just refused a real one, and the folder there
    // stays as it was.
    EXPECT_TRUE(SDKPayV3::SerializeObject(payments_, nullptr));
    EXPECT_TRUE(fs::is_directory(payments_ + "/sub"));
}

}  // namespace

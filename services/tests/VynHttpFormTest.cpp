// Form bodies of the Android network road: which encoder a request gets, and the exact bytes each
// encoder writes.
#include <gtest/gtest.h>

#include <string>

#include "services/Runtime/Network/Http/Implementations/VynHttpMultiPartForm.h"
#include "services/Runtime/Network/Http/Implementations/VynHttpUrlEncodedForm.h"
#include "services/Runtime/Network/Http/VynHttpRequest.h"

namespace {

using namespace Vyn::Network::Http;
using Implementations::VynHttpMultiPartForm;
using Implementations::VynHttpUrlEncodedForm;
using Vyn::SDKCore;

std::string Text(const Host::Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(VynHttpFormTest, TheEncoderFollowsTheMethodTheFieldsAndTheUsage) {
    struct Case {
        SDKCore::Method method;
        std::size_t valueLength;
        bool binary;
        VynHttpFormUsage usage;
        bool multipart;
    } cases[] = {
        {SDKCore::Method::Post, 1, false, VynHttpFormUsage::Automatic, true},
        {SDKCore::Method::Put, 1, false, VynHttpFormUsage::Automatic, false},
        {SDKCore::Method::Put, 256, false, VynHttpFormUsage::Automatic, false},
        {SDKCore::Method::Put, 257, false, VynHttpFormUsage::Automatic, true},
        {SDKCore::Method::Patch, 1, true, VynHttpFormUsage::Automatic, true},
        {SDKCore::Method::Post, 1, false, VynHttpFormUsage::UrlEncoded, false},
        {SDKCore::Method::Put, 1, false, VynHttpFormUsage::Multipart, true},
    };
    for (const auto& c : cases) {
        VynHttpRequest request(c.method);
        request.FormUsage = c.usage;
        // Characters, not bytes, make a value long.
        std::string value;
        for (std::size_t i = 0; i < c.valueLength; ++i) value += "\xC3\xA9";
        request.AddField("a", value);
        if (c.binary) request.AddBinaryData("file", Host::Bytes{1, 2});
        const auto form = request.SelectFormImplementation();
        ASSERT_TRUE(form);
        EXPECT_EQ(dynamic_cast<VynHttpMultiPartForm*>(form.get()) != nullptr, c.multipart)
            << static_cast<int>(c.method) << " " << c.valueLength;
        // Chosen once: a later field does not change the choice or reach the encoder.
        request.AddBinaryData("late", Host::Bytes{9});
        EXPECT_EQ(request.SelectFormImplementation(), form);
        EXPECT_EQ(form->Fields->size(), c.binary ? 2u : 1u);
    }
    VynHttpRequest empty;
    EXPECT_EQ(empty.SelectFormImplementation(), nullptr);
}

TEST(VynHttpFormTest, MultipartBytesOfATextAndABinaryField) {
    VynHttpRequest request(SDKCore::Method::Post);
    request.AddField("note", "hi");
    request.AddBinaryData("blob", Host::Bytes{0, 0xff, '\r', '\n'});
    auto form = std::dynamic_pointer_cast<VynHttpMultiPartForm>(request.SelectFormImplementation());
    ASSERT_TRUE(form);
    form->PrepareRequest(request);
    const std::string b = form->Boundary;
    EXPECT_EQ(b.rfind("VYN_HTTPMultiPartForm_", 0), 0u);
    EXPECT_EQ(request.GetFirstHeaderValue("Content-Type").value_or(""), "multipart/form-data; boundary=" + b);
    EXPECT_EQ(Text(form->GetData()), "--" + b + "\r\n" +
                                         "Content-Disposition: form-data; name=\"note\"\r\n"
                                         "Content-Type: text/plain; charset=utf-8\r\n"
                                         "Content-Length: 2\r\n"
                                         "\r\n"
                                         "hi\r\n" +
                                         "--" + b + "\r\n" +
                                         "Content-Disposition: form-data; name=\"blob\"; filename=\"blob.dat\"\r\n"
                                         "Content-Type: application/octet-stream\r\n"
                                         "Content-Length: 4\r\n"
                                         "\r\n" +
                                         std::string("\x00\xff\r\n", 4) + "\r\n" + "--" + b + "--\r\n");
    // Another form has another boundary.
    EXPECT_NE(VynHttpMultiPartForm().Boundary, b);
}

TEST(VynHttpFormTest, NamesCannotBreakOutOfTheirQuotes) {
    VynHttpRequest request(SDKCore::Method::Post);
    request.AddBinaryData("a\"b", Host::Bytes{1}, std::string("x\r\nContent-Type: text/html\r\n\r\n.txt"));
    const std::string body = Text(request.SelectFormImplementation()->GetData());
    EXPECT_NE(body.find("name=\"a%22b\"; filename=\"x%0D%0AContent-Type: text/html%0D%0A%0D%0A.txt\"\r\n"),
              std::string::npos)
        << body;
}

TEST(VynHttpFormTest, UrlEncodedBytesEscapeEverythingButTheUnreserved) {
    VynHttpRequest request(SDKCore::Method::Put);
    request.AddFields(StringMap{{"name", "Li Lei"}, {"sym", "a+b=c&d/é~-._"}});
    request.AddBinaryData("bin", Host::Bytes{0xfb, 0xff});
    request.FormUsage = VynHttpFormUsage::UrlEncoded;
    const auto form = request.SelectFormImplementation();
    form->PrepareRequest(request);
    EXPECT_EQ(request.GetFirstHeaderValue("Content-Type").value_or(""), "application/x-www-form-urlencoded");
    EXPECT_EQ(Text(form->GetData()), "name=Li%20Lei&sym=a%2Bb%3Dc%26d%2F%C3%A9~-._&bin=%2B%2F8%3D");
    // A value longer than the escape threshold escapes to the same text as it would whole.
    const std::string longValue(600, '/');
    EXPECT_EQ(VynHttpUrlEncodedForm::EscapeString(longValue).size(), 1800u);
}

TEST(VynHttpFormTest, HeadersOfARequest) {
    VynHttpRequest request;
    EXPECT_FALSE(request.HasHeader("A"));
    EXPECT_FALSE(request.RemoveHeader("A"));
    request.AddHeader("A", "1");
    request.AddHeader("A", "2");
    request.AddHeaders({{"", "skipped"}, {"B", ""}});
    EXPECT_EQ(request.GetHeaderValues("A"), (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(request.GetFirstHeaderValue("B").value_or("?"), "");
    request.SetHeader("A", "");  // blank: nothing changes
    request.SetHeader("A", "3");
    EXPECT_EQ(request.GetHeaderValues("A"), std::vector<std::string>{"3"});
    // Loading keeps a value the target has: the caller's header is not replaced by the form's.
    ObjectMap target = {{"A", std::string("caller")}};
    request.LoadHeaders(&target);
    EXPECT_EQ(*Host::As<std::string>(target.at("A")), "caller");
    EXPECT_EQ(*Host::As<std::vector<std::string>>(target.at("B")), std::vector<std::string>{""});
}

}  // namespace

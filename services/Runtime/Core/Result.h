// Vyn::Result: a result code of the caller's own enumeration, a message and data (payment returns
// its product lists this way). A plain value; any thread.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace Vyn {

template <typename Code, typename Data>
class Result {
public:
    Result(Code code, Data data) : code_(code), data_(std::move(data)) {}
    Result(Code code, std::optional<std::string> message, Data data)
        : code_(code), message_(std::move(message)), data_(std::move(data)) {}

    Code GetCode() const { return code_; }
    void SetCode(Code code) { code_ = code; }
    // None unless given.
    const std::optional<std::string>& Message() const { return message_; }
    void SetMessage(std::optional<std::string> message) { message_ = std::move(message); }
    const Data& GetData() const { return data_; }
    void SetData(Data data) { data_ = std::move(data); }

private:
    Code code_;
    std::optional<std::string> message_;
    Data data_;
};

}  // namespace Vyn

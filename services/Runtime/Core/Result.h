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
    Result(Code code, Data data) : _code(code), _data(std::move(data)) {}
    Result(Code code, std::optional<std::string> message, Data data)
        : _code(code), _message(std::move(message)), _data(std::move(data)) {}

    Code GetCode() const { return _code; }
    void SetCode(Code code) { _code = code; }
    // None unless given.
    const std::optional<std::string>& Message() const { return _message; }
    void SetMessage(std::optional<std::string> message) { _message = std::move(message); }
    const Data& GetData() const { return _data; }
    void SetData(Data data) { _data = std::move(data); }

private:
    Code _code;
    std::optional<std::string> _message;
    Data _data;
};

}  // namespace Vyn

#pragma once
// A value, or the reason there is none. For the few operations whose failure
// carries detail only they know (the Tiled converter: which file, which
// layer, what was wrong); every other operation reports success as a bool
// and its caller words the message.
//
//     Result<Tileset> ReadTileset(...);            // return tileset; or
//                                                  // return Failure{"no tiles"};
//     Result<Tileset> read = ReadTileset(...);
//     if (!read)
//         return Fail(read.Error());
//     Use(*read);
//
// Result<void> is success or a reason: `return {};` for success.
#include <string>
#include <utility>
#include <variant>

namespace talvex {

// What a failing operation returns where a Result is expected. The reason
// may be empty when there is nothing to add to what the caller says.
struct Failure {
    std::string reason;
};

template <typename T> class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure.reason)) {}

    explicit operator bool() const { return state_.index() == 0; }
    T& operator*() { return std::get<0>(state_); }
    const T& operator*() const { return std::get<0>(state_); }
    T* operator->() { return &std::get<0>(state_); }
    const T* operator->() const { return &std::get<0>(state_); }
    // The reason of a failure; empty for a success.
    const std::string& Error() const {
        static const std::string none;
        return state_.index() == 1 ? std::get<1>(state_) : none;
    }

private:
    std::variant<T, std::string> state_;
};

template <> class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failed_(true), error_(std::move(failure.reason)) {}

    explicit operator bool() const { return !failed_; }
    const std::string& Error() const { return error_; }

private:
    bool failed_ = false;
    std::string error_;
};

} // namespace talvex

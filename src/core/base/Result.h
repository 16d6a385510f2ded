// A value, or the problem why there is none: what a step returns where a refusal is an
// ordinary answer that its caller weighs, not an error to unwind.
#pragma once

#include <concepts>
#include <type_traits>
#include <utility>
#include <variant>

#include "core/base/Errors.h"

namespace vornlet {

template <typename T>
class Result {
public:
    template <typename U>
    requires(!std::same_as<std::remove_cvref_t<U>, Problem> && std::constructible_from<T, U&&>)
        Result(U&& value)
        : outcome_(std::in_place_index<0>, std::forward<U>(value)) {}
    Result(Problem problem) : outcome_(std::in_place_index<1>, std::move(problem)) {}

    bool HasValue() const { return outcome_.index() == 0; }
    explicit operator bool() const { return HasValue(); }

    const T& operator*() const { return std::get<0>(outcome_); }
    T& operator*() { return std::get<0>(outcome_); }
    const T* operator->() const { return &std::get<0>(outcome_); }

    // Why there is no value; only when there is none.
    const Problem& Why() const { return std::get<1>(outcome_); }

private:
    std::variant<T, Problem> outcome_;
};

}  // namespace vornlet

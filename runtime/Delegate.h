// runtime/Delegate.h - callables with identity: single-target Func and multicast Action
//
// Event slots and callbacks are values that can be compared, so a handler added with `+=`
// can later be taken away with `-=` by passing an equal handler. A handler entry is one of:
//   - a free function                    equal to the same function
//   - Bind(object, &Class::Method)       equal to a Bind of the same method on the same object
//   - a lambda or other functor          equal only to copies of the entry made from it
// Bind entries allocate nothing; a functor is kept in one shared block, which is its identity.
//
// Action<Args...> is immutable inside: every change makes a new entry list, so raising walks a
// snapshot and handlers may add or remove handlers (of this very slot too) while it runs. A
// handler removed during a raise still runs in that raise if it was in the snapshot.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/Errors.h"

namespace runtime {

// ---------------------------------------------------------------------------------------------
// Bind: a method of one object, waiting to become a handler entry.

template <typename Class, typename Method>
struct BoundMethod {
    Class* object;   // the receiver (may be const for const methods)
    Method method;   // pointer to a member function of Class
};

// Binds a non-const or const member function to an object.
template <typename Class, typename Method>
    requires std::is_member_function_pointer_v<Method>
BoundMethod<Class, Method> Bind(Class* object, Method method) {
    return BoundMethod<Class, Method>{object, method};
}

template <typename Signature>
class Callable;

// ---------------------------------------------------------------------------------------------
// Callable<R(Args...)>: one handler entry; null when empty. Func<R, Args...> is its name in use.

template <typename R, typename... Args>
class Callable<R(Args...)> {
public:
    Callable() = default;                                          // null
    Callable(std::nullptr_t) {}                                    // null

    // A free function (or a function pointer) whose parameters accept Args.
    template <typename Fn>
        requires std::is_function_v<Fn> && std::is_invocable_v<Fn*, Args...>
    Callable(Fn* function) {
        if (function == nullptr) return;
        this->function = reinterpret_cast<void (*)()>(function);
        invoker = &InvokeFunction<Fn>;
    }

    // A method bound to an object with Bind.
    template <typename Class, typename Method>
        requires std::is_invocable_v<Method, Class*, Args...>
    Callable(const BoundMethod<Class, Method>& bound) {
        static_assert(sizeof(Method) <= sizeof(method), "member function pointer too large");
        if (bound.object == nullptr) throw ArgumentNullError("target");
        object = const_cast<void*>(static_cast<const void*>(bound.object));
        std::memcpy(method, &bound.method, sizeof(Method));
        invoker = &InvokeMethod<std::remove_const_t<Class>, Method>;
    }

    // A lambda or functor; copies of this entry share it and compare equal.
    template <typename F>
        requires(!std::is_same_v<std::decay_t<F>, Callable> &&
                 !std::is_pointer_v<std::decay_t<F>> &&
                 !std::is_function_v<std::remove_reference_t<F>> &&
                 !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                 std::is_invocable_v<std::decay_t<F>&, Args...>)
    Callable(F&& body)
        : functor(std::make_shared<std::decay_t<F>>(std::forward<F>(body))) {
        invoker = &InvokeFunctor<std::decay_t<F>>;
    }

    explicit operator bool() const { return invoker != nullptr; }  // false when null

    // Calls the target; a null callable throws NullReferenceError.
    R operator()(Args... args) const {
        if (invoker == nullptr) throw NullReferenceError();
        return invoker(*this, std::forward<Args>(args)...);
    }

    // Same target: same function, same method on the same object, or the same functor.
    bool operator==(const Callable& other) const {
        return invoker == other.invoker && function == other.function &&
               object == other.object && functor == other.functor &&
               std::memcmp(method, other.method, sizeof(method)) == 0;
    }
    bool operator==(std::nullptr_t) const { return invoker == nullptr; }

    // The receiver of a Bind entry, or nullptr for other entries.
    const void* Target() const { return object; }

private:
    using Invoker = R (*)(const Callable&, Args&&...);

    // Returns the result of a call as R (nothing when R is void).
    template <typename Fn, typename... CallArgs>
    static R Call(Fn&& fn, CallArgs&&... callArgs) {
        if constexpr (std::is_void_v<R>) {
            std::invoke(std::forward<Fn>(fn), std::forward<CallArgs>(callArgs)...);
        } else {
            return std::invoke(std::forward<Fn>(fn), std::forward<CallArgs>(callArgs)...);
        }
    }

    // Calls a stored free function.
    template <typename Fn>
    static R InvokeFunction(const Callable& self, Args&&... args) {
        return Call(reinterpret_cast<Fn*>(self.function), std::forward<Args>(args)...);
    }

    // Calls a stored method on its object.
    template <typename Class, typename Method>
    static R InvokeMethod(const Callable& self, Args&&... args) {
        Method m;
        std::memcpy(&m, self.method, sizeof(Method));
        return Call(m, static_cast<Class*>(self.object), std::forward<Args>(args)...);
    }

    // Calls a stored functor.
    template <typename F>
    static R InvokeFunctor(const Callable& self, Args&&... args) {
        return Call(*static_cast<F*>(self.functor.get()), std::forward<Args>(args)...);
    }

    Invoker invoker = nullptr;                      // how to call; null when empty
    void (*function)() = nullptr;                   // free function entry
    void* object = nullptr;                         // Bind entry: the receiver
    alignas(void*) unsigned char method[16] = {};   // Bind entry: the member pointer's bytes
    std::shared_ptr<void> functor;                  // functor entry: its shared body
};

// A single-target callable returning R.
template <typename R, typename... Args>
using Func = Callable<R(Args...)>;

// ---------------------------------------------------------------------------------------------
// Action<Args...>: a multicast event slot.

template <typename... Args>
class Action {
public:
    using Handler = Callable<void(Args...)>;

    Action() = default;                                            // null
    Action(std::nullptr_t) {}                                      // null

    // One handler: a free function, a Bind or a functor.
    template <typename F>
        requires(!std::is_same_v<std::decay_t<F>, Action> &&
                 !std::is_same_v<std::decay_t<F>, std::nullptr_t> &&
                 std::is_constructible_v<Handler, F>)
    Action(F&& handler) {
        Handler entry(std::forward<F>(handler));
        if (entry) entries = std::make_shared<const List>(List{std::move(entry)});
    }

    explicit operator bool() const { return entries != nullptr; }  // false when no handler
    int Count() const { return entries ? static_cast<int>(entries->size()) : 0; }

    // Adds a handler at the end; a null handler changes nothing.
    template <typename F>
        requires(!std::is_same_v<std::decay_t<F>, Action> && std::is_constructible_v<Handler, F>)
    Action& operator+=(F&& entry) {
        Handler handler(std::forward<F>(entry));
        if (!handler) return *this;
        List next = entries ? *entries : List{};
        next.push_back(std::move(handler));
        entries = std::make_shared<const List>(std::move(next));
        return *this;
    }

    // Appends every handler of another slot.
    Action& operator+=(const Action& other) {
        if (!other.entries) return *this;
        List next = entries ? *entries : List{};
        next.insert(next.end(), other.entries->begin(), other.entries->end());
        entries = std::make_shared<const List>(std::move(next));
        return *this;
    }

    // Removes the last entry equal to the handler; nothing happens when there is none.
    template <typename F>
        requires(!std::is_same_v<std::decay_t<F>, Action> && std::is_constructible_v<Handler, F>)
    Action& operator-=(F&& entry) {
        Handler handler(std::forward<F>(entry));
        if (!handler) return *this;
        return RemoveLastRun(List{handler});
    }

    // Removes the last run of entries equal to another slot's entry list.
    Action& operator-=(const Action& other) {
        if (!other.entries) return *this;
        return RemoveLastRun(*other.entries);
    }

    Action& operator=(std::nullptr_t) {
        entries.reset();
        return *this;
    }

    // Raises every handler in subscription order; an empty slot does nothing.
    void operator()(Args... args) const {
        std::shared_ptr<const List> snapshot = entries;
        if (!snapshot) return;
        for (const Handler& handler : *snapshot) handler(args...);
    }

    // Same entry lists, entry by entry.
    bool operator==(const Action& other) const {
        if (entries == other.entries) return true;
        if (!entries || !other.entries) return false;
        return *entries == *other.entries;
    }
    bool operator==(std::nullptr_t) const { return entries == nullptr; }

private:
    using List = std::vector<Handler>;

    // Removes the last place where `run` appears as a contiguous run of entries.
    Action& RemoveLastRun(const List& run) {
        if (!entries || run.size() > entries->size()) return *this;
        const List& list = *entries;
        for (size_t start = list.size() - run.size() + 1; start-- > 0;) {
            if (!std::equal(run.begin(), run.end(), list.begin() + static_cast<std::ptrdiff_t>(start)))
                continue;
            List next;
            next.reserve(list.size() - run.size());
            next.insert(next.end(), list.begin(), list.begin() + static_cast<std::ptrdiff_t>(start));
            next.insert(next.end(), list.begin() + static_cast<std::ptrdiff_t>(start + run.size()),
                        list.end());
            if (next.empty()) entries.reset();
            else entries = std::make_shared<const List>(std::move(next));
            break;
        }
        return *this;
    }

    std::shared_ptr<const List> entries;  // null when empty; never mutated once shared
};

}  // namespace runtime

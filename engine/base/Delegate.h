#pragma once
// A multicast callback: subscribers are added with an id and removed by it; invoking runs a
// snapshot, so a subscriber may add or remove others (or itself) while it runs.

#include <functional>
#include <utility>
#include <vector>

namespace zr {

template <class... Args>
class Delegate {
public:
    using Fn = std::function<void(Args...)>;
    int Add(Fn fn) {
        int id = next_++;
        subs_.emplace_back(id, std::move(fn));
        return id;
    }
    void Remove(int id) {
        std::erase_if(subs_, [id](const auto& s) { return s.first == id; });
    }
    void Clear() { subs_.clear(); }
    bool empty() const { return subs_.empty(); }
    size_t size() const { return subs_.size(); }
    void Invoke(Args... args) const {
        auto snapshot = subs_;
        for (auto& [id, fn] : snapshot)
            if (fn) fn(args...);
    }

private:
    std::vector<std::pair<int, Fn>> subs_;
    int next_ = 1;
};

// A subscription that ends when it is destroyed or reset: the usual way for a component to
// listen to a delegate that outlives it. Move-only.
class Subscription {
public:
    Subscription() = default;
    template <class... Args, class F>
    Subscription(Delegate<Args...>& d, F&& fn)
        : end_([&d, id = d.Add(std::forward<F>(fn))] { d.Remove(id); }) {}
    Subscription(Subscription&& o) noexcept : end_(std::exchange(o.end_, nullptr)) {}
    Subscription& operator=(Subscription&& o) noexcept {
        if (this != &o) {
            reset();
            end_ = std::exchange(o.end_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }
    void reset() {
        if (end_) std::exchange(end_, nullptr)();
    }

private:
    std::function<void()> end_;
};

}  // namespace zr

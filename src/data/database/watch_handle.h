#pragma once

#include <functional>
#include <memory>

namespace brixo {

namespace detail {
struct WatchState;
}

// Keeps a watch query alive; stopping it (or destroying the handle) ends the re-runs, and no result is
// delivered after stop() returned on the receiving thread.
class WatchHandle {
public:
    WatchHandle() = default;
    explicit WatchHandle(std::shared_ptr<detail::WatchState> state);
    // A handle of a stream made of others (a shared or combined one): stopping it runs `stop` once.
    [[nodiscard]] static WatchHandle onStop(std::function<void()> stop);
    ~WatchHandle();
    WatchHandle(WatchHandle&& other) noexcept;
    WatchHandle& operator=(WatchHandle&& other) noexcept;
    WatchHandle(const WatchHandle&) = delete;
    WatchHandle& operator=(const WatchHandle&) = delete;

    void stop();
    [[nodiscard]] bool isActive() const;

private:
    std::shared_ptr<detail::WatchState> m_state;
    std::function<void()> m_stop;
};

} // namespace brixo

#pragma once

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
    ~WatchHandle();
    WatchHandle(WatchHandle&& other) noexcept = default;
    WatchHandle& operator=(WatchHandle&& other) noexcept;
    WatchHandle(const WatchHandle&) = delete;
    WatchHandle& operator=(const WatchHandle&) = delete;

    void stop();
    [[nodiscard]] bool isActive() const;

private:
    std::shared_ptr<detail::WatchState> m_state;
};

} // namespace brixo

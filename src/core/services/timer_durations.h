#pragma once

#include <chrono>

namespace brixo {

// The durations of the application's timers, in one place so that tests can shorten them.
struct TimerDurations {
    // The comanda board's elapsed-time badges refresh on one shared tick.
    std::chrono::milliseconds comandaElapsedTick{15'000};
    // A ready-comanda watcher that failed starts again after this pause.
    std::chrono::milliseconds comandaWatcherRetry{5'000};
    // Fixed expenses: a generation pass runs this long after the last one started on its timer.
    std::chrono::milliseconds fixedExpenseGeneration{3'600'000};
    // Barcode input: a scanned code without Enter ends after this pause after its last key.
    std::chrono::milliseconds barcodePause{100};
    // The sync server pings every registered connection, looks for idle ones, and closes a socket that has
    // not signed in within the wait.
    std::chrono::milliseconds syncServerPing{30'000};
    std::chrono::milliseconds syncServerCleanup{300'000};
    std::chrono::milliseconds syncServerSignInWait{15'000};
    // After repeated failed sign-ins from one address each answer waits twice as long as the last.
    std::chrono::milliseconds signInBackoffFirst{1'000};
    std::chrono::milliseconds signInBackoffMax{60'000};
    // Updates: the manifest request gives up after this long; an installer download waits this long for the
    // answer's head (the body has no limit); a relaunch ends this long after the new instance started.
    std::chrono::milliseconds manifestFetchTimeout{15'000};
    std::chrono::milliseconds installerResponseTimeout{600'000};
    std::chrono::milliseconds relaunchWait{500};
    // The first update check follows the start this long later; then one runs on each interval.
    std::chrono::milliseconds updateFirstCheck{3'000};
    std::chrono::milliseconds updateCheckInterval{21'600'000};
    // A download's progress reaches the views at most once a frame.
    std::chrono::milliseconds updateProgressFrame{16};
    // Live queries: a refresh runs this long after the last change, yet no later than the longest wait
    // after the first one; a query's rows are shared for the cache life (its end included).
    std::chrono::milliseconds liveQueryDebounce{150};
    std::chrono::milliseconds liveQueryLongestWait{1'000};
    std::chrono::milliseconds liveQueryCacheLife{5'000};
    // Sync client: the reachability check, the WebSocket open, its keep-alive control pings (unanswered
    // for as long close the socket), the wait for helloAck, the protocol ping and its pong deadline, the
    // first reconnection and the longest one (each doubles the last), and the wait for a sign-in answer.
    std::chrono::milliseconds syncClientReachability{4'000};
    std::chrono::milliseconds syncClientOpen{5'000};
    std::chrono::milliseconds syncClientKeepAlive{15'000};
    std::chrono::milliseconds syncClientHelloAck{8'000};
    std::chrono::milliseconds syncClientPing{15'000};
    std::chrono::milliseconds syncClientPong{5'000};
    std::chrono::milliseconds syncClientReconnectFirst{2'000};
    std::chrono::milliseconds syncClientReconnectMax{60'000};
    std::chrono::milliseconds syncClientSignIn{10'000};
    // Sync controller: the wait for a requested snapshot, for the catch-up after a reconnection, for the
    // change events missing below a held one before a delta is asked for, and before a change event the
    // replica could not apply is tried again when no later one comes first.
    std::chrono::milliseconds syncClientSnapshotWait{30'000};
    std::chrono::milliseconds syncClientCatchUpWait{30'000};
    std::chrono::milliseconds syncClientEventGap{2'000};
    std::chrono::milliseconds syncClientEventRetry{2'000};
    // A one-shot remote query gives up when its first answer has not come within this wait.
    std::chrono::milliseconds remoteQueryOnce{10'000};
    // Discovery: the discover requests and the server's announcements, the sweep of the list and the age
    // at which an announced server leaves it, the scan of the subnets, and each step of one probe.
    std::chrono::milliseconds discoveryAnnounce{3'000};
    std::chrono::milliseconds discoverySweep{30'000};
    std::chrono::milliseconds discoveryExpiry{60'000};
    std::chrono::milliseconds discoveryScan{10'000};
    std::chrono::milliseconds discoveryProbeStep{500};
    // The sync status screen's uptime and device times move on this tick while the server runs.
    std::chrono::milliseconds syncStatusTick{1'000};
    // Demo pictures: each request waits this long for its answer, and no batch starts once the downloads
    // have run this long.
    std::chrono::milliseconds mockPhotoRequest{8'000};
    std::chrono::milliseconds mockPhotoBatches{60'000};
};

// UI thread.
[[nodiscard]] const TimerDurations& timerDurations();
// Tests: every timer started afterwards takes these durations.
void setTimerDurations(const TimerDurations& durations);

} // namespace brixo

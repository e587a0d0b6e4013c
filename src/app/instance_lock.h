#pragma once

#include <QLockFile>
#include <QString>

namespace brixo {

// One instance per data folder: a second one would upgrade (and back up, and wipe) the same file at the
// same time. The lock file names the process that holds it.
class InstanceLock {
public:
    enum class Outcome { Locked, HeldByAnother, Unlockable };

    explicit InstanceLock(const QString& folder);

    // A lock whose content names no live Brixo process (empty, unreadable, a dead or foreign process id)
    // is stale and taken over; its age alone never makes it stale. A lock that can't be taken in a folder
    // that can't be written is unlockable, whatever it names: a stale one can't be taken over there either.
    [[nodiscard]] Outcome acquire();
    // Lets go before a relaunch, so the new instance can take the folder.
    void unlock() { m_lock.unlock(); }

private:
    QString m_folder;
    QLockFile m_lock;
};

// Tells the user that Brixo already runs on this data folder, in the language stored in its file, and
// waits until the window is closed; without a screen (the offscreen platform) it returns at once.
void showAlreadyRunning(const QString& databaseFile);

} // namespace brixo

#pragma once
// Ends the process once its message loop has ended, even when a library's
// teardown never finishes: Qt 6.11's Wayland plugin can wait forever at exit
// for its event thread, which sits in a read that no other thread will finish.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class TExitGuard
{
public:
    // What the process says on stderr when the guard ends it.
    static constexpr const char *Notice = "ending before the libraries finished closing down";

    explicit TExitGuard(std::chrono::milliseconds limit);
    ~TExitGuard(); // the teardown has finished: the guard stands down

    TExitGuard(const TExitGuard &) = delete;
    TExitGuard &operator=(const TExitGuard &) = delete;

    // From now on the teardown has the limit to finish; past it, the process
    // ends at once with this code.
    void Arm(int exitCode);

private:
    void Watch(int exitCode);

    const std::chrono::milliseconds FLimit;
    std::mutex FMutex;
    std::condition_variable FFinished;
    bool FStandDown = false;
    std::thread FWatcher;
};

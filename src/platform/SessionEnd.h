#pragma once

/// Whether quitting now is the session ending (a log-out going ahead, or the machine shutting
/// down) rather than the user quitting Tessaly. Only the session asking the program to quit, or
/// logind announcing a shutdown, counts; a save request alone (a checkpoint, or a log-out the
/// user may still cancel) never does, and the user's own quit (menu, keys, command, SIGTERM)
/// adds nothing.
class SessionEnd final {
public:
    enum class Event {
        /// The session manager asks for a save (commit data or save state).
        saveRequested,
        /// The session manager asks the program to quit (after its save, at a log-out).
        sessionQuit,
        /// logind: PrepareForShutdown(true).
        shutdownStarting,
        /// logind: PrepareForShutdown(false), the shutdown called off.
        shutdownCancelled,
    };

    void note(Event event);
    bool poweringOff() const { return m_sessionQuit || m_shutdown; }

private:
    bool m_sessionQuit = false;
    bool m_shutdown = false;
};

/*
 * Runs a command as a child process, collects its output through one pipe, and ends it on a
 * deadline, at an output cap or when a Cancel is raised. Both run and the public blocking forms
 * end in the private runBlocking, the former on a pool thread. It spawns the child as leader of
 * its own process group, reads until end of file, then reaps it. Reaping comes last because the
 * pid names both process and group and must stay valid for signals. The runner's shared Cancel is
 * raised by the destructor; a second one per run can follow the context.
 */
#include "CommandRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QThreadPool>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

// A flag plus an eventfd that becomes readable for good when raised, so waiting runs wake at
// once instead of polling the flag.
struct CommandRunner::Cancel {
    std::atomic<bool> raised{false};
    // Nothing reads this counter back, so one write keeps it readable for each run that polls it,
    // now or later.
    int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);

    Cancel() = default;
    Cancel(const Cancel&) = delete;
    Cancel& operator=(const Cancel&) = delete;
    ~Cancel()
    {
        if (fd >= 0)
            ::close(fd);
    }
    void raise()
    {
        // The flag goes first: a run woken by the eventfd checks it at once and would otherwise go
        // back to sleep.
        raised.store(true);
        const uint64_t one = 1;
        if (fd >= 0)
            (void)!::write(fd, &one, sizeof one);
    }
    bool isRaised() const { return raised.load(); }
};

namespace {

using Clock = std::chrono::steady_clock;

// With WNOHANG, waitid succeeds and leaves si_pid at 0 while the child has not ended, which is why
// info starts zeroed. A failed call, as for a child already reaped, counts as not running.
bool isRunning(pid_t pid)
{
    siginfo_t info{};
    // WNOWAIT leaves the child unreaped, so its pid and process group stay ours to signal.
    if (::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return false;
    return info.si_pid == 0;
}

// The negative pid addresses the group, which works because the spawn attributes make the child's
// pid its group id too.
void signalCommand(pid_t pid, int sig)
{
    // The whole process group: the command and whatever it started.
    ::kill(-pid, sig);
    ::kill(pid, sig);
}

// Waits up to `ms` for the child to end; true when it has.
bool waitForExit(pid_t pid, int pidfd, int ms)
{
    // A pidfd turns readable when the process ends, so this wakes at once. The answer still comes
    // from isRunning, whatever poll returned.
    if (pidfd >= 0) {
        pollfd p{pidfd, POLLIN, 0};
        int rc;
        do {
            rc = ::poll(&p, 1, ms);
        } while (rc < 0 && errno == EINTR);
        return !isRunning(pid);
    }
    // Without a pidfd the child is checked every 20 ms instead.
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (isRunning(pid)) {
        if (Clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

int reap(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

// SIGTERM now, SIGKILL one second later if the command still runs, then reap it.
void terminateAndReap(pid_t pid, int pidfd)
{
    signalCommand(pid, SIGTERM);
    if (!waitForExit(pid, pidfd, 1000))
        signalCommand(pid, SIGKILL);
    // SIGKILL takes effect asynchronously, so the command gets up to five seconds to go before the
    // final group signal; reap then blocks until it has ended. This function also closes pidfd, so
    // a caller must not use either afterwards.
    waitForExit(pid, pidfd, 5000);
    // Members of the group that outlived the command go too; the unreaped command keeps the group
    // id from being reused until then.
    ::kill(-pid, SIGKILL);
    reap(pid);
    if (pidfd >= 0)
        ::close(pidfd);
}

// Copies this process's environment with PATH taken out and added back once, extended by
// commandPath. The entries own their bytes, so they must outlive the pointer array built from
// them.
std::vector<QByteArray> commandEnvironment()
{
    std::vector<QByteArray> env;
    QByteArray inherited;
    for (char** e = environ; e && *e; ++e) {
        const QByteArray entry(*e);
        if (entry.startsWith("PATH=")) {
            inherited = entry.mid(5);
            continue;
        }
        env.push_back(entry);
    }
    env.push_back("PATH=" +
                  CommandRunner::commandPath(QString::fromLocal8Bit(inherited)).toLocal8Bit());
    return env;
}

} // namespace

// A 65th simultaneous run waits in the pool's queue, and its deadline starts only when runBlocking
// has spawned it. Idle threads go away after ten seconds.
CommandRunner::CommandRunner()
    : m_pool(std::make_unique<QThreadPool>()), m_cancel(std::make_shared<Cancel>())
{
    // Each run blocks a thread for its whole life; several may run at once.
    m_pool->setMaxThreadCount(64);
    m_pool->setExpiryTimeout(10000);
}

CommandRunner::~CommandRunner()
{
    // Raising comes before waiting; the other way round, waitForDone could last as long as the
    // longest remaining deadline.
    m_cancel->raise();
    m_pool->waitForDone();
}

CommandRunner& CommandRunner::shared()
{
    static CommandRunner runner;
    return runner;
}

QString CommandRunner::shellPath()
{
    const QString shell = qEnvironmentVariable("SHELL");
    if (shell.startsWith(u'/') && ::access(QFile::encodeName(shell).constData(), X_OK) == 0)
        return shell;
    return QStringLiteral("/bin/sh");
}

QString CommandRunner::commandPath(const QString& inherited)
{
    // The fixed folders come first, so a program found there wins over one of the same name in the
    // inherited PATH.
    return QDir::homePath() +
           QStringLiteral("/.local/bin:/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin:") + inherited;
}

QString CommandRunner::timedOutText(double timeout)
{
    return QStringLiteral("Timed out after %1s").arg(qint64(timeout));
}

void CommandRunner::run(const QString& command, double timeout, QObject* context,
                        std::function<void(const ShellResult&)> completion, Lifetime lifetime)
{
    run(shellCall(command), timeout, context, std::move(completion), lifetime);
}

void CommandRunner::run(const ProgramCall& call, double timeout, QObject* context,
                        std::function<void(const ShellResult&)> completion, Lifetime lifetime)
{
    // The guard is tested when the completion is delivered, not when it is posted, since the
    // context may go in between. A null context leaves the guard null, so the completion is not
    // called.
    QPointer<QObject> guard(context);
    auto cancel = m_cancel;
    std::shared_ptr<Cancel> stop;
    if (lifetime == Lifetime::context && context) {
        stop = std::make_shared<Cancel>();
        // Raising is thread-safe, so the signal may come from whichever thread deletes it.
        QObject::connect(context, &QObject::destroyed, [stop] { stop->raise(); });
    }
    // The lambda holds shared ownership of both Cancels, which keeps the raw pointers given to
    // runBlocking valid even after the context is gone.
    m_pool->start([call, timeout, guard, cancel, stop, completion = std::move(completion)] {
        const ShellResult result = runBlocking(call, timeout, cancel.get(), stop.get());
        if (cancel->isRaised() || (stop && stop->isRaised()) || !completion)
            return;
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        // Queued on the application object, so the completion runs in that object's thread, from
        // its event loop.
        QMetaObject::invokeMethod(
            app,
            [guard, completion, result] {
                if (guard)
                    completion(result);
            },
            Qt::QueuedConnection);
    });
}

ProgramCall CommandRunner::shellCall(const QString& command)
{
    return {shellPath(), {QStringLiteral("-c"), command}, {}};
}

QString CommandRunner::programPath(const QString& program)
{
    if (program.isEmpty())
        return {};
    // A name with a slash is returned unchecked; if it cannot run, posix_spawn reports the reason.
    if (program.contains(u'/'))
        return program;
    const QStringList folders =
        commandPath(qEnvironmentVariable("PATH")).split(u':', Qt::SkipEmptyParts);
    for (const QString& folder : folders) {
        if (!folder.startsWith(u'/'))
            continue; // a relative PATH entry would depend on the working folder
        const QString candidate = folder + u'/' + program;
        const QByteArray encoded = QFile::encodeName(candidate);
        struct stat st;
        // The regular-file test matters because directories usually pass X_OK as well.
        if (::stat(encoded.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
            ::access(encoded.constData(), X_OK) == 0)
            return candidate;
    }
    return {};
}

ShellResult CommandRunner::runBlocking(const QString& command, double timeout, const Cancel* cancel)
{
    return runBlocking(shellCall(command), timeout, cancel);
}

ShellResult CommandRunner::runBlocking(const ProgramCall& call, double timeout,
                                       const Cancel* cancel)
{
    return runBlocking(call, timeout, cancel, nullptr);
}

ShellResult CommandRunner::runBlocking(const ProgramCall& call, double timeout,
                                       const Cancel* cancel, const Cancel* stop)
{
    const auto raised = [cancel, stop] {
        return (cancel && cancel->isRaised()) || (stop && stop->isRaised());
    };
    const QString program = programPath(call.program);
    if (program.isEmpty())
        return {QString::fromLocal8Bit(std::strerror(ENOENT)), false};

    int pipeFds[2];
    // O_CLOEXEC keeps commands spawned at the same time on other threads from inheriting the write
    // end, which would hold off end of file here. The copies made by dup2 below do not carry the
    // flag.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return {QString::fromLocal8Bit(std::strerror(errno)), false};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Reading standard input gives end of file at once, so a command that asks for input does not
    // hang on it.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    const QByteArray workingFolder = QFile::encodeName(call.workingFolder);
    if (!workingFolder.isEmpty())
        posix_spawn_file_actions_addchdir_np(&actions, workingFolder.constData());

    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // A blocked-signal mask and ignored signals survive exec. Clearing both lets the SIGTERM sent
    // later work as the command expects.
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int sig : {SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGCHLD, SIGUSR1, SIGUSR2})
        sigaddset(&defaults, sig);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    // Group 0 means a new group whose id is the child's pid, as signalCommand needs.
    posix_spawnattr_setpgroup(&attr, 0);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                        POSIX_SPAWN_SETSIGDEF);

    const QByteArray executable = QFile::encodeName(program);
    std::vector<QByteArray> arguments{executable};
    for (const QString& argument : call.arguments)
        arguments.push_back(QFile::encodeName(argument));
    // These pointers lead into the byte arrays of arguments, which must not change until
    // posix_spawn returns; envp depends on env in the same way.
    std::vector<char*> argv;
    for (QByteArray& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<QByteArray> env = commandEnvironment();
    std::vector<char*> envp;
    for (QByteArray& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    const int rc =
        ::posix_spawn(&pid, executable.constData(), &actions, &attr, argv.data(), envp.data());
    // The spawn is over, so its settings can go. The parent's write end must close too, or the
    // read end would never reach end of file.
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    ::close(pipeFds[1]);
    const int readFd = pipeFds[0];
    // posix_spawn returns the error number itself, so errno is not consulted.
    if (rc != 0) {
        ::close(readFd);
        return {QString::fromLocal8Bit(std::strerror(rc)), false};
    }
    // This is -1 where the kernel offers no pidfd, and waitForExit then polls. The read end
    // becomes non-blocking because the loop below reads until the pipe is empty.
    const int pidfd = int(::syscall(SYS_pidfd_open, pid, 0));
    ::fcntl(readFd, F_SETFL, ::fcntl(readFd, F_GETFL) | O_NONBLOCK);

    // A timeout of 1.5 gives 1500 ms; zero or a negative value times out on the first pass.
    const auto deadline =
        Clock::now() + std::chrono::milliseconds(qint64(std::max(0.0, timeout) * 1000.0));
    QByteArray buffer;
    bool eof = false;
    bool timedOut = false;
    bool killPending = false;
    Clock::time_point killAt;
    char chunk[16384];
    // End of file needs every holder of the write end to close it, so a background child that kept
    // the output open prolongs the run even after the command itself has exited.
    while (!eof) {
        if (raised()) {
            timedOut = true;
            break;
        }
        const auto now = Clock::now();
        if (now >= deadline) {
            timedOut = true;
            break;
        }
        if (killPending && now >= killAt) {
            // The cap asked it to stop a second ago and it did not.
            signalCommand(pid, SIGKILL);
            killPending = false;
        }
        auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
        if (killPending)
            wait =
                std::min(wait, std::chrono::duration_cast<std::chrono::milliseconds>(killAt - now));
        // poll skips negative descriptors, so an absent Cancel needs no special case.
        pollfd p[3] = {{readFd, POLLIN, 0},
                       {cancel ? cancel->fd : -1, POLLIN, 0},
                       {stop ? stop->fd : -1, POLLIN, 0}};
        // The cast drops fractions of a millisecond; adding 1 avoids a busy loop of zero waits
        // just before the deadline.
        const int ready = ::poll(p, 3, int(wait.count()) + 1);
        if (ready < 0 && errno != EINTR)
            break;
        // A raised Cancel also lands here and is picked up at the top of the loop. A hang-up
        // without data must still reach read, which then returns 0.
        if (ready <= 0 || !(p[0].revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        for (;;) {
            const ssize_t n = ::read(readFd, chunk, sizeof chunk);
            if (n == 0) {
                eof = true;
                break;
            }
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                if (errno != EAGAIN)
                    eof = true;
                break;
            }
            // With 65000 bytes held and 16384 read, only 536 are kept. Later output is still read
            // and discarded, so the command does not block on a full pipe while it is being
            // stopped.
            if (buffer.size() < outputCap)
                buffer.append(chunk, std::min<qsizetype>(n, outputCap - buffer.size()));
            if (buffer.size() >= outputCap && !killPending && isRunning(pid)) {
                signalCommand(pid, SIGTERM);
                killPending = true;
                killAt = Clock::now() + std::chrono::seconds(1);
            }
        }
    }
    ::close(readFd);

    if (timedOut) {
        // A raised Cancel is handled on this thread, so the runner's destructor waits until the
        // command is really gone. An ordinary time-out returns at once and hands pid and pidfd to
        // the reaper.
        if (raised()) {
            terminateAndReap(pid, pidfd);
        } else {
            // Nothing waits for the end of a timed-out command: a small reaper does.
            signalCommand(pid, SIGTERM);
            std::thread([pid, pidfd] { terminateAndReap(pid, pidfd); }).detach();
        }
        return {timedOutText(timeout), false};
    }

    int status = 0;
    // The pipe closes a moment before the process is gone; a short grace tells a command
    // that is exiting from one that closed its output and runs on.
    if (!waitForExit(pid, pidfd, 200)) {
        // It closed its output but runs on: end it.
        terminateAndReap(pid, pidfd);
        // A negative status marks a command that had to be ended here, so it cannot count as
        // success.
        status = -1;
    } else {
        status = reap(pid);
        if (pidfd >= 0)
            ::close(pidfd);
    }
    const bool success = status >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return {QString::fromUtf8(buffer).trimmed(), success};
}

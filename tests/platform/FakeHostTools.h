#pragma once

#include "iconhost/DesktopIconHost.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <mutex>

/// The fake desktop tools of tests/platform/data/fakehost put first on PATH, with a fresh state
/// folder: what they hold, how they misbehave, and the argument lists they were called with.
class FakeHostTools final {
public:
    FakeHostTools()
    {
        static const QByteArray original = qgetenv("PATH");
        qputenv("PATH", QByteArray(TESSALY_SOURCE_DIR "/tests/platform/data/fakehost:") + original);
        qputenv("FAKEHOST_STATE", m_state.path().toLocal8Bit());
    }

    QString folder() const { return m_state.path(); }
    QString path(const QString& name) const { return m_state.filePath(name); }

    /// A setting the tools hold: gsettings "SCHEMA.KEY", xfconf
    /// "xfce4-desktop_desktop-icons_style", gnome-extensions "enabled" (one extension a line).
    void set(const QString& name, const QByteArray& value) const { write(name, value + "\n"); }
    void unset(const QString& name) const { QFile::remove(path(name)); }
    QByteArray value(const QString& name) const { return read(name).trimmed(); }
    bool has(const QString& name) const { return QFile::exists(path(name)); }

    /// "read", "write" or "any" calls fail, or hang; empty to behave again.
    void failing(const QByteArray& kind) const { toggle("fail", kind); }
    void hanging(const QByteArray& kind) const { toggle("hang", kind); }
    /// Writes succeed but change nothing (gsettings without a backend that keeps them).
    void ignoringWrites(bool on) const
    {
        on ? write("ignore", "on") : void(QFile::remove(path("ignore")));
    }
    /// While closed, writes wait for it to open.
    void closeGate() const { write("gate", "closed"); }
    void openGate() const { QFile::remove(path("gate")); }

    /// Each call as its tool's name and arguments.
    QList<QStringList> calls() const
    {
        QList<QStringList> out;
        for (const QByteArray& line : read("calls.log").split('\n')) {
            if (!line.isEmpty())
                out.append(QString::fromUtf8(line).split(QLatin1Char('\t')));
        }
        return out;
    }
    /// The calls that change something (anything but reads).
    QList<QStringList> writes() const
    {
        QList<QStringList> out;
        for (const QStringList& call : calls()) {
            const bool read =
                call.contains(QLatin1String("get")) || call.contains(QLatin1String("list")) ||
                (call.first() == QLatin1String("xfconf-query") &&
                 !call.contains(QLatin1String("-s")) && !call.contains(QLatin1String("-r")));
            if (!read)
                out.append(call);
        }
        return out;
    }
    void clearCalls() const { QFile::remove(path("calls.log")); }

private:
    void toggle(const QString& name, const QByteArray& kind) const
    {
        if (kind.isEmpty())
            QFile::remove(path(name));
        else
            write(name, kind);
    }
    void write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
    }
    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_state;
};

/// A desktop adapter that hands every call to a real one (which runs the fake tools) and
/// records the thread each call was made on.
class ThreadRecordingHost final : public DesktopIconHost {
public:
    struct Log final {
        std::mutex mutex;
        QList<QThread*> threads;
        QList<QThread*> taken()
        {
            std::lock_guard lock(mutex);
            return std::exchange(threads, {});
        }
    };

    ThreadRecordingHost(std::unique_ptr<DesktopIconHost> real, std::shared_ptr<Log> log)
        : m_real(std::move(real)), m_log(std::move(log))
    {
    }
    QString id() const override { return m_real->id(); }
    Result<Setting> read(double timeout) override
    {
        record();
        return m_real->read(timeout);
    }
    bool showsIcons(const Setting& setting) const override { return m_real->showsIcons(setting); }
    Setting hiddenSetting() const override { return m_real->hiddenSetting(); }
    Setting shownSetting() const override { return m_real->shownSetting(); }
    Result<void> write(const Setting& setting, double timeout) override
    {
        record();
        return m_real->write(setting, timeout);
    }
    Result<void> reload(double timeout) override
    {
        record();
        return m_real->reload(timeout);
    }

private:
    void record()
    {
        std::lock_guard lock(m_log->mutex);
        m_log->threads.append(QThread::currentThread());
    }

    std::unique_ptr<DesktopIconHost> m_real;
    std::shared_ptr<Log> m_log;
};

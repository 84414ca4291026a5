#pragma once

#include "PluginCandidates.h"

#include <QMutex>
#include <QString>
#include <QStringList>

class ICalCodec;

/// Loads the calendar plugin the first time a calendar file is read or written, and only then:
/// until that moment libical is not mapped into the program. A plugin that cannot load is
/// reported once as a warning; later asks get the same answer at once. Safe to ask from any
/// thread (calendar files are read on workers).
class ICalCodecLoader final {
public:
    /// Tries the plugin files in order.
    explicit ICalCodecLoader(QStringList candidates);
    ~ICalCodecLoader();
    ICalCodecLoader(const ICalCodecLoader&) = delete;
    ICalCodecLoader& operator=(const ICalCodecLoader&) = delete;

    /// The program's loader, looking beside the running program.
    static ICalCodecLoader& shared();
    /// Where the installed and the built plugin lie, seen from the program's folder.
    static QStringList standardCandidates(const QString& programFolder);
    static QString fileName() { return QStringLiteral("tessaly-ical.so"); }

    /// The plugin's codec, loaded on the first call; nullptr when it cannot load.
    ICalCodec* codec();
    QString failure() const;
    bool attempted() const;

private:
    mutable QMutex m_mutex;
    PluginOnce<ICalCodec> m_plugin; // never unloaded: other threads may hold the codec
};

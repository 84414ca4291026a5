#pragma once

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>

/// One pass over a folder tree collecting the files that carry given tags. Blocking: run it
/// on a background thread. Symbolic links, hidden items and other file systems are not
/// entered; the pass keeps its own processor use to a share of one core by pausing.
namespace TagScanner {

struct Options {
    /// The tags whose files are collected; tags in use are gathered either way.
    QSet<QString> tags;
    /// Paths collected per tag, in walk order; the pass ends early once every tag has them.
    int cap = 500;
    /// The share of one core the pass may use while it runs (1 = no pauses).
    double dutyCycle = 0.25;
    /// Items visited at most, a bound for pathological trees.
    qint64 maxItems = 2'000'000;
    const std::atomic<bool>* cancel = nullptr;
};

struct Result {
    QHash<QString, QStringList> pathsByTag;
    /// Every tag name seen during the pass.
    QSet<QString> tagsInUse;
    qint64 items = 0;
    double cpuSeconds = 0;
    double wallSeconds = 0;
    bool cancelled = false;
};

Result scan(const QString& root, const Options& options);

} // namespace TagScanner

#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

/// The live list of files in the home folder that carry one tag, shared by every tag zone
/// showing it and alive while at least one holds it. All indexes are fed by one background
/// scan of the search root (results capped at 500 per tag, scans coalesced over 1 second,
/// repeated while any index is held, lists republished only when they change); tags that
/// Tessaly adds or removes show at once, and a scan that was running meanwhile never undoes them.
class TagIndex final : public QObject {
    Q_OBJECT

public:
    static constexpr int resultCap = 500;
    static constexpr int batchMs = 1000;
    static constexpr int defaultRescanMs = 60000;

    /// The index for a tag, created or shared; one more holder. Main thread.
    static TagIndex* acquire(const QString& tag);
    /// One holder less; the last release stops and forgets the index. Main thread.
    static void release(TagIndex* index);

    /// Adds the tag to each file that lacks it (files that have it are not written). Tags that
    /// cannot be stored (empty, or with a comma) are refused. Main thread.
    static void addTag(const QString& tag, const QList<QUrl>& urls);
    /// Removes every occurrence of the tag from each file. Main thread.
    static void removeTag(const QString& tag, const QList<QUrl>& urls);

    /// The tag names to offer: those found in use by the scans so far, then Red, Orange,
    /// Yellow, Green, Blue, Purple and Gray; never an empty name or "None".
    static QStringList labelNames();
    /// Scans the search root for the tags in use in the background, then calls `done` on the
    /// main thread (unless `context` is gone) with the refreshed `labelNames()`.
    static void refreshLabelNames(QObject* context, std::function<void(const QStringList&)> done);
    /// The offered names for a set of tags in use.
    static QStringList labelNames(const QStringList& inUse);

    /// The folder searched: the home folder unless set (tests).
    static QString searchRoot();
    static void setSearchRoot(const QString& root);
    /// How often held indexes are rescanned (tests shorten it).
    static void setRescanInterval(int ms);
    /// Called on the scan worker after each walk, before its result is published. Tests hold a
    /// scan in flight with it.
    static void setAfterWalkHook(std::function<void()> hook);
    /// Indexes currently alive (running).
    static int liveCount();

    const QList<QUrl>& urls() const { return m_urls; }
    QString tag() const { return m_tag; }
    int refs() const { return m_refs; }

Q_SIGNALS:
    void urlsChanged();

private:
    explicit TagIndex(QString tag);
    friend class TagScanService;
    void publish(QList<QUrl> urls);

    QList<QUrl> m_urls;
    QString m_tag;
    int m_refs = 0;
};

/*
 * Keeps, for each acquired tag, a shared list of the files that carry it. acquire() and release()
 * count the users of an index; a single service walks the search root for all of them at once and
 * hands each its files through publish(). Tag changes made here are written to the files and
 * published at once, then checked by a later scan. The walk runs on a queue of its own, while its
 * result is handled on the application's thread. The service's fields have no lock, so calls into
 * this code belong on that thread.
 */
#include "TagIndex.h"

#include "FileTags.h"
#include "TagScanner.h"
#include "UserFolders.h"
#include "SerialQueue.h"

#include <QCollator>
#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QTimer>

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

/// Runs the shared scans for all live indexes: one at a time, on the "tessaly.tags" queue.
class TagScanService final : public QObject {
public:
    static TagScanService& instance()
    {
        static TagScanService* service = [] {
            auto* s = new TagScanService;
            // Owned by the application object, so it goes before the queue's thread does.
            s->setParent(QCoreApplication::instance());
            return s;
        }();
        return *service;
    }

    QHash<QString, TagIndex*> indexes;
    QStringList tagsInUse;
    QString root;
    int rescanMs = TagIndex::defaultRescanMs;
    std::function<void()> afterWalk;

    /// A tag Tessaly added to or removed from a file while a scan was running: the scan may
    /// have read the file before the change, so its result is corrected with it.
    void noteLocalChange(const QString& tag, const QUrl& url, bool tagged)
    {
        if (m_running)
            m_localChanges.push_back({tag, url, tagged});
    }

    void scanSoon()
    {
        // A running timer is not restarted, so a steady stream of changes cannot keep putting the
        // scan off.
        if (!m_batch.isActive())
            m_batch.start();
    }

    void scanNow()
    {
        m_batch.stop();
        // Scans do not overlap. However many requests come in during one, m_again adds a single
        // scan after it.
        if (m_running) {
            m_again = true;
            return;
        }
        startScan();
    }

    void stopAll()
    {
        m_batch.stop();
        m_rescan.stop();
        // Cancelling is only a request: m_running stays set until finished() arrives, so an index
        // acquired in between is served through m_again.
        if (m_cancel)
            m_cancel->store(true);
        m_again = false;
    }

    void refreshNames(QPointer<QObject> context, bool hasContext,
                      std::function<void(const QStringList&)> done)
    {
        // hasContext tells a caller that gave no object from one whose object has since died; only
        // the latter is skipped. A caller that comes during a scan is answered when that scan
        // ends, even if it was cancelled.
        m_waiters.push_back([context, hasContext, done] {
            if (!hasContext || context)
                done(TagIndex::labelNames());
        });
        scanNow();
    }

    ~TagScanService() override
    {
        if (m_cancel)
            m_cancel->store(true);
    }

private:
    TagScanService() : m_queue(QStringLiteral("tessaly.tags"))
    {
        m_batch.setSingleShot(true);
        m_batch.setInterval(TagIndex::batchMs);
        connect(&m_batch, &QTimer::timeout, this, [this] { scanNow(); });
        m_rescan.setSingleShot(true);
        connect(&m_rescan, &QTimer::timeout, this, [this] { scanNow(); });
    }

    void startScan()
    {
        TagScanner::Options options;
        for (auto it = indexes.cbegin(); it != indexes.cend(); ++it)
            options.tags.insert(it.key());
        options.cap = TagIndex::resultCap;
        // A new flag for every scan, so cancelling one cannot stop the next.
        m_cancel = std::make_shared<std::atomic<bool>>(false);
        options.cancel = m_cancel.get();
        m_running = true;
        // Changes made before this point are on disk for the walk to see.
        m_localChanges.clear();
        const QString scanRoot = root.isEmpty() ? UserFolders::home() : root;
        QPointer<TagScanService> self(this);
        // options holds only a raw pointer to the flag; this copy, captured by the job, keeps the
        // flag alive if the service goes first.
        auto cancel = m_cancel;
        m_queue.post([self, scanRoot, options, cancel, hook = afterWalk] {
            TagScanner::Result result = TagScanner::scan(scanRoot, options);
            if (hook)
                hook();
            QCoreApplication* app = QCoreApplication::instance();
            if (!app)
                return;
            QMetaObject::invokeMethod(
                app,
                [self, result = std::move(result), tags = options.tags] {
                    if (self)
                        self->finished(result, tags);
                },
                Qt::QueuedConnection);
        });
    }

    void finished(const TagScanner::Result& result, const QSet<QString>& scannedTags)
    {
        m_running = false;
        const auto changes = std::exchange(m_localChanges, {});
        if (!result.cancelled) {
            QStringList names(result.tagsInUse.cbegin(), result.tagsInUse.cend());
            tagsInUse = names;
            for (TagIndex* index : std::as_const(indexes)) {
                // An index made after the scan started was not looked for; the next scan is.
                if (!scannedTags.contains(index->tag()))
                    continue;
                QList<QUrl> urls;
                for (const QString& path : result.pathsByTag.value(index->tag()))
                    urls << QUrl::fromLocalFile(path);
                // Replayed in the order they happened, so a file tagged and then untagged during
                // the walk ends up off the list.
                for (const LocalChange& change : changes) {
                    if (change.tag != index->tag())
                        continue;
                    if (!change.tagged)
                        urls.removeAll(change.url);
                    else if (!urls.contains(change.url))
                        urls << change.url;
                }
                index->publish(std::move(urls));
            }
        }
        // Taken out before they run, so a callback that asks for names again waits for the next
        // scan and does not alter this loop.
        const auto waiters = std::exchange(m_waiters, {});
        for (const auto& waiter : waiters)
            waiter();
        // With no live index there is nothing to keep current, so the periodic scan is not set up
        // again.
        if (indexes.isEmpty() && !m_again)
            return;
        if (m_again) {
            m_again = false;
            scanNow();
        } else {
            m_rescan.start(rescanMs);
        }
    }

    struct LocalChange {
        QString tag;
        QUrl url;
        bool tagged = false;
    };

    SerialQueue m_queue;
    std::vector<LocalChange> m_localChanges;
    QTimer m_batch;
    QTimer m_rescan;
    bool m_running = false;
    bool m_again = false;
    std::shared_ptr<std::atomic<bool>> m_cancel;
    std::vector<std::function<void()>> m_waiters;
};

TagIndex::TagIndex(QString tag) : m_tag(std::move(tag)) {}

void TagIndex::publish(QList<QUrl> urls)
{
    if (urls.size() > resultCap)
        urls.resize(resultCap);
    // Order counts in this comparison. An equal list sends no signal, so a periodic scan that
    // finds nothing new stays silent.
    if (urls == m_urls)
        return;
    m_urls = std::move(urls);
    Q_EMIT urlsChanged();
}

TagIndex* TagIndex::acquire(const QString& tag)
{
    TagScanService& service = TagScanService::instance();
    TagIndex* index = service.indexes.value(tag);
    if (!index) {
        index = new TagIndex(tag);
        index->setParent(&service);
        service.indexes.insert(tag, index);
    }
    // The first user triggers a scan; the index is already in the table, so its tag is included.
    // Later users share the list as it stands. Each acquire() needs one release().
    if (++index->m_refs == 1)
        service.scanNow();
    return index;
}

void TagIndex::release(TagIndex* index)
{
    if (!index || index->m_refs <= 0)
        return;
    if (--index->m_refs > 0)
        return;
    TagScanService& service = TagScanService::instance();
    // Out of the table first, so later scans leave it alone and a new acquire() makes a fresh
    // index; deleteLater() lets code now running on it finish.
    service.indexes.remove(index->m_tag);
    if (service.indexes.isEmpty())
        service.stopAll();
    index->deleteLater();
}

void TagIndex::addTag(const QString& tag, const QList<QUrl>& urls)
{
    if (!FileTags::isStorable(tag))
        return;
    TagScanService& service = TagScanService::instance();
    TagIndex* index = service.indexes.value(tag);
    QList<QUrl> shown = index ? index->m_urls : QList<QUrl>();
    for (const QUrl& url : urls) {
        const QString path = url.toLocalFile();
        QStringList tags = FileTags::read(path);
        if (tags.contains(tag))
            continue;
        tags << tag;
        if (!FileTags::write(path, tags))
            continue;
        service.noteLocalChange(tag, url, true);
        if (!shown.contains(url))
            shown << url;
    }
    if (index) {
        index->publish(shown);
        service.scanSoon();
    }
}

void TagIndex::removeTag(const QString& tag, const QList<QUrl>& urls)
{
    TagScanService& service = TagScanService::instance();
    TagIndex* index = service.indexes.value(tag);
    QList<QUrl> shown = index ? index->m_urls : QList<QUrl>();
    for (const QUrl& url : urls) {
        const QString path = url.toLocalFile();
        QStringList tags = FileTags::read(path);
        tags.removeAll(tag);
        // Read back after the write: the file leaves the list only if the tag is really gone.
        if (FileTags::write(path, tags) && !FileTags::read(path).contains(tag)) {
            service.noteLocalChange(tag, url, false);
            shown.removeAll(url);
        }
    }
    if (index) {
        index->publish(shown);
        service.scanSoon();
    }
}

// Tags in use come first, sorted without regard to case and with numbers by value, then the
// standard colors not yet listed: Work, b10, Red, b2 gives b2, b10, Red, Work, Orange and so on.
// Duplicates are matched with case, so “red” and “Red” both stay.
QStringList TagIndex::labelNames(const QStringList& inUse)
{
    QStringList found = inUse;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    std::sort(found.begin(), found.end(), collator);
    found << QStringList{u"Red"_qs,  u"Orange"_qs, u"Yellow"_qs, u"Green"_qs,
                         u"Blue"_qs, u"Purple"_qs, u"Gray"_qs};
    QStringList out;
    for (const QString& name : std::as_const(found)) {
        if (name.trimmed().isEmpty() || name == u"None"_qs || out.contains(name))
            continue;
        out << name;
    }
    return out;
}

QStringList TagIndex::labelNames()
{
    return labelNames(TagScanService::instance().tagsInUse);
}

void TagIndex::refreshLabelNames(QObject* context, std::function<void(const QStringList&)> done)
{
    TagScanService::instance().refreshNames(QPointer<QObject>(context), context != nullptr,
                                            std::move(done));
}

QString TagIndex::searchRoot()
{
    const QString root = TagScanService::instance().root;
    return root.isEmpty() ? UserFolders::home() : root;
}

void TagIndex::setSearchRoot(const QString& root)
{
    // Takes effect with the next scan; one under way keeps the root it began with.
    TagScanService::instance().root = root;
}

void TagIndex::setRescanInterval(int ms)
{
    TagScanService::instance().rescanMs = ms;
}

void TagIndex::setAfterWalkHook(std::function<void()> hook)
{
    // Copied into each scan as it starts and called on the scan queue after the walk, before the
    // result is posted.
    TagScanService::instance().afterWalk = std::move(hook);
}

int TagIndex::liveCount()
{
    return int(TagScanService::instance().indexes.size());
}

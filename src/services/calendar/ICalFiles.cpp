#include "ICalFiles.h"

#include "ICalCodec.h"
#include "ICalCodecLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

#include <algorithm>

// The parsing and writing are in the calendar plugin (libical); here is what needs only Qt:
// finding, reading and writing the files. The plugin is loaded with the first file there is
// to read or write, so a program without calendar files never maps libical.
namespace ICalFiles {

namespace {

QStringList icsFiles(const QString& folder)
{
    QStringList files;
    const QDir dir(folder);
    for (const QString& name :
         dir.entryList({QStringLiteral("*.ics")}, QDir::Files | QDir::Readable, QDir::Name))
        files.append(dir.filePath(name));
    return files;
}

/// The text of one file, empty when it cannot be read; a file above the bound reads as one
/// byte too many, which the plugin refuses.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(fileLimit + 1);
}

bool insideRoot(const QString& root, const QString& file)
{
    const QString canonicalRoot = QDir(root).canonicalPath();
    const QString canonicalFile = QFileInfo(file).canonicalFilePath();
    return !canonicalRoot.isEmpty() && !canonicalFile.isEmpty() &&
           canonicalFile.startsWith(canonicalRoot + QLatin1Char('/'));
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A write that fails at the flush (a full disk) must not replace the old file.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

ICalCodec* codec()
{
    return ICalCodecLoader::shared().codec();
}

/// Calls `each(codec, calendar, file, text)` for every .ics file under `root`, loading the
/// plugin at the first one; nothing when the plugin cannot load.
template <typename Each> void forEachFile(const QString& root, Each each)
{
    for (const QString& folder : calendarFolders(root)) {
        const QString calendar = QFileInfo(folder).fileName();
        for (const QString& file : icsFiles(folder)) {
            ICalCodec* const ical = codec();
            if (!ical)
                return;
            each(*ical, calendar, file, readFile(file));
        }
    }
}

} // namespace

QStringList calendarFolders(const QString& root)
{
    QStringList folders;
    if (root.isEmpty())
        return folders;
    const QDir dir(root);
    for (const QString& name :
         dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable, QDir::Name))
        folders.append(dir.filePath(name));
    return folders;
}

QList<CalendarEvent> events(const QString& root, const QDateTime& from, const QDateTime& to)
{
    QList<CalendarEvent> out;
    forEachFile(root,
                [&](ICalCodec& ical, const QString& calendar, const QString&,
                    const QByteArray& text) { out += ical.eventsIn(text, calendar, from, to); });
    std::stable_sort(out.begin(), out.end(), [](const CalendarEvent& a, const CalendarEvent& b) {
        return a.start < b.start;
    });
    return out;
}

QList<ReminderItem> openTasks(const QString& root)
{
    QList<ReminderItem> out;
    forEachFile(root,
                [&](ICalCodec& ical, const QString& calendar, const QString& file,
                    const QByteArray& text) { out += ical.openTasksIn(text, calendar, file); });
    return out;
}

QList<CalendarEvent> eventsIn(const QByteArray& data, const QString& calendar,
                              const QDateTime& from, const QDateTime& to)
{
    ICalCodec* const ical = codec();
    return ical ? ical->eventsIn(data, calendar, from, to) : QList<CalendarEvent>();
}

QList<ReminderItem> openTasksIn(const QByteArray& data, const QString& calendar,
                                const QString& file)
{
    ICalCodec* const ical = codec();
    return ical ? ical->openTasksIn(data, calendar, file) : QList<ReminderItem>();
}

void sortReminders(QList<ReminderItem>& items)
{
    std::stable_sort(items.begin(), items.end(), [](const ReminderItem& a, const ReminderItem& b) {
        if (a.due.has_value() != b.due.has_value())
            return a.due.has_value();
        if (a.due && *a.due != *b.due)
            return *a.due < *b.due;
        return a.title < b.title;
    });
}

bool complete(const QString& root, const ReminderItem& item, const QDateTime& now)
{
    if (!insideRoot(root, item.file))
        return false;
    const std::optional<QByteArray> text = completedText(readFile(item.file), item.uid, now);
    return text && writeFile(item.file, *text);
}

std::optional<QByteArray> completedText(const QByteArray& data, const QString& uid,
                                        const QDateTime& now)
{
    ICalCodec* const ical = codec();
    if (!ical)
        return std::nullopt;
    return ical->completedText(data, uid, now);
}

bool add(const QString& root, const QString& title, const QDateTime& now)
{
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return false;
    ICalCodec* const ical = codec();
    if (!ical)
        return false;
    const QStringList folders = calendarFolders(root);
    QString target;
    for (const QString& folder : folders) {
        const QStringList files = icsFiles(folder);
        if (std::any_of(files.begin(), files.end(),
                        [&](const QString& file) { return ical->holdsTasks(readFile(file)); })) {
            target = folder;
            break;
        }
    }
    if (target.isEmpty())
        target = folders.isEmpty() ? QDir(root).filePath(QStringLiteral("tasks")) : folders.first();
    if (!QDir().mkpath(target))
        return false;

    const QString uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const std::optional<QByteArray> text = ical->newTaskText(uid, title, now);
    return text && writeFile(QDir(target).filePath(uid + QStringLiteral(".ics")), *text);
}

} // namespace ICalFiles

/*
 * Does the work behind commands on files given as URLs: renaming, duplicating, zipping, copying,
 * trashing, opening and sharing. The functions keep no state between calls; longer work goes to
 * FileCopier, a CommandRunner or an AutomationQueue and ends in a callback. compress, copyInto and
 * getInfo hold the caller's object weakly and drop the answer if it has gone. The two requests to
 * the file manager fall back to something simpler when no reply comes.
 */
#include "FileActions.h"

#include "TrashCan.h"

#include "AutomationQueue.h"
#include "CommandRunner.h"
#include "FilePropertiesDialog.h"
#include "FileTransfer.h"
#include "FreeName.h"
#include "RenameDialog.h"
#include "PointerPosition.h"
#include "filemanager/FileManagerPeer.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUuid>

#include <cerrno>
#include <sys/stat.h>

namespace FileActions {
namespace {

QString joinPath(const QString& folder, const QString& name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// Only a dot after the first character starts an extension: "a.tar.gz" gives "a.tar", while
// ".bashrc" stays whole. extensionWithDot splits at the same place, so the two parts together give
// the name back.
QString baseName(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.left(dot) : name;
}

QString extensionWithDot(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.mid(dot) : QString();
}

QStringList uris(const QList<QUrl>& urls)
{
    QStringList out;
    for (const QUrl& url : urls)
        out << QString::fromLatin1(url.toEncoded());
    return out;
}

// Characters that make a name display as something it is not: the bidirectional marks,
// embeddings, overrides and isolates ("gpj.exe" shown as "exe.jpg"), the invisible zero-width
// space and byte-order mark, and the line and paragraph separators. The zero-width joiner and
// non-joiner stay allowed: Persian and Indic words and emoji sequences need them.
bool isDeceptive(char16_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x061C ||
           c == 0x200E || c == 0x200F || c == 0x200B || c == 0xFEFF || c == 0x2028 || c == 0x2029;
}

} // namespace

void beep()
{
    QApplication::beep();
}

// Gives the trimmed name, or nothing if it is empty, unchanged or not allowed; renameTo treats
// these cases alike.
std::optional<QString> validatedNewName(const QString& entered, const QString& currentName)
{
    const QString name = entered.trimmed();
    if (name.isEmpty() || name == currentName || name == u"."_qs || name == u".."_qs)
        return std::nullopt;
    for (QChar c : name) {
        if (c == u'/' || c == u':' || c.unicode() == 0 || c.category() == QChar::Other_Control ||
            isDeceptive(c.unicode()))
            return std::nullopt;
    }
    // The limit is in bytes, not characters: 128 letters "é" take 256 bytes and are refused.
    if (name.toUtf8().size() > 255)
        return std::nullopt;
    return name;
}

RenameOutcome renameTo(const QString& path, const QString& entered,
                       const std::function<void()>& beepFn)
{
    const QFileInfo info(path);
    const auto name = validatedNewName(entered, info.fileName());
    if (!name) {
        if (beepFn)
            beepFn();
        return {RenameOutcome::Kind::Rejected, {}, {}};
    }
    const QString target = joinPath(info.path(), *name);
    const auto renamed = FileTransfer::renameNoReplace(path, target);
    if (!renamed) {
        struct stat st;
        // Looked at only after the rename failed, to choose the words. lstat does not follow
        // links, so a dangling link counts as a taken name.
        const bool taken = ::lstat(QFile::encodeName(target).constData(), &st) == 0;
        const QString error =
            taken ? u"The name “"_qs + *name + u"” is already taken."_qs : renamed.error();
        return {RenameOutcome::Kind::Failed, {}, error};
    }
    return {RenameOutcome::Kind::Renamed, target, {}};
}

// Blocks in the dialog until the user answers. A rejected name ends silently here, since renameTo
// has already beeped; onRenamed gets file names, not paths.
void rename(const QUrl& url, QWidget* parent, const RenamedCallback& onRenamed)
{
    const QString path = url.toLocalFile();
    const QString oldName = QFileInfo(path).fileName();
    RenameDialog dialog(oldName, parent);
    if (parent)
        parent->activateWindow();
    dialog.raise();
    dialog.activateWindow();
    if (dialog.exec() != QDialog::Accepted)
        return;
    const RenameOutcome outcome = renameTo(path, dialog.enteredName(), &beep);
    if (outcome.kind == RenameOutcome::Kind::Failed) {
        QMessageBox::warning(parent, QObject::tr("Rename"), outcome.error);
        return;
    }
    if (outcome.kind == RenameOutcome::Kind::Renamed && onRenamed)
        onRenamed(oldName, QFileInfo(outcome.newPath).fileName());
}

// Tells whether the list changed. Only the first match is replaced: with "a" to "c", the list a,
// b, a becomes c, b, a.
bool replaceFirst(QStringList& list, const QString& from, const QString& to)
{
    const qsizetype i = list.indexOf(from);
    if (i < 0 || from == to)
        return false;
    list[i] = to;
    return true;
}

// Puts the word before the last extension: "photo.jpg" becomes "photo copy.jpg". Whether that name
// is free is not looked at here.
QString duplicateName(const QString& name)
{
    return baseName(name) + u" copy"_qs + extensionWithDot(name);
}

void duplicate(const QUrl& url, QObject* context, FileCopier::Done done)
{
    const QFileInfo info(url.toLocalFile());
    FileCopier::shared().copy(info.filePath(), info.path(), duplicateName(info.fileName()),
                              context, std::move(done));
}

// Works out paths and arguments but runs nothing. The items must share the folder of the first
// one, since zip runs there and gets bare names.
std::optional<CompressPlan> compressPlan(const QList<QUrl>& targets, const QString& workingName)
{
    if (targets.isEmpty())
        return std::nullopt;
    CompressPlan plan;
    const QFileInfo first(targets.first().toLocalFile());
    plan.folder = first.path();
    // One item "report.txt" leads to "report.zip", several lead to "Archive.zip", before freeName
    // has its say.
    const QString name = targets.size() == 1 ? baseName(first.fileName()) : u"Archive"_qs;
    plan.archivePath = joinPath(plan.folder, ::freeName(plan.folder, name + u".zip"_qs));
    // A hidden name in the same folder: DirectoryListing skips it while zip is writing, and the
    // final rename stays within one folder.
    plan.workingPath = joinPath(plan.folder, u".tessaly-"_qs + workingName + u".zip"_qs);
    // "-nw": names are taken literally, so "a?.txt" never pulls in "ab.txt" as well.
    QStringList arguments{u"-qry"_qs, u"-nw"_qs, plan.workingPath, u"--"_qs};
    // The "./" keeps a name that begins with a dash from looking like an option.
    for (const QUrl& target : targets)
        arguments << u"./"_qs + QFileInfo(target.toLocalFile()).fileName();
    plan.call = {u"/usr/bin/zip"_qs, arguments, plan.folder};
    return plan;
}

// With no targets it returns without calling done. Otherwise done gets the archive's URL, or
// nothing if none was made.
void compress(const QList<QUrl>& targets, CommandRunner& runner, QObject* context,
              std::function<void(const std::optional<QUrl>&)> done)
{
    const auto plan = compressPlan(targets, QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (!plan)
        return;
    QPointer<QObject> guard(context);
    // A QPointer is null both when no context was given and when it has been destroyed; this flag
    // tells the two apart.
    const bool hasContext = context != nullptr;
    const QString archiveName = QFileInfo(plan->archivePath).fileName();
    // qApp is the context here, so the rename or clean-up below does not depend on the caller's
    // object, which is checked only before done.
    runner.run(plan->call, 600, qApp,
               [plan = *plan, archiveName, guard, hasContext, done](const ShellResult&) {
                   std::optional<QUrl> archive;
                   if (QFileInfo::exists(plan.workingPath)) {
                       // The archive is complete: claim a free name for it now.
                       for (int attempt = 0; attempt < 1000 && !archive; ++attempt) {
                           // The planned name may have been taken while zip ran, so it is worked
                           // out again on each try. If the rename fails and the target exists, the
                           // next free name is tried; another kind of failure ends the loop.
                           const QString target =
                               joinPath(plan.folder, ::freeName(plan.folder, archiveName));
                           if (FileTransfer::renameNoReplace(plan.workingPath, target))
                               archive = QUrl::fromLocalFile(target);
                           else if (!QFileInfo::exists(target))
                               break;
                       }
                       if (!archive)
                           QFile::remove(plan.workingPath);
                   }
                   if (done && (!hasContext || guard))
                       done(archive);
               });
}

QMimeData* filesMimeData(const QList<QUrl>& urls)
{
    auto* data = new QMimeData;
    data->setUrls(urls);
    QByteArray gnome = "copy";
    QStringList paths;
    for (const QUrl& url : urls) {
        gnome += '\n' + url.toEncoded();
        paths << url.toLocalFile();
    }
    data->setData(u"x-special/gnome-copied-files"_qs, gnome);
    data->setText(paths.join(u'\n'));
    return data;
}

void copyFiles(const QList<QUrl>& urls)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setMimeData(filesMimeData(urls)); // the clipboard takes ownership
}

void copyPaths(const QList<QUrl>& urls)
{
    QStringList paths;
    for (const QUrl& url : urls)
        paths << url.toLocalFile();
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(paths.join(u'\n'));
}

// Copies are requested one by one, and done is called once, after the last answer, with the
// successful copies in the order of the sources. Sources that are not local files are left out.
void copyInto(const QList<QUrl>& sources, const QUrl& folder, QObject* context,
              CopiedCallback done)
{
    QList<QUrl> local;
    for (const QUrl& source : sources) {
        if (source.isLocalFile())
            local << source;
    }
    // Shared by the callbacks, which outlive this call. The counter is a plain number, so they
    // must arrive one at a time.
    struct Batch {
        QList<std::optional<QUrl>> copied;
        qsizetype left = 0;
    };
    auto batch = std::make_shared<Batch>();
    batch->copied.resize(local.size());
    batch->left = local.size();
    const QPointer<QObject> guard(context);
    const bool hasContext = context != nullptr;
    const auto finished = [batch, guard, hasContext, done] {
        // With three sources, left goes 3, 2, 1, 0 and only the last answer gets past this test.
        // If the second copy failed, its slot is empty and done gets two URLs.
        if (--batch->left > 0 || !done || (hasContext && !guard))
            return;
        QList<QUrl> out;
        for (const auto& url : std::as_const(batch->copied)) {
            if (url)
                out << *url;
        }
        done(out);
    };
    if (local.isEmpty()) {
        // finished counts down before it tests, so one is added to let it reach 0. The call is
        // queued, so done does not run before this function returns.
        ++batch->left;
        QMetaObject::invokeMethod(qApp, finished, Qt::QueuedConnection);
        return;
    }
    const QString dest = folder.toLocalFile();
    for (qsizetype i = 0; i < local.size(); ++i) {
        const QFileInfo info(local[i].toLocalFile());
        // No context here: the batch must count every answer to know when it is complete.
        FileCopier::shared().copy(info.filePath(), dest, info.fileName(), nullptr,
                                  [batch, i, finished](const Result<QUrl>& copied) {
                                      if (copied)
                                          batch->copied[i] = copied.value();
                                      finished();
                                  });
    }
}

void pasteInto(const QUrl& folder, QObject* context, CopiedCallback done)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // A clipboard without URLs becomes an empty list, for which copyInto still calls done.
    const QList<QUrl> urls = data && data->hasUrls() ? data->urls() : QList<QUrl>();
    copyInto(urls, folder, context, std::move(done));
}

std::optional<QUrl> newFolderIn(const QUrl& folder)
{
    const QString path = folder.toLocalFile();
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const QString target = joinPath(path, ::freeName(path, u"untitled folder"_qs));
        // mkdir both checks and claims the name. EEXIST means it was taken after freeName looked,
        // so another is tried; other errors end the search.
        if (::mkdir(QFile::encodeName(target).constData(), 0777) == 0)
            return QUrl::fromLocalFile(target);
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

// Goes on after a failure and returns the items that were not moved, so an empty list means full
// success.
QList<QUrl> moveToTrash(const QList<QUrl>& urls)
{
    QList<QUrl> failed;
    for (const QUrl& url : urls) {
        if (!TrashCan::moveToTrash(url.toLocalFile()))
            failed << url;
    }
    return failed;
}

void open(const QList<QUrl>& urls)
{
    for (const QUrl& url : urls)
        QDesktopServices::openUrl(url);
}

QList<ApplicationsForFile::Application> applicationsFor(const QUrl& url)
{
    const QString type = QMimeDatabase().mimeTypeForFile(url.toLocalFile()).name();
    return ApplicationsForFile::forType(type, 10);
}

bool openWith(const QUrl& url, const QString& applicationId)
{
    return ApplicationsForFile::openWith(url.toLocalFile(), applicationId);
}

void showInFileManager(const QList<QUrl>& urls, AutomationQueue& queue)
{
    if (urls.isEmpty())
        return;
    queue.enqueueDBusCall(FileManagerPeer::showItemsCall(uris(urls)), 5000, qApp,
                          [urls](const std::optional<QString>& reply) {
                              // Without a reply, the folders holding the items are opened instead,
                              // once each: /a/x, /a/y and /b/z open /a and /b.
                              if (reply)
                                  return;
                              QStringList opened;
                              for (const QUrl& url : urls) {
                                  const QString folder = QFileInfo(url.toLocalFile()).path();
                                  if (!opened.contains(folder)) {
                                      opened << folder;
                                      QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
                                  }
                              }
                          });
}

void getInfo(const QUrl& url, AutomationQueue& queue, QWidget* parent)
{
    QPointer<QWidget> owner(parent);
    const bool hasParent = parent != nullptr;
    queue.enqueueDBusCall(FileManagerPeer::showItemPropertiesCall(uris({url})), 5000, qApp,
                          [url, owner, hasParent](const std::optional<QString>& reply) {
                              // If a parent was given and has gone, no dialog is opened; if none
                              // was given, the dialog simply has no parent.
                              if (reply || (hasParent && !owner))
                                  return;
                              auto* dialog = new FilePropertiesDialog(url.toLocalFile(), owner);
                              dialog->setAttribute(Qt::WA_DeleteOnClose);
                              dialog->show();
                          });
}

// The menu is the receiver of its own actions, so the captured URLs live as long as it does. Email
// is offered only if xdg-email is found.
QMenu* shareMenu(const QList<QUrl>& urls, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    const QString mailer = QStandardPaths::findExecutable(u"xdg-email"_qs);
    if (!mailer.isEmpty()) {
        menu->addAction(QObject::tr("Email"), menu, [urls, mailer] {
            QStringList args;
            for (const QUrl& url : urls)
                args << u"--attach"_qs << url.toLocalFile();
            QProcess::startDetached(mailer, args);
        });
    }
    menu->addAction(QObject::tr("Copy"), menu, [urls] { copyFiles(urls); });
    return menu;
}

void share(const QList<QUrl>& urls, QWidget* window)
{
    QMenu* menu = shareMenu(urls, window);
    // popup returns at once, so the menu cannot be deleted here and has to delete itself on
    // closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(PointerPosition::global());
}

} // namespace FileActions

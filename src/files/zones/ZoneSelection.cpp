/*
 * Works out the next selection from the present one and the files shown, without changing either.
 * Paths identify the files, and the order of the list decides what is first or next.
 */
#include "ZoneSelection.h"

#include <algorithm>

namespace ZoneSelection {
namespace {
qsizetype firstSelected(const QSet<QString>& selection, const QList<FileEntry>& files)
{
    if (selection.isEmpty())
        return -1;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (selection.contains(files[i].path()))
            return i;
    }
    return -1;
}
} // namespace

QSet<QString> click(const QSet<QString>& selection, const QList<FileEntry>& files,
                    const QString& path, Qt::KeyboardModifiers modifiers)
{
    // Tested first, so Ctrl wins when Shift is held as well.
    if (modifiers & Qt::ControlModifier) {
        QSet<QString> out = selection;
        if (!out.remove(path))
            out.insert(path);
        return out;
    }
    if (modifiers & Qt::ShiftModifier) {
        // The run starts at the topmost selected file, not at the last one clicked. With a to e
        // shown and b and d selected, Shift on e gives b to e.
        const qsizetype from = firstSelected(selection, files);
        qsizetype to = -1;
        for (qsizetype i = 0; i < files.size() && to < 0; ++i) {
            if (files[i].path() == path)
                to = i;
        }
        if (from < 0 || to < 0)
            return {path};
        QSet<QString> out;
        for (qsizetype i = std::min(from, to); i <= std::max(from, to); ++i)
            out.insert(files[i].path());
        return out;
    }
    return {path};
}

QSet<QString> move(const QSet<QString>& selection, const QList<FileEntry>& files, int delta)
{
    if (files.isEmpty())
        return selection;
    qsizetype start = firstSelected(selection, files);
    // Starts one place outside the list: of five files, +1 leads from -1 to 0 and -1 from 5 to 4.
    if (start < 0)
        start = delta > 0 ? -1 : files.size();
    const qsizetype index = std::clamp<qsizetype>(start + delta, 0, files.size() - 1);
    return {files[index].path()};
}

QSet<QString> all(const QList<FileEntry>& files)
{
    QSet<QString> out;
    out.reserve(files.size());
    for (const FileEntry& entry : files)
        out.insert(entry.path());
    return out;
}

} // namespace ZoneSelection

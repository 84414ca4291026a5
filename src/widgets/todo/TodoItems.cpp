/*
 * Converts between stored strings and tasks, and applies each edit as a pure function from one
 * string list to another. An edit parses the whole list, changes the parsed tasks and serialises
 * them again, so the caller's list stays untouched and storing the result is up to the caller.
 * Elements without a prefix therefore gain one on the first edit, whichever task it was aimed at.
 */
#include "TodoItems.h"

namespace TodoItems {

// Only the first prefix is taken off, so "0|1|x" is an open task with the text "1|x". That lets a
// text that itself looks like a prefix survive write() and read().
TodoItem read(const QString& element)
{
    if (element.startsWith(QLatin1String("1|")))
        return {true, element.mid(2)};
    if (element.startsWith(QLatin1String("0|")))
        return {false, element.mid(2)};
    return {false, element};
}

QString write(const TodoItem& item)
{
    return (item.done ? QStringLiteral("1|") : QStringLiteral("0|")) + item.text;
}

QList<TodoItem> readAll(const QStringList& elements)
{
    QList<TodoItem> items;
    items.reserve(elements.size());
    for (const QString& element : elements)
        items.append(read(element));
    return items;
}

QStringList writeAll(const QList<TodoItem>& items)
{
    QStringList elements;
    elements.reserve(items.size());
    for (const TodoItem& item : items)
        elements.append(write(item));
    return elements;
}

int openCount(const QList<TodoItem>& items)
{
    int n = 0;
    for (const TodoItem& item : items)
        n += item.done ? 0 : 1;
    return n;
}

bool anyDone(const QList<TodoItem>& items)
{
    for (const TodoItem& item : items) {
        if (item.done)
            return true;
    }
    return false;
}

// With an index out of range the tasks stay as they are, but the list still comes back in prefixed
// form.
QStringList toggled(const QStringList& elements, qsizetype index)
{
    QList<TodoItem> items = readAll(elements);
    if (index >= 0 && index < items.size())
        items[index].done = !items[index].done;
    return writeAll(items);
}

QStringList removed(const QStringList& elements, qsizetype index)
{
    QList<TodoItem> items = readAll(elements);
    if (index >= 0 && index < items.size())
        items.removeAt(index);
    return writeAll(items);
}

QStringList clearedDone(const QStringList& elements)
{
    QList<TodoItem> items = readAll(elements);
    items.removeIf([](const TodoItem& item) { return item.done; });
    return writeAll(items);
}

// For two spaces, "milk" and a tab, `start` stops at 2 and `end` at 6, so mid(2, 4) keeps "milk".
// In an all-blank draft `start` runs up to `end`, which gives nullopt and tells the caller to
// store nothing.
std::optional<QStringList> added(const QStringList& elements, const QString& draft)
{
    qsizetype start = 0;
    qsizetype end = draft.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(draft.at(start)))
        ++start;
    while (end > start && blank(draft.at(end - 1)))
        --end;
    if (start == end)
        return std::nullopt;
    QList<TodoItem> items = readAll(elements);
    items.append({false, draft.mid(start, end - start)});
    return writeAll(items);
}

} // namespace TodoItems

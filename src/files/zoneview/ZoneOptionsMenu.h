#pragma once

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class QMenu;
class QWidget;

/// The zone's options menu (and the same menu on the content's background): which entries it
/// has, in which order, with which texts and states. Building the list is plain logic; `build`
/// turns it into a menu that reports the choice.
namespace ZoneOptionsMenu {

/// What the menu shows depends on.
struct State final {
    QString mode;
    QString view = u"grid"_qs;
    QString sort = u"name"_qs;
    double iconSize = 44;
    bool typeTabs = false;
    bool autoCollapse = false;
    bool locked = false;
    /// The source folder's name, for "Open … in File Manager".
    QString sourceName;
    /// Whether the clipboard holds files.
    bool canPaste = false;
};

enum class Action { write, newFolder, paste, openSource, arrangeZones, configure, quit };

struct Choice final {
    QString title;
    QString symbol;
    QVariant value;
    bool operator==(const Choice&) const = default;
};

struct Entry final {
    enum class Type { picker, toggle, button, divider };
    Type type = Type::divider;
    QString title;
    /// Pickers and toggles: the configuration key written.
    QString key;
    QList<Choice> choices;
    /// Pickers: the value shown as chosen; toggles: the state.
    QVariant current;
    Action action = Action::write;
    bool enabled = true;
    bool operator==(const Entry&) const = default;
};

QList<Entry> entries(const State& state);

/// Called with the chosen action; for `write`, with the key and the value to write.
using Chosen = std::function<void(Action action, const QString& key, const QVariant& value)>;
QMenu* build(const QList<Entry>& entries, QWidget* parent, const Chosen& chosen);

} // namespace ZoneOptionsMenu

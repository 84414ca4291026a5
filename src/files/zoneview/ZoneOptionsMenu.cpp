/*
 * Decides what a zone's options menu holds, then turns that list into a real menu. The first step
 * depends on nothing but the state passed in, so the entries can be compared without a window. The
 * second step copies what each action needs into its connection, and a choice comes back through
 * one callback as an action with, for settings, a key and a value.
 */
#include "ZoneOptionsMenu.h"

#include "symbols/SymbolFont.h"

#include <QActionGroup>
#include <QMenu>

namespace ZoneOptionsMenu {

QList<Entry> entries(const State& state)
{
    using Type = Entry::Type;
    // Every mode but these two counts as folder based, an empty one included. The others lose the
    // folder entries altogether, instead of showing them disabled.
    const bool folderBased = state.mode != u"shelf" && state.mode != u"tag";
    auto picker = [](const QString& title, const QString& key, QList<Choice> choices,
                     const QVariant& current) {
        return Entry{Type::picker, title, key, std::move(choices), current, Action::write, true};
    };
    auto toggle = [](const QString& title, const QString& key, bool on) {
        return Entry{Type::toggle, title, key, {}, on, Action::write, true};
    };
    auto button = [](const QString& title, Action action, bool enabled = true) {
        return Entry{Type::button, title, {}, {}, {}, action, enabled};
    };
    // A default entry has the divider type, so nothing needs to be filled in.
    const Entry divider{};

    // A size the menu does not offer shows no choice as chosen.
    const QVariant sizeShown = QVariant(int(state.iconSize));
    QList<Entry> out;
    // An unknown view is shown as icons, so one of the two is checked whatever the state holds.
    out << picker(u"View"_qs, u"view"_qs,
                  {{u"Icons"_qs, u"square.grid.2x2"_qs, u"grid"_qs},
                   {u"List"_qs, u"list.bullet"_qs, u"list"_qs}},
                  state.view == u"list" ? u"list"_qs : u"grid"_qs);
    out << picker(u"Sort By"_qs, u"sort"_qs,
                  {{u"Name"_qs, {}, u"name"_qs},
                   {u"Date Modified"_qs, {}, u"date"_qs},
                   {u"Kind"_qs, {}, u"kind"_qs},
                   {u"Size"_qs, {}, u"size"_qs},
                   {u"Manual (drag to reorder)"_qs, {}, u"custom"_qs}},
                  state.sort.isEmpty() ? u"name"_qs : state.sort);
    // The size was cut to a whole number to match these values: 44.6 checks Medium, 50 checks
    // nothing.
    out << picker(u"Icon Size"_qs, u"iconSize"_qs,
                  {{u"Small"_qs, {}, 32},
                   {u"Medium"_qs, {}, 44},
                   {u"Large"_qs, {}, 60},
                   {u"Huge"_qs, {}, 80}},
                  sizeShown);
    out << toggle(u"Type Tabs"_qs, u"typeTabs"_qs, state.typeTabs);
    out << toggle(u"Roll Up When Not Hovered"_qs, u"autoCollapse"_qs, state.autoCollapse);
    out << toggle(u"Lock Position"_qs, u"locked"_qs, state.locked);
    out << divider;
    if (folderBased)
        out << button(u"New Folder"_qs, Action::newFolder);
    out << button(u"Paste"_qs, Action::paste, state.canPaste);
    if (folderBased)
        out << button(u"Open "_qs + state.sourceName + u" in File Manager"_qs, Action::openSource);
    out << button(u"Arrange All Zones"_qs, Action::arrangeZones);
    out << divider;
    out << button(u"Configure Zone…"_qs, Action::configure);
    out << button(u"Quit Tessaly"_qs, Action::quit);
    return out;
}

// The menu belongs to `parent`, and the caller shows it and decides when it is deleted. `entries`
// may go away once this returns.
QMenu* build(const QList<Entry>& entries, QWidget* parent, const Chosen& chosen)
{
    auto* menu = new QMenu(parent);
    const QColor symbolColour = menu->palette().color(QPalette::WindowText);
    for (const Entry& entry : entries) {
        switch (entry.type) {
        case Entry::Type::divider:
            menu->addSeparator();
            break;
        case Entry::Type::picker: {
            QMenu* sub = menu->addMenu(entry.title);
            // An action group is exclusive by default, so checking one choice unchecks the last.
            // It belongs to the submenu and goes with it.
            auto* group = new QActionGroup(sub);
            for (const Choice& choice : entry.choices) {
                QAction* action = sub->addAction(choice.title);
                if (!choice.symbol.isEmpty())
                    action->setIcon(SymbolFont::icon(choice.symbol, symbolColour));
                action->setCheckable(true);
                action->setChecked(choice.value == entry.current);
                group->addAction(action);
                const QString key = entry.key;
                const QVariant value = choice.value;
                // Choosing the value that is already checked also triggers, so `chosen` must
                // accept a write that changes nothing.
                QObject::connect(action, &QAction::triggered, menu,
                                 [chosen, key, value] { chosen(Action::write, key, value); });
            }
            break;
        }
        case Entry::Type::toggle: {
            QAction* action = menu->addAction(entry.title);
            action->setCheckable(true);
            action->setChecked(entry.current.toBool());
            const QString key = entry.key;
            // `on` is the state after the click, so it is passed on as the new value without
            // reading the old one.
            QObject::connect(action, &QAction::triggered, menu,
                             [chosen, key](bool on) { chosen(Action::write, key, on); });
            break;
        }
        case Entry::Type::button: {
            QAction* action = menu->addAction(entry.title);
            action->setEnabled(entry.enabled);
            const Action what = entry.action;
            QObject::connect(action, &QAction::triggered, menu,
                             [chosen, what] { chosen(what, {}, {}); });
            break;
        }
        }
    }
    return menu;
}

} // namespace ZoneOptionsMenu

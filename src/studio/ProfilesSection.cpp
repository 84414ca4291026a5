/*
 * Lists the profiles as editable rows and offers a form to create new ones. Every action goes to
 * the store, and its change signals lead back to rebuildRows(), so the rows follow the store and
 * are not altered directly by the buttons. Because typing a name also changes the store,
 * rebuildRows() compares the ids and the active profile it last showed and keeps the existing rows
 * when both are the same. The handlers hold the store by reference, so it must outlive the
 * section.
 */
#include "ProfilesSection.h"

#include "AppStore.h"
#include "FormSection.h"
#include "Studio.h"
#include "StudioStyle.h"
#include "SymbolGlyph.h"
#include "SymbolTile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QString s(const char* text) { return QString::fromUtf8(text); }

/// The symbol button's spoken name: what it shows.
QString symbolButtonName(const QString& symbol)
{
    // A free function has no tr() of its own; borrowing the class's keeps the text in the same
    // translation context.
    return ProfilesSection::tr("Symbol: %1").arg(SymbolTile::spokenName(symbol));
}

/// Changes one profile through the store's whole list.
void editProfile(AppStore& store, const QUuid& id, const std::function<void(Profile&)>& edit)
{
    // Works on a copy of the list, so the store sees the change only when setProfiles() hands it
    // back. An id that is no longer there changes nothing, but the list is still set.
    QList<Profile> profiles = store.profiles();
    for (Profile& p : profiles) {
        if (p.id == id)
            edit(p);
    }
    store.setProfiles(profiles);
}
} // namespace

QStringList ProfilesSection::symbols()
{
    return {s("house.fill"),      s("briefcase.fill"),     s("gamecontroller.fill"),
            s("moon.fill"),       s("paintbrush.fill"),    s("graduationcap.fill"),
            s("music.note"),      s("sparkles")};
}

ProfilesSection::ProfilesSection(Studio& studio, QWidget* parent)
    : QWidget(parent), m_studio(studio)
{
    setObjectName(s("section-profiles"));
    QVBoxLayout* column = StudioStyle::scrollingColumn(this, QMargins(28, 24, 28, 24), 14);
    auto* title = new QLabel(tr("Profiles"));
    title->setObjectName(s("title"));
    StudioStyle::heading(title, 22);
    column->addWidget(title);
    auto* intro = new QLabel(tr("Each profile is a complete desktop layout. Switch from the tray "
                                "in one click, like Work vs. Gaming."));
    intro->setWordWrap(true);
    StudioStyle::secondary(intro);
    column->addWidget(intro);

    auto* rowsHost = new QWidget;
    m_rows = new QVBoxLayout(rowsHost);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(6);
    column->addWidget(rowsHost);

    AppStore& store = studio.store();
    auto* create = new FormSection(tr("New Profile"));
    auto* name = new QLineEdit;
    name->setObjectName(s("newProfileName"));
    name->setPlaceholderText(tr("e.g. Work"));
    name->setAccessibleName(tr("New Profile Name"));
    create->addRow(tr("Name"), name);
    auto* buttons = new QWidget;
    auto* line = new QHBoxLayout(buttons);
    line->setContentsMargins(0, 0, 0, 0);
    auto* empty = new QPushButton(tr("Create Empty"));
    empty->setObjectName(s("createEmpty"));
    auto* copy = new QPushButton(tr("Duplicate Current Layout"));
    copy->setObjectName(s("duplicateCurrent"));
    connect(empty, &QPushButton::clicked, this, [&store, name] {
        // The flag tells the two buttons apart: false asks for an empty profile, true for a copy
        // of the current layout. A name of blanks only arrives as an empty string.
        store.addProfile(name->text().trimmed(), false);
        name->clear();
    });
    connect(copy, &QPushButton::clicked, this, [&store, name] {
        store.addProfile(name->text().trimmed(), true);
        name->clear();
    });
    line->addWidget(empty);
    line->addWidget(copy);
    line->addStretch(1);
    create->addRow(buttons);
    column->addWidget(create);
    column->addStretch(1);

    connect(&store, &AppStore::profilesChanged, this, &ProfilesSection::rebuildRows);
    connect(&store, &AppStore::activeProfileIDChanged, this, &ProfilesSection::rebuildRows);
    // No signal has arrived yet at this point, so the first rows are made by hand.
    rebuildRows();
}

void ProfilesSection::rebuildRows()
{
    AppStore& store = m_studio.store();
    // A name being typed rewrites the list: rebuild only when the rows themselves change.
    QList<QUuid> ids;
    for (const Profile& p : store.profiles())
        ids << p.id;
    // Renaming in a list A, B leaves the ids at A, B, so the rows stay and the field being typed
    // in keeps its focus and cursor. Adding C, deleting, reordering or switching differs from what
    // was shown and falls through to a full rebuild. The count test lets the first call through,
    // when no rows exist yet.
    if (ids == m_shownIds && store.activeProfileID() == m_shownActive && m_rows->count() > 0) {
        for (int i = 0; i < m_rows->count(); ++i) {
            auto* symbol = m_rows->itemAt(i)->widget()->findChild<QToolButton*>(s("profileSymbol"));
            // Equal ids in equal order mean that row i belongs to profile i, so the index is
            // enough to find its symbol. The name field is left alone to avoid disturbing the
            // typing.
            if (symbol && i < store.profiles().size()) {
                symbol->setIcon(SymbolGlyph::icon(store.profiles()[i].symbol, StudioStyle::accent(), 18));
                symbol->setAccessibleName(symbolButtonName(store.profiles()[i].symbol));
            }
        }
        return;
    }
    // Remembered before the rows are made, so the next call compares against what is now on
    // screen.
    m_shownIds = ids;
    m_shownActive = store.activeProfileID();
    // This can run inside a click on a row's own Switch or Delete button, so that button must not
    // be destroyed while its signal is still being handled.
    StudioStyle::clearLater(m_rows);
    for (const Profile& profile : store.profiles()) {
        // The handlers keep the id, not the position or a reference to the profile, so they still
        // hit the right one after the list has been replaced.
        const QUuid id = profile.id;
        auto* row = new QWidget;
        row->setObjectName(s("profileRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* symbol = new QToolButton;
        symbol->setObjectName(s("profileSymbol"));
        symbol->setIcon(SymbolGlyph::icon(profile.symbol, StudioStyle::accent(), 18));
        symbol->setPopupMode(QToolButton::InstantPopup);
        symbol->setAccessibleName(symbolButtonName(profile.symbol));
        symbol->setToolTip(tr("Choose a Symbol"));
        auto* symbolMenu = new QMenu(symbol);
        for (const QString& name : symbols()) {
            // `name` is copied into the outer lambda because the loop variable is gone by the time
            // of a click. The inner one may refer to it, as editProfile() runs it before
            // returning.
            symbolMenu->addAction(SymbolGlyph::icon(name, StudioStyle::accent(), 16),
                                  SymbolTile::spokenName(name), this, [&store, id, name] {
                                      editProfile(store, id, [&](Profile& p) { p.symbol = name; });
                                  });
        }
        symbol->setMenu(symbolMenu);
        line->addWidget(symbol);
        auto* name = new QLineEdit(profile.name);
        name->setObjectName(s("profileName"));
        name->setAccessibleName(tr("Profile Name"));
        // textEdited reports only what the user types, so text set by code does not write to the
        // store.
        connect(name, &QLineEdit::textEdited, this, [&store, id](const QString& text) {
            editProfile(store, id, [&](Profile& p) { p.name = text; });
        });
        line->addWidget(name, 1);
        // The active profile gets a mark in place of the Switch button, as there is nothing to
        // switch to.
        if (id == store.activeProfileID()) {
            auto* active = new QLabel(tr("Active"));
            active->setObjectName(s("activeMark"));
            StudioStyle::secondary(active);
            line->addWidget(active);
        } else {
            auto* switchTo = new QPushButton(tr("Switch"));
            switchTo->setObjectName(s("switchProfile"));
            connect(switchTo, &QPushButton::clicked, this, [&store, id] { store.switchProfile(id); });
            line->addWidget(switchTo);
        }
        auto* remove = new QPushButton(SymbolGlyph::icon(s("trash"), QColor(0xFF, 0x3B, 0x30)), {});
        remove->setObjectName(s("deleteProfile"));
        remove->setToolTip(tr("Delete Profile"));
        remove->setAccessibleName(tr("Delete Profile"));
        remove->setFlat(true);
        connect(remove, &QPushButton::clicked, this, [&store, id] { store.deleteProfile(id); });
        line->addWidget(remove);
        m_rows->addWidget(row);
    }
}

/*
 * Builds the privacy page from top to bottom: the network switch, a table of what is sent where,
 * what stays local, and the two destructive buttons. The switch is tied to the store both ways, so
 * a change made elsewhere shows here too. Erasing and uninstalling are not done here: the buttons
 * ask for confirmation and then call hooks supplied by the studio. The lambdas hold the store and
 * the studio by reference, so both must outlive the section.
 */
#include "PrivacySection.h"

#include "AppStore.h"
#include "FormSection.h"
#include "Studio.h"
#include "StudioStyle.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QUrl>
#include <QVBoxLayout>

namespace {
QString s(const char* text) { return QString::fromUtf8(text); }

QLabel* secondary(const QString& text)
{
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    StudioStyle::secondary(label, true);
    return label;
}

/// Asks before something that cannot be undone; true when the user agreed.
bool confirm(QWidget* parent, const QString& title, const QString& message, const QString& yes)
{
    // Starts without standard buttons so that the agreeing one can carry its own wording. Cancel
    // is the default, so pressing Enter straight away destroys nothing.
    QMessageBox box(QMessageBox::Warning, title, message, QMessageBox::NoButton, parent);
    QPushButton* go = box.addButton(yes, QMessageBox::DestructiveRole);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    // Compares with the one agreeing button, so Cancel, Escape and closing the window all count as
    // a refusal.
    return box.clickedButton() == go;
}
} // namespace

PrivacySection::PrivacySection(Studio& studio, QWidget* parent) : QWidget(parent)
{
    setObjectName(s("section-privacy"));
    QVBoxLayout* column = StudioStyle::scrollingColumn(this, QMargins(28, 24, 28, 24), 14);
    auto* title = new QLabel(tr("Privacy"));
    title->setObjectName(s("title"));
    StudioStyle::heading(title, 22);
    column->addWidget(title);
    auto* intro = new QLabel(tr("Tessaly has no account, no analytics, no tracking and no servers "
                                "of its own. Your layout, notes and settings are stored only on "
                                "this computer, readable only by your user."));
    intro->setWordWrap(true);
    StudioStyle::secondary(intro);
    column->addWidget(intro);

    AppStore& store = studio.store();
    auto* network = new FormSection(tr("Network"));
    auto* allow = new QCheckBox(tr("Allow internet access for widgets"));
    allow->setObjectName(s("allowNetwork"));
    // Set before the connections below, so showing the stored state does not call the setter.
    allow->setChecked(store.allowNetwork());
    connect(allow, &QCheckBox::toggled, &store, &AppStore::setAllowNetwork);
    // The checkbox is the context object, so the connection ends with it and the lambda cannot
    // touch a deleted widget.
    connect(&store, &AppStore::allowNetworkChanged, allow, [allow, &store] {
        // Keeps an update coming from the store from being sent back to it through toggled.
        const QSignalBlocker block(allow);
        allow->setChecked(store.allowNetwork());
    });
    network->addRow(allow);
    network->addNote(tr("When off, nothing leaves this computer: weather, crypto, album art and "
                        "web widgets stop loading."));
    column->addWidget(network);

    auto* leaves = new FormSection(tr("What leaves your computer, and only when you use it"));
    struct Service {
        const char* name;
        const char* sends;
        const char* when;
    };
    // These are plain words, not values read from the widgets: when a service, what it receives or
    // its interval changes elsewhere, the entry here has to be changed as well.
    const Service services[] = {
        {"Open-Meteo (open-meteo.com)",
         "The city name you typed, and your IP address as part of any internet request",
         "Only while a Weather widget is on screen, every 30 minutes"},
        {"CoinGecko (coingecko.com)", "The coin names you chose, and your IP address",
         "Only while a Crypto widget is on screen, every 5 minutes"},
        {"Websites you add", "Whatever that website normally receives, including its cookies",
         "Only for Web widgets you create"},
        {"Spotify's artwork server (scdn.co)", "Your IP address when loading album art",
         "Only while the Now Playing widget shows a Spotify track"},
    };
    for (const Service& service : services) {
        auto* row = new QWidget;
        auto* words = new QVBoxLayout(row);
        words->setContentsMargins(0, 2, 0, 2);
        words->setSpacing(1);
        auto* name = new QLabel(tr(service.name));
        // font() gives no way to change the label's font in place, so a copy is made bold and set
        // back. This keeps the family and size the label already had.
        QFont bold = name->font();
        bold.setBold(true);
        name->setFont(bold);
        words->addWidget(name);
        words->addWidget(secondary(tr("Sends: ") + tr(service.sends)));
        words->addWidget(secondary(tr(service.when)));
        leaves->addRow(row);
    }
    column->addWidget(leaves);

    auto* local = new FormSection(tr("On this computer only"));
    // The path is fixed text and stays untranslated, while the button below opens
    // store.dataFolder(). If the folder moves, this line has to follow.
    local->addRow(tr("Layout, notes, to-dos, settings"), secondary(s("~/.local/share/tessaly")));
    local->addRow(tr("Calendar and Reminders"),
                  secondary(tr("Read from your calendar files, never copied out")));
    local->addRow(tr("Desktop files"), secondary(tr("Listed locally, never uploaded")));
    auto* show = new QPushButton(tr("Show Data Folder"));
    connect(show, &QPushButton::clicked, this, [&store] {
        // fromLocalFile() builds a proper file URL, so a path with spaces or a "#" still opens the
        // right folder.
        QDesktopServices::openUrl(QUrl::fromLocalFile(store.dataFolder()));
    });
    local->addRow(show);
    column->addWidget(local);

    auto* danger = new FormSection(tr("Erase"));
    auto* erase = new QPushButton(tr("Erase All Data and Quit…"));
    erase->setObjectName(s("erase"));
    StudioStyle::danger(erase);
    connect(erase, &QPushButton::clicked, this, [this, &studio] {
        // The hook is tested first, so nobody is asked to confirm something that cannot run. The
        // && then makes a refusal end here, with the hook uncalled.
        if (studio.hooks().erase &&
            confirm(this, tr("Erase all Tessaly data?"),
                    tr("This can't be undone. Export your layout first if you might want it back."),
                    tr("Erase and Quit")))
            studio.hooks().erase();
    });
    // Read once, while the section is built: the hook has to be in place by then for the button to
    // be enabled.
    erase->setEnabled(bool(studio.hooks().erase));
    danger->addRow(erase);
    danger->addNote(tr("Deletes your layouts, notes, to-dos, backups and web widget logins, brings "
                       "the desktop icons back and removes the login item. Files on your Desktop "
                       "are not touched."));
    auto* uninstall = new QPushButton(tr("Uninstall Tessaly…"));
    uninstall->setObjectName(s("uninstall"));
    StudioStyle::danger(uninstall);
    connect(uninstall, &QPushButton::clicked, this, [this, &studio] {
        // Same order as for erasing: hook present, user agrees, then the call.
        if (studio.hooks().uninstall &&
            confirm(this, tr("Uninstall Tessaly?"),
                    tr("Your widgets, notes and settings are deleted, the desktop icons come back "
                       "and Tessaly shows how to remove the program. Files on your Desktop are "
                       "not touched."),
                    tr("Uninstall")))
            studio.hooks().uninstall();
    });
    uninstall->setEnabled(bool(studio.hooks().uninstall));
    danger->addRow(uninstall);
    danger->addNote(tr("Does everything above, removes the caches Tessaly keeps in ~/.cache, and "
                       "shows how to remove the program itself. Nothing is left running or "
                       "hidden."));
    column->addWidget(danger);
    // The stretch takes up spare height, so the groups stay at the top of a tall window.
    column->addStretch(1);
}

// Writes screenshots of Studio's built sections (run by studio_screenshots.sh; not a test).
#include "AppStore.h"
#include "Catalogue.h"
#include "ColorScheme.h"
#include "Organizer.h"
#include "Studio.h"
#include "StudioWindow.h"

#include <QApplication>
#include <QDir>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

namespace {
// Handles events for at least 300 ms, 20 rounds of 15 ms. One call would deal with what is pending
// now, but not with timers that fire a little later or the repaints they cause.
void settle()
{
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QThread::msleep(15);
    }
}
} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    // Saving an image does not create missing directories, so the target has to exist first.
    QDir().mkpath(out);
    QTemporaryDir data;
    // Declared after the temporary directory, so the store is destroyed before its files are
    // removed.
    AppStore store(data.path());
    store.load();
    const WidgetModelPtr clock = store.addWidget(*Catalogue::preset("clock.world"));
    const WidgetModelPtr zone = store.addWidget(*Catalogue::preset("zone.desktop"));
    zone->setList(QStringLiteral("pinned"),
                  {QDir::homePath() + QStringLiteral("/Desktop/Plan.pdf")});
    clock->setText(QStringLiteral("tintHex"), QStringLiteral("#5E5CE6"));

    QList<OrganizerRule> rules = Organizer::templates();
    // Edits a local copy; the store learns of it through setRules(). The template list must have
    // at least two entries.
    rules[0].enabled = true;
    rules[1].enabled = true;
    store.setRules(rules);

    Studio studio(store);
    // Paints the window into an image rather than copying the screen, so windows on top of it do
    // not show. Settling first lets a newly opened section finish its layout.
    const auto shoot = [&](const QString& name) {
        settle();
        studio.window()->grab().save(out + QLatin1Char('/') + name + QStringLiteral(".png"));
    };
    const auto shootAll = [&](const QString& suffix) {
        studio.open(StudioSection::welcome);
        shoot(QStringLiteral("studio-welcome") + suffix);
        studio.open(StudioSection::gallery);
        shoot(QStringLiteral("studio-gallery") + suffix);
        // Call it after a shot: the maximum depends on a finished layout, which the settling in
        // shoot() provides. Without a "detail" area nothing moves.
        const auto scrollDown = [&] {
            if (auto* detail = studio.window()->findChild<QScrollArea*>(QStringLiteral("detail")))
                detail->verticalScrollBar()->setValue(detail->verticalScrollBar()->maximum());
        };
        studio.open(StudioSection::desktop, clock->id());
        shoot(QStringLiteral("studio-desktop-clock") + suffix);
        scrollDown();
        shoot(QStringLiteral("studio-desktop-clock-lower") + suffix);
        studio.open(StudioSection::desktop, zone->id());
        shoot(QStringLiteral("studio-desktop-zone") + suffix);
        scrollDown();
        shoot(QStringLiteral("studio-desktop-zone-lower") + suffix);
        // The forms of a few kinds with special rows.
        for (const char* id : {"label", "web", "script", "links", "launcher", "countdown",
                               "zone.tag", "shortcuts", "quote"}) {
            // Adds widgets on both passes, so the dark one runs with nine more in the store than
            // the first had.
            const WidgetModelPtr model =
                store.addWidget(*Catalogue::preset(QString::fromLatin1(id)));
            studio.open(StudioSection::desktop, model->id());
            shoot(QStringLiteral("studio-form-") + QString::fromLatin1(id) + suffix);
        }
        // Clears the selection left by the loop while the desktop section is still open, to show
        // it with nothing selected.
        studio.state().setSelectedWidget(std::nullopt);
        shoot(QStringLiteral("studio-desktop-none") + suffix);
        for (StudioSection section : {StudioSection::organizer, StudioSection::appearance,
                                      StudioSection::profiles, StudioSection::privacy,
                                      StudioSection::general}) {
            studio.open(section);
            shoot(QStringLiteral("studio-") + studioSectionName(section) + suffix);
        }
    };
    // Has to come before the dark pass, as nothing sets the colour preference back. The suffix
    // keeps the second set from overwriting this one.
    shootAll(QString());
    // The desktop's dark preference, as the portal would report it.
    ColorScheme::shared().setPortalValue(1);
    shootAll(QStringLiteral("-dark"));
    return 0;
}

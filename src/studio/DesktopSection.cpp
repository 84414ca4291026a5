/*
 * Keeps two panes in step with the store and with the selection held in StudioState. fillList
 * redraws the rows and showDetail the right-hand pane; the constructor connects them to the
 * signals that affect them and then runs each once. Choosing a row only sets the selected widget
 * in StudioState, whose change signal brings both panes up to date, just as when the selection
 * changes elsewhere. Between those fills, a listed model's own signals can queue a new fill when
 * its row would read differently.
 */
#include "DesktopSection.h"

#include "AppStore.h"
#include "Catalogue.h"
#include "Colour.h"
#include "Studio.h"
#include "StudioStyle.h"
#include "SymbolGlyph.h"
#include "SymbolTile.h"
#include "WidgetDetails.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QString s(const char* text)
{
    return QString::fromUtf8(text);
}

/// What a row shows of its widget besides the fixed kind: a change of anything else (a note's
/// text typed key by key) leaves the list alone.
QString rowShows(const WidgetModel& model)
{
    // Title, then one digit each for hidden and floating: a visible, floating widget titled Notes
    // gives "Notes", a line break and "01".
    return model.title() + QLatin1Char('\n') + QLatin1Char(model.hidden() ? '1' : '0') +
           QLatin1Char(model.boolean(s("floating"), false) ? '1' : '0');
}

QWidget* rowWidget(const WidgetModel& model)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 5, 8, 5);
    layout->setSpacing(10);
    const WidgetKind kind = model.kind();
    layout->addWidget(new SymbolTile(Catalogue::kindSymbol(kind),
                                     nameColourHex(widgetKindName(kind)), 26,
                                     Catalogue::kindTitle(kind)));
    auto* names = new QVBoxLayout;
    names->setSpacing(0);
    auto* title = new QLabel(model.title());
    title->setObjectName(s("rowTitle"));
    auto* kindTitle = new QLabel(Catalogue::kindTitle(kind));
    StudioStyle::secondary(kindTitle, true);
    names->addWidget(title);
    names->addWidget(kindTitle);
    layout->addLayout(names, 1);
    const QColor mark(0x6E, 0x6E, 0x73);
    // One name serves as the glyph and as the label's object name. Without glyphs the badge shows
    // its tip as text, so the flag can still be read.
    const auto badge = [&](const char* symbol, const QString& tip) {
        auto* label = new QLabel;
        label->setObjectName(s(symbol));
        label->setToolTip(tip);
        if (SymbolGlyph::hasGlyphs())
            label->setPixmap(SymbolGlyph::pixmap(s(symbol), mark, 14));
        else
            label->setText(tip);
        StudioStyle::secondary(label, true);
        layout->addWidget(label);
    };
    if (model.hidden())
        badge("eye.slash", QObject::tr("Hidden"));
    if (model.boolean(s("floating"), false))
        badge("pin.fill", QObject::tr("Floating"));
    return row;
}

/// A row in words, as drawn: title, kind (unless the title says it), then its badges.
QString rowSpokenText(const WidgetModel& model)
{
    // For example, a floating widget titled Groceries whose kind is called Note reads "Groceries,
    // Note, Floating".
    QStringList parts{model.title()};
    if (Catalogue::kindTitle(model.kind()) != model.title())
        parts << Catalogue::kindTitle(model.kind());
    if (model.hidden())
        parts << QObject::tr("Hidden");
    if (model.boolean(s("floating"), false))
        parts << QObject::tr("Floating");
    return parts.join(QStringLiteral(", "));
}
} // namespace

DesktopSection::DesktopSection(Studio& studio, QWidget* parent)
    : QWidget(parent), m_studio(studio), m_header(new QLabel), m_list(new QListWidget),
      m_detail(new QScrollArea)
{
    setObjectName(s("section-desktop"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(20, 20, 0, 0);
    row->setSpacing(16);

    auto* left = new QVBoxLayout;
    left->setSpacing(8);
    m_header->setObjectName(s("listHeader"));
    StudioStyle::heading(m_header, 16);
    left->addWidget(m_header);
    m_list->setObjectName(s("widgetList"));
    m_list->setAccessibleName(tr("Widgets"));
    m_list->setFixedWidth(250);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    left->addWidget(m_list, 1);
    left->addSpacing(20);
    row->addLayout(left);

    m_detail->setWidgetResizable(true);
    m_detail->setObjectName(s("detail"));
    // On a narrow screen a form wider than the pane scrolls rather than being cut off.
    m_detail->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Not a keyboard stop: the pane scrolls to whichever of its controls has focus.
    m_detail->setFocusPolicy(Qt::NoFocus);
    row->addWidget(m_detail, 1);

    AppStore& store = m_studio.store();
    connect(&store, &AppStore::widgetsChanged, this, [this] {
        fillList();
        showDetail();
    });
    // Profile changes refresh the header and rows only; the inspector follows widgetsChanged and
    // the selection.
    connect(&store, &AppStore::profilesChanged, this, &DesktopSection::fillList);
    connect(&store, &AppStore::activeProfileIDChanged, this, &DesktopSection::fillList);
    connect(&m_studio.state(), &StudioState::selectedWidgetChanged, this, [this] {
        fillList();
        showDetail();
    });
    connect(m_list, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item)
            m_studio.state().setSelectedWidget(QUuid(item->data(Qt::UserRole).toString()));
    });
    fillList();
    showDetail();
}

void DesktopSection::fillList()
{
    // This fill covers any queued one, whose timer then finds the flag down and does nothing.
    m_fillQueued = false;
    AppStore& store = m_studio.store();
    const auto profile = store.profile(store.activeProfileID());
    m_header->setText(tr("On ") + (profile ? profile->name : tr("Desktop")));

    // Rows show titles and flags: follow every model while listed.
    delete m_rowWatch;
    // Context of every model connection below. Deleting the old object drops the connections of
    // the previous fill; otherwise each fill would add another set, and the old closures would
    // keep comparing with outdated text.
    m_rowWatch = new QObject(this);
    // Clearing the list and restoring the current row would otherwise emit currentItemChanged and
    // write the selection back to StudioState.
    const QSignalBlocker block(m_list);
    m_list->clear();
    const auto selected = m_studio.state().selectedWidget();
    for (const WidgetModelPtr& model : store.widgets()) {
        auto* item = new QListWidgetItem(m_list);
        item->setData(Qt::UserRole, model->id().toString());
        // The row is drawn by a widget of its own; this is what a screen reader says of it.
        item->setData(Qt::AccessibleTextRole, rowSpokenText(*model));
        QWidget* widget = rowWidget(*model);
        // The list does not size a row to its item widget, so the height is given here.
        item->setSizeHint(QSize(0, 44));
        m_list->setItemWidget(item, widget);
        if (selected && *selected == model->id())
            m_list->setCurrentItem(item);
        // Remembers what the row shows now and compares it on each signal. The raw model pointer
        // is enough, because the connection ends when the model that emits the signal is
        // destroyed. The rebuild waits for the event loop, since it deletes m_rowWatch, the
        // context this very slot runs under.
        const auto refresh = [this, model = model.get(), shown = rowShows(*model)] {
            if (rowShows(*model) == shown || m_fillQueued)
                return;
            // One rebuild for any number of changes in this turn of the event loop.
            m_fillQueued = true;
            QTimer::singleShot(0, this, [this] {
                if (m_fillQueued)
                    fillList();
            });
        };
        connect(model.get(), &WidgetModel::configChanged, m_rowWatch, refresh);
        connect(model.get(), &WidgetModel::hiddenChanged, m_rowWatch, refresh);
    }
}

WidgetDetails* DesktopSection::inspector() const
{
    // Relies on the pane having a page, which holds from the constructor's first showDetail
    // onwards.
    return qobject_cast<WidgetDetails*>(m_detail->widget()->findChild<WidgetDetails*>());
}

QString DesktopSection::placeholderTitle() const
{
    // Searches the current page only; a page without a label of this name gives an empty string.
    if (auto* title = m_detail->widget()->findChild<QLabel*>(s("placeholderTitle")))
        return title->text();
    return {};
}

QWidget* DesktopSection::placeholder(const QString& symbol, const QString& title,
                                     const QString& text)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    // One part of the spare height goes above and two below, so 300 spare pixels put the icon 100
    // from the top.
    column->addStretch(1);
    auto* icon = new QLabel;
    icon->setPixmap(SymbolGlyph::pixmap(symbol, QColor(0xA1, 0xA1, 0xA6), 40));
    icon->setAlignment(Qt::AlignCenter);
    auto* heading = new QLabel(title);
    heading->setObjectName(s("placeholderTitle"));
    StudioStyle::heading(heading, 18);
    heading->setAlignment(Qt::AlignCenter);
    auto* words = new QLabel(text);
    words->setWordWrap(true);
    words->setAlignment(Qt::AlignCenter);
    StudioStyle::secondary(words);
    column->addWidget(icon);
    column->addWidget(heading);
    column->addWidget(words);
    column->addStretch(2);
    return page;
}

// Chooses between two placeholders and the inspector. An empty store is tested before a missing
// selection, so an empty desktop points to the Gallery instead of asking for a choice.
void DesktopSection::showDetail()
{
    AppStore& store = m_studio.store();
    const auto selected = m_studio.state().selectedWidget();
    const WidgetModelPtr model = selected ? store.model(*selected) : WidgetModelPtr();
    // An inspector already showing this model stays, so a change in the list of widgets does not
    // throw away a form in use, its focus or its scroll position.
    if (auto* current =
            m_detail->widget() ? m_detail->widget()->findChild<WidgetDetails*>() : nullptr;
        current && model && current->model() == model)
        return;
    QWidget* page = nullptr;
    if (store.widgets().isEmpty()) {
        page = placeholder(s("square.dashed"), tr("No Widgets"), tr("Add some from the Gallery."));
    } else if (!model) {
        page = placeholder(s("cursorarrow.click.2"), tr("Select a Widget"),
                           tr("Choose a widget to configure it, or right-click a widget on your "
                              "desktop."));
    } else {
        // The wrapper's stretch keeps a short form at the top of the pane.
        page = new QWidget;
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(4, 0, 24, 24);
        column->addWidget(new WidgetDetails(m_studio, model));
        column->addStretch(1);
    }
    // setWidget deletes the previous page; its controls may be reporting, so it goes later.
    if (QWidget* old = m_detail->takeWidget())
        old->deleteLater();
    m_detail->setWidget(page);
}

/*
 * Lays a title row over a stack of three pages and keeps them matching the state of a ScriptLoop.
 * The loop holds the approval, the output and the time of the next run; its changed signal leads
 * to render(), which picks the page and copies the command or the output into it. In the other
 * direction the buttons call the loop directly and the ticks call its poll(). After each change
 * render() also tells the ticks whether they are still needed, so view and loop steer each other
 * through that one method.
 */
#include "ScriptView.h"

#include "BigLine.h"
#include "Catalogue.h"
#include "ConfigSchema.h"
#include "PillButton.h"
#include "WidgetTicks.h"
#include "chrome/ChromeHooks.h"
#include "chrome/WidgetTitle.h"
#include "symbols/SymbolFont.h"

#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
const QColor failureRed(255, 69, 58);
const QColor shieldOrange(255, 159, 10);

/// A read-only, selectable text area without a frame, a background or visible scroll bars;
/// the wheel still scrolls it.
QPlainTextEdit* quietTextArea(QWidget* parent)
{
    auto* area = new QPlainTextEdit(parent);
    area->setReadOnly(true);
    area->setTextInteractionFlags(Qt::TextSelectableByMouse);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFocusPolicy(Qt::NoFocus);
    // With NoContextMenu a right click is passed on to the parent widget instead of opening the
    // editor's own menu.
    area->setContextMenuPolicy(Qt::NoContextMenu);
    area->viewport()->setAutoFillBackground(false);
    area->setAutoFillBackground(false);
    area->document()->setDocumentMargin(0);
    // The viewport is filled with the palette's Base colour, so Base has to be transparent for the
    // widget's own background to show through.
    QPalette p = area->palette();
    p.setColor(QPalette::Base, Qt::transparent);
    area->setPalette(p);
    return area;
}

// The size is set in pixels and cut to a whole number: 12.9 gives 12. It must be at least 1; the
// callers pass 11 or a value of at least 6.
QFont monospaced(double points)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPixelSize(int(points));
    return f;
}
} // namespace

ScriptView::ScriptView(WidgetModelPtr model, ScriptLoop::Runner runner, QWidget* parent)
    : QWidget(parent), m_model(std::move(model))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    m_title = new WidgetTitle(m_model->title(), Catalogue::kindSymbol(m_model->kind()), this);
    m_refresh = PillButton::symbol(QStringLiteral("arrow.clockwise"), tr("Run Again"), this);
    m_refresh->setObjectName(QStringLiteral("refresh"));
    header->addWidget(m_title, 1);
    header->addWidget(m_refresh);
    column->addLayout(header);

    m_pages = new QStackedWidget(this);
    // The order of the three addWidget() calls fixes the indexes that page() and render() use: 0
    // is approval, 1 is text, 2 is the big line. A page put in between would shift them.
    m_pages->addWidget(makeApprovalPage());
    m_text = quietTextArea(m_pages);
    m_text->setObjectName(QStringLiteral("output"));
    m_text->setAccessibleName(tr("Output"));
    m_pages->addWidget(m_text);
    m_big = new BigLine(m_pages);
    m_big->setObjectName(QStringLiteral("bigOutput"));
    m_pages->addWidget(m_big);
    column->addWidget(m_pages, 1);

    m_loop = new ScriptLoop(m_model, std::move(runner), this);
    connect(m_loop, &ScriptLoop::changed, this, &ScriptView::render);
    connect(m_model.get(), &WidgetModel::configChanged, this,
            [this] { m_title->setText(m_model->title()); });
    connect(m_refresh, &QAbstractButton::clicked, m_loop, &ScriptLoop::refresh);
    // m_allow and m_edit exist by now because makeApprovalPage() has already run; connecting
    // before the pages are built would pass null pointers.
    connect(m_allow, &QAbstractButton::clicked, m_loop, &ScriptLoop::approve);
    connect(m_edit, &QAbstractButton::clicked, this, [this] {
        // The hook is looked up at the click, so one installed after this view was built is still
        // used. With no hook set the click does nothing.
        if (const auto& open = ChromeHooks::current().openStudio)
            open(QStringLiteral("desktop"), m_model->id());
    });
    // Due runs start on the shared seconds, which stop while the widget is off screen.
    m_ticks = new WidgetTicks(this, m_model, [this](const QDateTime& now) { m_loop->poll(now); });
    // Shows the first state without waiting for a signal, and gives the ticks their first settings
    // now that m_ticks is set.
    render();
}

// Besides returning the page, this sets m_command, m_allow and m_edit. The command area stays
// empty until render() finds that approval is needed.
QWidget* ScriptView::makeApprovalPage()
{
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("approval"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto* noteRow = new QHBoxLayout;
    noteRow->setSpacing(6);
    auto* shield = new QLabel(page);
    shield->setPixmap(
        SymbolFont::icon(QStringLiteral("exclamationmark.shield.fill"), shieldOrange, 16)
            .pixmap(16, 16, QIcon::Normal));
    shield->setAlignment(Qt::AlignTop);
    auto* note = new QLabel(tr("This command came from an imported layout and hasn't run:"), page);
    note->setObjectName(QStringLiteral("approvalNote"));
    note->setWordWrap(true);
    QFont noteFont = font();
    noteFont.setPixelSize(11);
    note->setFont(noteFont);
    note->setForegroundRole(QPalette::PlaceholderText);
    noteRow->addWidget(shield, 0, Qt::AlignTop);
    noteRow->addWidget(note, 1);
    column->addLayout(noteRow);

    m_command = quietTextArea(page);
    m_command->setObjectName(QStringLiteral("approvalCommand"));
    m_command->setAccessibleName(tr("Command"));
    m_command->setFont(monospaced(11));
    // The command takes all the spare height, which keeps the buttons visible; a longer command
    // scrolls inside its area.
    column->addWidget(m_command, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    m_allow = new PillButton(tr("Allow and Run"), PillButton::Look::prominent, page);
    m_allow->setObjectName(QStringLiteral("allowAndRun"));
    m_edit = new PillButton(tr("Edit…"), PillButton::Look::plain, page);
    m_edit->setObjectName(QStringLiteral("edit"));
    buttons->addWidget(m_allow);
    buttons->addWidget(m_edit);
    buttons->addStretch();
    column->addLayout(buttons);
    return page;
}

QString ScriptView::page() const
{
    switch (m_pages->currentIndex()) {
    case 0:
        return QStringLiteral("approval");
    case 2:
        return QStringLiteral("big");
    default:
        return QStringLiteral("text");
    }
}

// On the approval page this reads the hidden text page, so it returns whatever was last put there,
// not the command awaiting approval.
QString ScriptView::shownOutput() const
{
    return page() == QStringLiteral("big") ? m_big->text() : m_text->toPlainText();
}

// Runs from the constructor, on every change of the loop and on a palette change, so it must give
// the same result when called repeatedly. m_ticks is still null while the constructor is
// connecting things, hence the check.
void ScriptView::render()
{
    // The shared seconds only while a further run is planned; while covered too as long as no
    // output is shown.
    if (m_ticks) {
        m_ticks->setWhileCovered(m_loop->output().isEmpty());
        m_ticks->setWanted(m_loop->nextRunAt().has_value());
    }
    const bool asking = m_loop->approval() == ScriptApproval::State::needsApproval;
    m_refresh->setVisible(!asking);
    if (asking) {
        // Setting the text again would drop the user's selection and scroll position, so an
        // unchanged command is left alone.
        if (m_command->toPlainText() != m_loop->command())
            m_command->setPlainText(m_loop->command());
        m_pages->setCurrentIndex(0);
        // Returning here leaves the output pages as they were; they are brought up to date at the
        // first render after approval.
        return;
    }
    // "big" selects the one-line page, "mono" the text page in the fixed font, and any other value
    // the text page in the widget's font.
    const QString display =
        ConfigSchema::text(m_model->kind(), m_model->config(), QStringLiteral("display"));
    const QColor colour = m_loop->ok() ? palette().color(QPalette::WindowText) : failureRed;
    if (display == QStringLiteral("big")) {
        const QString output = m_loop->output();
        m_big->setText(output.isEmpty() ? QStringLiteral("—") : output);
        m_big->setColour(m_loop->ok() ? QColor() : failureRed);
        m_pages->setCurrentIndex(2);
        return;
    }
    const double size =
        ConfigSchema::number(m_model->kind(), m_model->config(), QStringLiteral("fontSize"));
    // 3 becomes 6 and 100 becomes 72. NaN and infinity become 12; NaN would pass through clamp
    // unchanged, and converting it to int is undefined.
    const double points = std::isfinite(size) ? std::clamp(size, 6.0, 72.0) : 12.0;
    QFont f = display == QStringLiteral("mono") ? monospaced(points) : font();
    f.setPixelSize(int(points));
    if (m_text->font() != f)
        m_text->setFont(f);
    QPalette p = m_text->palette();
    // The new palette goes to m_text, so the change event arrives there and does not bring this
    // view back into render().
    if (p.color(QPalette::Text) != colour) {
        p.setColor(QPalette::Text, colour);
        m_text->setPalette(p);
    }
    // Compared with what was given, not with the editor's text: it normalises line ends and
    // control characters, so a binary output would never look the same.
    if (m_textSource != m_loop->output()) {
        m_textSource = m_loop->output();
        m_text->setPlainText(m_textSource);
    }
    m_pages->setCurrentIndex(1);
}

void ScriptView::changeEvent(QEvent* event)
{
    // A new theme brings a new text colour for the output.
    if (event->type() == QEvent::PaletteChange)
        render();
    QWidget::changeEvent(event);
}

/*
 * Edits the list of file-moving rules and shows the latest moves with a way to undo them. The
 * store owns the rules: each editor's handlers fetch the current rule by its id, change one part
 * and write the whole list back, and rulesChanged leads to rebuildRules(), which leaves the
 * editors alone unless the list of ids differs. The organizer, which may be absent, owns the log,
 * and its logChanged signal makes rebuildLog() draw the rows again. Both layouts must exist before
 * either rebuild runs.
 */
#include "OrganizerSection.h"

#include "AppStore.h"
#include "FileMatchEditor.h"
#include "FolderField.h"
#include "FormSection.h"
#include "Organizer.h"
#include "OrganizerRuleCheck.h"
#include "Studio.h"
#include "StudioStyle.h"
#include "SymbolGlyph.h"
#include "UserFolders.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QString s(const char* text) { return QString::fromUtf8(text); }
// Limits the rows drawn by rebuildLog(), not the organizer's own log.
constexpr int shownMoves = 30;

/// Writes one rule back: the store takes the whole list, which re-syncs the watchers.
void replaceRule(AppStore& store, const OrganizerRule& rule)
{
    QList<OrganizerRule> rules = store.rules();
    // An id that matches no rule leaves the list as it was, so an edit arriving late cannot bring
    // a removed rule back.
    for (OrganizerRule& r : rules) {
        if (r.id == rule.id)
            r = rule;
    }
    store.setRules(rules);
}
} // namespace

OrganizerSection::OrganizerSection(Studio& studio, QWidget* parent)
    : QWidget(parent), m_studio(studio)
{
    setObjectName(s("section-organizer"));
    QVBoxLayout* column = StudioStyle::scrollingColumn(this, QMargins(28, 24, 28, 24), 14);
    auto* title = new QLabel(tr("Auto-Organize"));
    title->setObjectName(s("title"));
    StudioStyle::heading(title, 22);
    column->addWidget(title);
    auto* intro = new QLabel(tr("Rules watch a folder and move matching files somewhere tidier "
                                "as soon as they appear. Every move is logged below and can be "
                                "undone. Zones only <i>show</i> files; rules <i>move</i> them."));
    intro->setWordWrap(true);
    StudioStyle::secondary(intro);
    column->addWidget(intro);

    AppStore& store = studio.store();
    auto* actions = new QHBoxLayout;
    auto* add = new QToolButton;
    add->setObjectName(s("addRule"));
    add->setText(tr("Add Rule"));
    add->setPopupMode(QToolButton::InstantPopup);
    auto* templates = new QMenu(add);
    for (const OrganizerRule& rule : Organizer::templates()) {
        templates->addAction(rule.name, this, [&store, rule] {
            OrganizerRule copy = rule;
            // A fresh id lets the same template be added more than once. Editing, removing and the
            // check in rebuildRules() all go by id, so two rules sharing one would be changed and
            // removed together.
            copy.id = QUuid::createUuid();
            store.setRules(QList<OrganizerRule>(store.rules()) << copy);
        });
    }
    templates->addAction(tr("Blank Rule"), this, [&store] {
        OrganizerRule blank;
        blank.name = QStringLiteral("New Rule");
        blank.enabled = true;
        blank.sourcePath = QStringLiteral("~/Desktop");
        blank.match.kinds = {FileKind::images};
        blank.destinationPath = QStringLiteral("~/Pictures");
        store.setRules(QList<OrganizerRule>(store.rules()) << blank);
    });
    add->setMenu(templates);
    actions->addWidget(add);
    auto* run = new QPushButton(SymbolGlyph::icon(s("wand.and.stars"), StudioStyle::accent()),
                                tr("Run All Rules Now"));
    run->setObjectName(s("runAll"));
    m_result = new QLabel;
    m_result->setObjectName(s("runResult"));
    StudioStyle::secondary(m_result);
    connect(run, &QPushButton::clicked, this, [this] {
        Organizer* organizer = m_studio.hooks().organizer;
        if (!organizer)
            return;
        // The count comes through a callback that may run after this section has been closed. The
        // QPointer turns null when the label is destroyed, so a late answer is dropped.
        QPointer<QLabel> result(m_result);
        organizer->runAllNow([result](int moved) {
            // Only exactly one takes the singular; a run that finds nothing reads "Moved 0 files".
            if (result)
                result->setText(moved == 1 ? QStringLiteral("Moved 1 file")
                                           : QStringLiteral("Moved %1 files").arg(moved));
        });
    });
    // Without an organizer there is nothing to run the rules, though they can still be edited and
    // stored.
    run->setEnabled(studio.hooks().organizer != nullptr);
    actions->addWidget(run);
    actions->addWidget(m_result);
    actions->addStretch(1);
    column->addLayout(actions);

    auto* rulesHost = new QWidget;
    m_rules = new QVBoxLayout(rulesHost);
    m_rules->setContentsMargins(0, 0, 0, 0);
    m_rules->setSpacing(12);
    column->addWidget(rulesHost);

    auto* logTitleRow = new QHBoxLayout;
    auto* logTitle = new QLabel(tr("Recent Moves"));
    StudioStyle::heading(logTitle, 15);
    logTitleRow->addWidget(logTitle);
    logTitleRow->addStretch(1);
    auto* undoAll = new QPushButton(tr("Undo All"));
    undoAll->setObjectName(s("undoAll"));
    // The organizer is looked up at the moment of the click, and without one the click does
    // nothing.
    connect(undoAll, &QPushButton::clicked, this, [this] {
        if (Organizer* organizer = m_studio.hooks().organizer)
            organizer->undoAll();
    });
    logTitleRow->addWidget(undoAll);
    column->addLayout(logTitleRow);
    auto* logHost = new QWidget;
    m_log = new QVBoxLayout(logHost);
    m_log->setContentsMargins(0, 0, 0, 0);
    m_log->setSpacing(4);
    column->addWidget(logHost);
    column->addStretch(1);

    connect(&store, &AppStore::rulesChanged, this, &OrganizerSection::rebuildRules);
    if (Organizer* organizer = studio.hooks().organizer)
        connect(organizer, &Organizer::logChanged, this, &OrganizerSection::rebuildLog);
    // Neither signal has fired yet, so the first contents are drawn by hand, after m_rules and
    // m_log have been created.
    rebuildRules();
    rebuildLog();
}

QString OrganizerSection::runResult() const { return m_result->text(); }

void OrganizerSection::rebuildRules()
{
    // Editing a field rewrites the list, which would rebuild the editor being typed in: only
    // rebuild when the set of rules changed.
    QList<QUuid> ids;
    for (const OrganizerRule& rule : m_studio.store().rules())
        ids << rule.id;
    // Typing a name keeps the ids the same and returns here, with focus and cursor untouched;
    // adding, removing or reordering rules goes on. The count test is for the first call with no
    // rules: both id lists are empty and equal then, but the "No rules yet" label still has to be
    // made.
    if (ids == m_shownIds && m_rules->count() > 0)
        return;
    m_shownIds = ids;

    // A click on Remove Rule can lead here through the store's signal, so an editor being cleared
    // may hold the very button whose click is still being handled.
    StudioStyle::clearLater(m_rules);
    AppStore& store = m_studio.store();
    if (store.rules().isEmpty()) {
        auto* none = new QLabel(tr("No rules yet. Add one from a template to get started."));
        none->setObjectName(s("noRules"));
        StudioStyle::secondary(none);
        m_rules->addWidget(none);
        return;
    }
    for (const OrganizerRule& rule : store.rules()) {
        auto* editor = new FormSection(rule.name);
        editor->setObjectName(s("ruleEditor"));
        const QUuid id = rule.id;
        // Looks the rule up again for each edit. Handlers must not keep the rule as it was when
        // the editor was built: after a rename, ticking "On" from such a copy would write the old
        // name back. The loop's reference is no use to them either, as the store's list is
        // replaced by each edit.
        auto current = [&store, id]() -> OrganizerRule {
            for (const OrganizerRule& r : store.rules()) {
                if (r.id == id)
                    return r;
            }
            return {};
        };
        auto* enabled = new QCheckBox(tr("On"));
        enabled->setObjectName(s("ruleEnabled"));
        enabled->setChecked(rule.enabled);
        // Connected after the initial setChecked(), so building an editor does not write to the
        // store.
        connect(enabled, &QCheckBox::toggled, this, [&store, current](bool on) {
            OrganizerRule r = current();
            r.enabled = on;
            replaceRule(store, r);
        });
        editor->addRow(enabled);
        auto* name = new QLineEdit(rule.name);
        name->setObjectName(s("ruleName"));
        connect(name, &QLineEdit::textEdited, this, [&store, current](const QString& text) {
            OrganizerRule r = current();
            r.name = text;
            replaceRule(store, r);
        });
        editor->addRow(tr("Name"), name);
        // The member pointer says which path to change, so one lambda makes both the "Watch" and
        // "Move to" fields. It captures by reference and is used only within this pass of the
        // loop; the inner handler lives longer and so captures by value.
        auto folder = [&](const QString& path, QString OrganizerRule::*field) {
            auto* f = new FolderField;
            f->setPath(path);
            connect(f, &FolderField::chosen, this, [&store, current, field, f](const QString& abs) {
                OrganizerRule r = current();
                // The rule keeps the path with the home folder abbreviated, and the field is given
                // the same text, so both show one form.
                r.*field = UserFolders::abbreviateHome(abs);
                f->setPath(r.*field);
                replaceRule(store, r);
            });
            return f;
        };
        editor->addRow(tr("Watch"), folder(rule.sourcePath, &OrganizerRule::sourcePath));
        editor->addRow(tr("Move to"), folder(rule.destinationPath, &OrganizerRule::destinationPath));
        // Said where the user chose the folder, and kept current as folders come and go.
        auto* problem = new QLabel;
        problem->setObjectName(s("ruleProblem"));
        problem->setWordWrap(true);
        StudioStyle::secondary(problem, true);
        // Hides the row's label when there is nothing to report, so a rule without a problem shows
        // no empty line.
        auto showProblem = [problem, current] {
            const QString text = OrganizerRuleCheck::problem(current());
            problem->setText(text);
            problem->setVisible(!text.isEmpty());
        };
        showProblem();
        // The label is the context object, so the connection ends with it. Editors come and go
        // while the store stays, and a handler tied to the store alone would go on using a
        // destroyed label.
        connect(&store, &AppStore::rulesChanged, problem, showProblem);
        editor->addRow(problem);
        auto* match = new FileMatchEditor;
        match->setMatch(rule.match);
        connect(match, &FileMatchEditor::edited, this, [&store, current](const FileMatch& m) {
            OrganizerRule r = current();
            r.match = m;
            replaceRule(store, r);
        });
        editor->addRow(match);
        auto* remove = new QPushButton(SymbolGlyph::icon(s("trash"), QColor(0xFF, 0x3B, 0x30)),
                                       tr("Remove Rule"));
        remove->setObjectName(s("removeRule"));
        remove->setFlat(true);
        // Works on a copy of the list and keeps only the id, so the right rule goes even if the
        // order has changed since the editor was built.
        connect(remove, &QPushButton::clicked, this, [&store, id] {
            QList<OrganizerRule> rules = store.rules();
            rules.erase(std::remove_if(rules.begin(), rules.end(),
                                       [&](const OrganizerRule& r) { return r.id == id; }),
                        rules.end());
            store.setRules(rules);
        });
        editor->addRow(remove);
        m_rules->addWidget(editor);
    }
}

void OrganizerSection::rebuildLog()
{
    StudioStyle::clearLater(m_log);
    Organizer* organizer = m_studio.hooks().organizer;
    // Without an organizer the log counts as empty and no rows are drawn.
    const QList<OrganizerMove> log = organizer ? organizer->log() : QList<OrganizerMove>();
    // Takes entries from the front of the log: 45 moves give 30 rows, 12 give 12. The type is
    // spelled out because std::min needs both arguments to be of one type, and the limit is an
    // int.
    for (qsizetype i = 0; i < std::min<qsizetype>(log.size(), shownMoves); ++i) {
        const OrganizerMove move = log[i];
        auto* row = new QWidget;
        row->setObjectName(s("moveRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(4, 2, 4, 2);
        auto* icon = new QLabel;
        icon->setPixmap(SymbolGlyph::pixmap(s("arrow.right.doc.on.clipboard"),
                                            StudioStyle::accent(), 16));
        line->addWidget(icon);
        auto* words = new QVBoxLayout;
        words->setSpacing(0);
        words->addWidget(new QLabel(move.to.fileName()));
        // The second line names the rule and the folder the file went to, such as "Images →
        // ~/Pictures"; the file's own name is on the line above.
        auto* where = new QLabel(move.rule + QStringLiteral(" → ") +
                                 UserFolders::abbreviateHome(
                                     QFileInfo(move.to.toLocalFile()).absolutePath()));
        StudioStyle::secondary(where, true);
        words->addWidget(where);
        line->addLayout(words, 1);
        auto* undo = new QPushButton(tr("Undo"));
        // The button keeps its own copy of the move, not its position, since the log may have
        // grown or shrunk by the time it is clicked.
        connect(undo, &QPushButton::clicked, this, [this, move] {
            if (Organizer* o = m_studio.hooks().organizer)
                o->undo(move);
        });
        line->addWidget(undo);
        m_log->addWidget(row);
    }
}

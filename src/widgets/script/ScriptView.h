#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type
#include "ScriptLoop.h"
#include "WidgetModel.h"

#include <QWidget>

class PillButton;
class QLabel;
class QPlainTextEdit;
class QStackedWidget;
class WidgetTitle;
class WidgetTicks;

/// The script widget: a title row with a refresh button over the command's output (text,
/// monospaced, or one big line), red when the command failed; or, for a command nobody has
/// approved, the command itself with "Allow and Run" and "Edit…" and nothing run.
class ScriptView final : public QWidget {
    Q_OBJECT
public:
    ScriptView(WidgetModelPtr model, ScriptLoop::Runner runner = {}, QWidget* parent = nullptr);

    ScriptLoop& loop() { return *m_loop; }
    /// What the view shows now: "approval", "text" or "big".
    QString page() const;
    PillButton* allowButton() const { return m_allow; }
    PillButton* editButton() const { return m_edit; }
    PillButton* refreshButton() const { return m_refresh; }
    /// The output as shown (the text page's text, or the big line).
    QString shownOutput() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();
    QWidget* makeApprovalPage();

    WidgetModelPtr m_model;
    ScriptLoop* m_loop = nullptr; // children
    WidgetTicks* m_ticks = nullptr;
    WidgetTitle* m_title = nullptr;
    PillButton* m_refresh = nullptr;
    QStackedWidget* m_pages = nullptr;
    QPlainTextEdit* m_command = nullptr;
    PillButton* m_allow = nullptr;
    PillButton* m_edit = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QString m_textSource;
    class BigLine* m_big = nullptr;
};

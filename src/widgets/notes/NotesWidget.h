#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type
#include "WidgetModel.h"

#include <QWidget>

class NotesEditor;
class WidgetTitle;

/// The sticky note: the widget title when the note has one, and the note's text, edited in
/// place. The text is read from the "text" entry once, when the view is first shown, and from
/// then on every change is written back at once (the store saves it 0.6 s later).
class NotesWidget final : public QWidget {
    Q_OBJECT
public:
    explicit NotesWidget(WidgetModelPtr model, QWidget* parent = nullptr);

    NotesEditor* editor() const { return m_editor; }
    WidgetTitle* titleRow() const { return m_title; }
    bool isLoaded() const { return m_loaded; }
    QString text() const;
    /// The editor's text size: "fontSize" limited to 8 ... 72.
    static double editorPixels(const WidgetModel& model);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyConfig();
    void textEdited();

    WidgetModelPtr m_model; // shared with the store
    WidgetTitle* m_title;   // children
    NotesEditor* m_editor;
    bool m_loaded = false;
};

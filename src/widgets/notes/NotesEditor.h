#pragma once

#include <QPlainTextEdit>

/// The note's text editor: no frame, no background of its own, no scroll bars, and while empty
/// the placeholder "Write something…" over its top-leading corner in the tertiary colour.
class NotesEditor final : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit NotesEditor(QWidget* parent = nullptr);

    static QString placeholder() { return QStringLiteral("Write something\u2026"); }
    /// The placeholder is drawn at its own size (the stored one, not limited).
    void setPlaceholderPixels(double pixels);
    bool showsPlaceholder() const { return document()->isEmpty(); }

    /// How far the text (and the placeholder) sits in from the editor's leading edge.
    static constexpr double inset = 5;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_placeholderPixels = 14;
};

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

    /// Lines break at word boundaries, and inside words only where a word is longer than the
    /// line. Qt does the latter in time that grows with the square of the word's length, so a
    /// text holding a very long run without spaces (a pasted hash or encoded file) wraps
    /// anywhere instead.
    static QTextOption::WrapMode wrapModeFor(const QString& text);
    /// Characters in the longest run without white space.
    static qsizetype longestRun(const QString& text);
    static constexpr qsizetype longRun = 2000;

protected:
    void paintEvent(QPaintEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void adaptWrapping();

    double m_placeholderPixels = 14;
};

/*
 * Gives a plain text editor a see-through background, its own placeholder and a wrap mode that
 * depends on the text. The textChanged signal runs adaptWrapping, which measures the whole text
 * and sets the mode only where the answer differs. While the document is empty, the placeholder is
 * painted over what the base class has drawn.
 */
#include "NotesEditor.h"

#include "textkinds/ContentLook.h"

#include <QMimeData>
#include <QPainter>
#include <QTextDocument>

NotesEditor::NotesEditor(QWidget* parent) : QPlainTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    document()->setDocumentMargin(inset);
    // The chrome's background shows through; only the role is set, the rest follows the host.
    QPalette p = palette();
    p.setColor(QPalette::Base, Qt::transparent);
    setPalette(p);
    viewport()->setAutoFillBackground(false);
    setBackgroundVisible(false);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    connect(this, &QPlainTextEdit::textChanged, this, &NotesEditor::adaptWrapping);
}

qsizetype NotesEditor::longestRun(const QString& text)
{
    qsizetype longest = 0;
    qsizetype run = 0;
    for (const QChar c : text) {
        // White space sets the count back to zero, so "ab cde" has runs of 2 and 3 and the result
        // is 3.
        run = c.isSpace() ? 0 : run + 1;
        longest = std::max(longest, run);
    }
    return longest;
}

QTextOption::WrapMode NotesEditor::wrapModeFor(const QString& text)
{
    // No run can be longer than the text itself, so texts of up to 2000 characters skip the scan.
    if (text.size() <= longRun)
        return QTextOption::WrapAtWordBoundaryOrAnywhere;
    return longestRun(text) > longRun ? QTextOption::WrapAnywhere
                                      : QTextOption::WrapAtWordBoundaryOrAnywhere;
}

void NotesEditor::insertFromMimeData(const QMimeData* source)
{
    // The wrapping is chosen before a long paste is laid out, not after.
    if (source && source->hasText() && longestRun(source->text()) > longRun)
        setWordWrapMode(QTextOption::WrapAnywhere);
    QPlainTextEdit::insertFromMimeData(source);
}

void NotesEditor::adaptWrapping()
{
    const QTextOption::WrapMode mode = wrapModeFor(toPlainText());
    if (mode != wordWrapMode())
        setWordWrapMode(mode);
}

void NotesEditor::setPlaceholderPixels(double pixels)
{
    if (pixels == m_placeholderPixels)
        return;
    m_placeholderPixels = pixels;
    viewport()->update();
}

void NotesEditor::paintEvent(QPaintEvent* event)
{
    QPlainTextEdit::paintEvent(event);
    if (!showsPlaceholder())
        return;
    QPainter painter(viewport());
    painter.setFont(ContentLook::font(this, m_placeholderPixels));
    painter.setPen(ContentLook::tertiary(this));
    // The same inset as the document margin, so the placeholder starts where typed text would.
    const QRectF area = QRectF(viewport()->rect()).adjusted(inset, inset, -inset, 0);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, placeholder());
}

#include "NotesEditor.h"

#include "textkinds/ContentLook.h"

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
    const QRectF area = QRectF(viewport()->rect()).adjusted(inset, inset, -inset, 0);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, placeholder());
}

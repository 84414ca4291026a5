#include "PreviewWindow.h"

#include "RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMimeDatabase>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
constexpr int previewSide = 720;
constexpr qint64 textLimit = 64 * 1024;
} // namespace

PreviewWindow::PreviewWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), m_stack(new QStackedWidget(this)), m_image(new QLabel(this)),
      m_text(new QPlainTextEdit(this)), m_icon(new QLabel(this)), m_caption(new QLabel(this))
{
    setWindowTitle(tr("Quick Look"));
    m_image->setAlignment(Qt::AlignCenter);
    m_icon->setAlignment(Qt::AlignCenter);
    m_text->setReadOnly(true);
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setTextFormat(Qt::PlainText);
    m_stack->addWidget(m_image);
    m_stack->addWidget(m_text);
    m_stack->addWidget(m_icon);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_stack, 1);
    layout->addWidget(m_caption);
    resize(640, 520);
}

void PreviewWindow::setUrls(const QList<QUrl>& urls)
{
    m_urls = urls;
    m_current = 0;
    showCurrent();
}

QString PreviewWindow::caption() const
{
    return m_caption->text();
}

void PreviewWindow::showCurrent()
{
    if (m_urls.isEmpty())
        return;
    const QString path = m_urls.value(m_current).toLocalFile();
    const QFileInfo info(path);
    QString caption = info.fileName();
    if (info.isFile())
        caption += u" — "_qs + QLocale().formattedDataSize(info.size());
    if (m_urls.size() > 1)
        caption += u"  (%1 of %2)"_qs.arg(m_current + 1).arg(m_urls.size());
    m_caption->setText(caption);

    const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
    // Through the regular-file reads: the name may be a FIFO or a device by now.
    const auto image =
        RegularFile::readImage(path, RegularFile::pictureLimit, [](QImageReader& reader) {
            reader.setAutoTransform(true);
            if (!reader.canRead())
                return false;
            const QSize size = reader.size();
            if (size.isValid())
                reader.setScaledSize(
                    size.scaled(QSize(previewSide, previewSide), Qt::KeepAspectRatio)
                        .boundedTo(size));
            return true;
        });
    if (image) {
        m_image->setPixmap(QPixmap::fromImage(*image));
        m_stack->setCurrentWidget(m_image);
        m_shown = Shown::image;
        return;
    }
    if (type.inherits(u"text/plain"_qs)) {
        if (const auto text = RegularFile::readHead(path, textLimit)) {
            m_text->setPlainText(QString::fromUtf8(*text));
            m_stack->setCurrentWidget(m_text);
            m_shown = Shown::text;
            return;
        }
    }
    const QIcon icon = QIcon::fromTheme(type.iconName(), QIcon::fromTheme(type.genericIconName()));
    m_icon->setPixmap(icon.pixmap(128, 128));
    m_stack->setCurrentWidget(m_icon);
    m_shown = Shown::icon;
}

void PreviewWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
        if (m_current + 1 < m_urls.size()) {
            ++m_current;
            showCurrent();
        }
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
        if (m_current > 0) {
            --m_current;
            showCurrent();
        }
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

/*
 * Shows one file of a list at a time and loads its content off the GUI thread. setUrls() and the
 * arrow keys lead to showCurrent(), which puts up the name and an empty picture page, raises the
 * request number and hands the read to the worker pool. The result is queued back to the
 * application's thread, where present() picks the page and emits shownChanged(). A result whose
 * number is no longer the newest is dropped, so quick stepping cannot leave an older file on
 * screen.
 */
#include "PreviewWindow.h"

#include "WorkerPool.h"

#include <QCoreApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStackedWidget>
#include <QThreadPool>
#include <QVBoxLayout>

PreviewWindow::PreviewWindow(QWidget* parent)
    : QWidget(parent, Qt::Window), m_stack(new QStackedWidget(this)), m_image(new QLabel(this)),
      m_text(new QPlainTextEdit(this)), m_icon(new QLabel(this)), m_caption(new QLabel(this)),
      m_latest(std::make_shared<std::atomic<quint64>>(0))
{
    setWindowTitle(tr("Quick Look"));
    m_image->setAlignment(Qt::AlignCenter);
    m_icon->setAlignment(Qt::AlignCenter);
    m_text->setReadOnly(true);
    m_caption->setAlignment(Qt::AlignCenter);
    // A file name may hold characters that look like markup; they are shown as they are.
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

QString PreviewWindow::caption(const QString& title) const
{
    // arg() works on the literal alone, so a “%1” in the file name is left as it is. The second of
    // five files gets “(2 of 5)” after its name.
    if (m_urls.size() > 1)
        return title + u"  (%1 of %2)"_qs.arg(m_current + 1).arg(m_urls.size());
    return title;
}

void PreviewWindow::showCurrent()
{
    // An empty list leaves the page and caption as they were.
    if (m_urls.isEmpty())
        return;
    const QString path = m_urls.value(m_current).toLocalFile();
    // Nothing here touches the disk: the name is the URL's, the rest comes from the worker.
    m_caption->setText(caption(m_urls.value(m_current).fileName()));
    m_image->clear();
    m_stack->setCurrentWidget(m_image);
    m_shown = Shown::loading;

    const quint64 request = ++*m_latest;
    const QPointer<PreviewWindow> self(this);
    // The counter and the loader are captured by copy because the job can outlive the window.
    WorkerPool::shared().start([self, request, latest = m_latest, loader = m_loader, path] {
        if (latest->load() != request)
            return; // a newer file was asked for before this one started
        PreviewContent content = loader(path);
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return;
        // Posted to the application object, since the window may be gone; self is looked at only
        // there, on the thread that owns the widgets.
        QMetaObject::invokeMethod(
            app,
            [self, request, content = std::move(content)] {
                if (self && self->m_latest->load() == request)
                    self->present(content);
            },
            Qt::QueuedConnection);
    });
}

void PreviewWindow::present(const PreviewContent& content)
{
    m_caption->setText(caption(content.title));
    if (content.image) {
        m_image->setPixmap(QPixmap::fromImage(*content.image));
        m_stack->setCurrentWidget(m_image);
        m_shown = Shown::image;
    } else if (content.text) {
        m_text->setPlainText(*content.text);
        m_stack->setCurrentWidget(m_text);
        m_shown = Shown::text;
    } else {
        const QIcon icon = QIcon::fromTheme(content.iconName,
                                            QIcon::fromTheme(content.genericIconName));
        m_icon->setPixmap(icon.pixmap(128, 128));
        m_stack->setCurrentWidget(m_icon);
        m_shown = Shown::icon;
    }
    Q_EMIT shownChanged();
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
        // Stepping stops at either end without wrapping, and a key pressed there does not reload
        // the file.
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

#pragma once

#include "PreviewContent.h"

#include <QList>
#include <QUrl>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QStackedWidget;

/// Tessaly's own quick preview of files, used when the desktop offers no previewer: an image,
/// the start of a text file, or the file's icon with its name and size. Space or Escape
/// closes it; the arrow keys step through the files. Files are read and pictures decoded on
/// a worker; the newest file asked for wins over any still loading.
class PreviewWindow final : public QWidget {
    Q_OBJECT

public:
    /// `loading` until the current file's content has arrived.
    enum class Shown { loading, image, text, icon };
    /// How a file's content is read (on a worker); tests hand in one that records its thread.
    using Loader = std::function<PreviewContent(const QString& path)>;

    explicit PreviewWindow(QWidget* parent = nullptr);

    void setUrls(const QList<QUrl>& urls);
    const QList<QUrl>& urls() const { return m_urls; }
    int current() const { return m_current; }
    Shown shown() const { return m_shown; }
    QString caption() const;
    void setLoader(Loader loader) { m_loader = std::move(loader); }

Q_SIGNALS:
    /// The current file's content is now shown.
    void shownChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showCurrent();
    QString caption(const QString& title) const;
    void present(const PreviewContent& content);

    QList<QUrl> m_urls;
    int m_current = 0;
    Shown m_shown = Shown::loading;
    Loader m_loader = &PreviewContent::load;
    /// The number of the newest request; results of older ones are dropped, and older ones
    /// not started yet are skipped.
    std::shared_ptr<std::atomic<quint64>> m_latest;
    QStackedWidget* m_stack;
    QLabel* m_image;
    QPlainTextEdit* m_text;
    QLabel* m_icon;
    QLabel* m_caption;
};

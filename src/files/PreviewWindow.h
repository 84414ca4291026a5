#pragma once

#include <QList>
#include <QUrl>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QStackedWidget;

/// Tessaly's own quick preview of files, used when the desktop offers no previewer: an image,
/// the start of a text file, or the file's icon with its name and size. Space or Escape
/// closes it; the arrow keys step through the files.
class PreviewWindow final : public QWidget {
    Q_OBJECT

public:
    enum class Shown { image, text, icon };

    explicit PreviewWindow(QWidget* parent = nullptr);

    void setUrls(const QList<QUrl>& urls);
    const QList<QUrl>& urls() const { return m_urls; }
    int current() const { return m_current; }
    Shown shown() const { return m_shown; }
    QString caption() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showCurrent();

    QList<QUrl> m_urls;
    int m_current = 0;
    Shown m_shown = Shown::icon;
    QStackedWidget* m_stack;
    QLabel* m_image;
    QPlainTextEdit* m_text;
    QLabel* m_icon;
    QLabel* m_caption;
};

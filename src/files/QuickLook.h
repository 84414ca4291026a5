#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

class AutomationQueue;
class PreviewWindow;
class QWidget;

/// The shared quick preview of files (Space and Ctrl+Y in a zone). The desktop's previewer is
/// used when it is on the bus; otherwise Tessaly's own preview window.
class QuickLook final : public QObject {
    Q_OBJECT

public:
    /// The shared instance, created on first use.
    static QuickLook& shared();
    ~QuickLook() override;

    /// The files last previewed.
    const QList<QUrl>& urls() const { return m_urls; }

    /// Closes the preview when it shows exactly these files, otherwise shows them. The
    /// desktop's previewer is asked first, on the automation queue.
    void toggle(const QList<QUrl>& urls, QWidget* window, AutomationQueue& queue);
    /// The same with Tessaly's own window only.
    void toggleOwn(const QList<QUrl>& urls);
    /// Tessaly's own window, while it exists.
    PreviewWindow* window() const { return m_window; }
    bool isShowingOwn() const;

private:
    QuickLook() = default;
    QList<QUrl> m_urls;
    QPointer<PreviewWindow> m_window;
};

#pragma once

#include "AppStore.h" // WidgetModel.h needs the complete type
#include "DescribedView.h"
#include "PhotoLoader.h"
#include "WidgetModel.h"

#include <QDateTime>
#include <QImage>
#include <QWidget>

#include <optional>

class QVariantAnimation;
class WidgetTicks;

/// The photo frame: the pictures of one folder in turn, filling the widget (or fitted inside
/// it), cross-fading from one to the next. The folder is listed and each picture decoded on a
/// worker, once per interval and only while the widget is on screen. Double-clicking opens the
/// folder in the file manager.
class PhotoView final : public QWidget, public DescribedView {
    Q_OBJECT
public:
    explicit PhotoView(WidgetModelPtr model, QWidget* parent = nullptr);
    ~PhotoView() override;

    static constexpr int fadeMs = 800;

    const QImage& image() const { return m_image; }
    int index() const { return m_index; }
    /// The file name of the picture shown; empty without one.
    const QString& shownName() const { return m_name; }
    const PhotoLoader& loader() const { return *m_loader; }
    /// Whether the frame is stepping (on screen); it lists and decodes nothing otherwise.
    bool isRunning() const;
    /// What restarts the loop when it changes: folder, interval and shuffle.
    QString identity() const;

    /// A picture named by the file shown, or the prompt to choose a folder.
    AccessibleNode describe() const override;

Q_SIGNALS:
    /// A picture was shown (or kept) at the end of a step.
    void stepped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void tick(const QDateTime& now);
    void readConfig();
    static QString promptText();
    void onStep(const PhotoLoader::Result& result);
    QString folder() const;

    WidgetModelPtr m_model;
    QImage m_image;
    QImage m_previous;
    double m_fade = 1;
    int m_index = -1;
    QString m_name;
    QString m_identity;
    QString m_stepIdentity; // of the step running or last run
    std::optional<QDateTime> m_nextAt;
    PhotoLoader* m_loader = nullptr;      // child
    QVariantAnimation* m_fader = nullptr; // child
    WidgetTicks* m_ticks = nullptr;       // child
};

/*
 * Builds the form that edits where and how a widget sits on the desktop. Each control is bound in
 * two directions: a user's change goes out through write() or the model, and a refresher
 * registered beside the control reads the current value back in. Refreshers block the control's
 * signals while they set it, so reading never turns into writing. Stacking is handed to the two
 * actions given at construction, because the form itself holds no order of widgets.
 */
#include "PlacementForm.h"

#include "ConfigSchema.h"
#include "FormSection.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <cmath>

namespace {
QString s(const char* text)
{
    return QString::fromUtf8(text);
}
QString whole(double v)
{
    // NaN and infinity show as a dash, since rounding them to an integer has no defined result.
    // Finite values lose their fraction: 12.6 gives "13".
    return std::isfinite(v) ? QString::number(qRound64(v)) : s("–");
}
} // namespace

PlacementForm::PlacementForm(WidgetModelPtr model, Action bringToFront, Action sendToBack,
                             QString editKeys, QWidget* parent)
    : BoundForm(std::move(model), parent), m_bringToFront(std::move(bringToFront)),
      m_sendToBack(std::move(sendToBack)), m_editKeys(std::move(editKeys))
{
    setObjectName(s("PlacementForm"));
    // build() reads m_editKeys and is virtual, so the form is filled from here, once the base
    // constructor is done and the members are set.
    rebuild();
}

QString PlacementForm::positionText(const CodableRect& frame)
{
    return s("x %1  y %2  ·  %3 × %4")
        .arg(whole(frame.x), whole(frame.y), whole(frame.w), whole(frame.h));
}

void PlacementForm::build(QVBoxLayout* column)
{
    auto* sec = new FormSection(tr("Placement"));
    column->addWidget(sec);
    // The lambdas keep `key` as a bare pointer long after this call returns, so pass string
    // literals, not temporary text.
    const auto toggle = [this, sec](const QString& label, const char* key) {
        auto* box = new QCheckBox(label);
        tagControl(box, s(key));
        sec->addRow(box);
        connect(box, &QCheckBox::toggled, this,
                [this, key](bool on) { write(s(key), ConfigValue(on)); });
        addRefresher([this, box, key] {
            // Without the block, setChecked() would emit toggled and write the value just read
            // straight back to the config.
            const QSignalBlocker block(box);
            box->setChecked(ConfigSchema::boolean(model().kind(), config(), s(key)));
        });
        return box;
    };
    toggle(tr("Float above windows"), "floating");
    toggle(tr("Lock position"), "locked");
    auto* hidden = new QCheckBox(tr("Hidden"));
    hidden->setObjectName(s("hidden"));
    sec->addRow(hidden);
    // Hidden is set on the model itself rather than through a config key, which is why it does not
    // use toggle().
    connect(hidden, &QCheckBox::toggled, this, [this](bool on) { model().setHidden(on); });
    addRefresher([this, hidden] {
        const QSignalBlocker block(hidden);
        hidden->setChecked(model().hidden());
    });
    toggle(tr("Show on all displays"), "allDisplays");
    toggle(tr("Click through"), "clickThrough");
    // With no keys bound the sentence leaves out the brackets, instead of showing an empty pair.
    sec->addNote(m_editKeys.isEmpty()
                     ? tr("Clicks pass through to the desktop. Turn on Edit Layout to move or "
                          "change the widget.")
                     : tr("Clicks pass through to the desktop. Turn on Edit Layout (%1) to move "
                          "or change the widget.")
                           .arg(m_editKeys));
    toggle(tr("Hide in screenshots and screen sharing"), "private")
        ->setToolTip(tr("Kept with the widget; X11 offers no way to hide a window from capture, "
                        "so it has no effect here."));

    auto* position = new QLabel;
    position->setObjectName(s("position"));
    position->setTextInteractionFlags(Qt::TextSelectableByMouse);
    sec->addRow(tr("Position"), position);
    addRefresher([this, position] { position->setText(positionText(model().frame())); });

    auto* stacking = new QWidget;
    auto* row = new QHBoxLayout(stacking);
    row->setContentsMargins(0, 0, 0, 0);
    auto* front = new QPushButton(tr("Bring to Front"));
    front->setObjectName(s("bringToFront"));
    auto* back = new QPushButton(tr("Send to Back"));
    back->setObjectName(s("sendToBack"));
    row->addWidget(front);
    row->addWidget(back);
    row->addStretch(1);
    sec->addRow(tr("Stacking"), stacking);
    connect(front, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so a form built without this action ignores the
        // click.
        if (m_bringToFront)
            m_bringToFront();
    });
    connect(back, &QPushButton::clicked, this, [this] {
        if (m_sendToBack)
            m_sendToBack();
    });
}

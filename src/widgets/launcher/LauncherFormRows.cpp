// Configuration rows of the launcher widget.
#include "KindFormRows.h"

#include "ConfigEdits.h"
#include "FormSection.h"
#include "IconCache.h"
#include "NumberSlider.h"
#include "WidgetConfigForm.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {
QString s(const char* text)
{
    return QString::fromUtf8(text);
}
} // namespace

void buildLauncherRows(WidgetConfigForm& form, QVBoxLayout* column)
{
    FormSection* apps = form.section(column, s("Apps"));
    // The rows show the list as it is now; the handlers below read it again when they run, so
    // changes made in between are not overwritten.
    const QStringList paths = form.readList(s("apps"));
    for (const QString& path : paths) {
        auto* row = new QWidget;
        row->setObjectName(s("appRow"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* icon = new QLabel;
        icon->setPixmap(IconCache::shared().icon(QUrl::fromLocalFile(path)).pixmap(20, 20));
        icon->setFixedSize(20, 20);
        layout->addWidget(icon);
        // Shows the file's base name, not the entry's Name that the widget draws; the stretch of 1
        // pushes the remove button to the far edge.
        layout->addWidget(new QLabel(QFileInfo(path).completeBaseName()), 1);
        auto* remove = WidgetConfigForm::removeButton(row, WidgetConfigForm::tr("Remove"));
        remove->setObjectName(s("removeApp"));
        layout->addWidget(remove);
        // The path is captured by copy because the loop variable is gone by the time of the click.
        // With the form as context object, the connection ends when the form is destroyed, so the
        // captured reference does not outlive it.
        QObject::connect(remove, &QToolButton::clicked, &form, [&form, path] {
            form.write(s("apps"),
                       ConfigValue(ConfigEdits::removingAll(form.readList(s("apps")), path)));
        });
        apps->addRow(row);
    }
    auto* add = new QPushButton(WidgetConfigForm::tr("Add Apps…"));
    add->setObjectName(s("addApps"));
    apps->addRow(add);
    QObject::connect(add, &QPushButton::clicked, &form, [&form] {
        const QStringList chosen = QFileDialog::getOpenFileNames(
            &form, WidgetConfigForm::tr("Add Apps"), s("/usr/share/applications"),
            WidgetConfigForm::tr("Applications (*.desktop)"));
        // Cancelling the dialog gives an empty list, and the configuration is then left unwritten.
        if (!chosen.isEmpty())
            form.write(s("apps"),
                       ConfigValue(ConfigEdits::appendingNew(form.readList(s("apps")), chosen)));
    });
    FormSection* display = form.section(
        column, s("Display"),
        WidgetConfigForm::tr("Tip: you can also drag apps from your file manager or the "
                             "application menu onto the widget."));
    // Offers 24 to 96 in steps of 4, a narrower range than the 16 to 128 that
    // LauncherWidget::iconSize accepts from the configuration.
    form.slider(display, WidgetConfigForm::tr("Icon Size"), s("iconSize"), 24, 96, 4);
    form.toggle(display, WidgetConfigForm::tr("Show names"), s("labels"));
}

// Configuration rows of the script widget.
#include "KindFormRows.h"

#include "ConfigEdits.h"
#include "FinishedTyping.h"
#include "FormSection.h"
#include "SegmentedPicker.h"
#include "WidgetConfigForm.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
QString s(const char* text)
{
    return QString::fromUtf8(text);
}
} // namespace

void buildScriptRows(WidgetConfigForm& form, QVBoxLayout* column)
{
    const QString title = form.sectionTitle();
    const QString help =
        WidgetConfigForm::tr(
            "Runs with your login shell. ~/.local/bin and /usr/local/bin are on the PATH. Some "
            "ideas:") +
        s("\ngit -C ~/code/app status -s"
          "\ncurl -s 'https://api.coingecko.com/api/v3/simple/price?ids=bitcoin&vs_currencies=usd'"
          " | jq .bitcoin.usd"
          "\nls ~/Downloads | wc -l");
    FormSection* sec = form.section(column, s("Script Widget"), help);
    form.field(sec, WidgetConfigForm::tr("Title"), s("title"));
    auto* command =
        form.multiline(sec, WidgetConfigForm::tr("Command"), s("command"), 2, 8, true, {});
    // A command typed here counts as approved: both keys change in one write, made only once
    // the user has finished typing, so no half-typed command (say "rm -rf ~" on the way to
    // "rm -rf ~/build/cache") ever runs.
    auto* typing = new FinishedTyping(command);
    command->setToolTip(
        WidgetConfigForm::tr("Runs once you stop typing, leave the field or press Ctrl+Return."));
    // Through the model itself: the last edit may arrive while the form is being closed.
    QObject::connect(typing, &FinishedTyping::finished, typing,
                     [model = form.sharedModel()](const QString& text) {
                         const ConfigMap next = ConfigEdits::withCommand(model->config(), text);
                         if (next != model->config())
                             model->setConfig(next);
                     });
    form.addRefresher([&form, command, typing] {
        const QString value = form.readText(s("command"));
        // Text still being typed is the user's, not to be replaced by the stored one.
        if (!typing->pending() && command->toPlainText() != value) {
            const QSignalBlocker block(command);
            command->setPlainText(value);
        }
    });
    form.picker(sec, WidgetConfigForm::tr("Run every"), s("interval"),
                {ConfigValue(0), ConfigValue(5), ConfigValue(30), ConfigValue(60), ConfigValue(300),
                 ConfigValue(900), ConfigValue(3600)},
                {WidgetConfigForm::tr("Manually"), WidgetConfigForm::tr("5 seconds"),
                 WidgetConfigForm::tr("30 seconds"), WidgetConfigForm::tr("1 minute"),
                 WidgetConfigForm::tr("5 minutes"), WidgetConfigForm::tr("15 minutes"),
                 WidgetConfigForm::tr("1 hour")});
    form.segmented(sec, WidgetConfigForm::tr("Display"), s("display"),
                   {s("text"), s("mono"), s("big")},
                   {WidgetConfigForm::tr("Text"), WidgetConfigForm::tr("Monospaced"),
                    WidgetConfigForm::tr("Big Number")});
    // The help's example commands read best in the fixed font.
    if (auto* helpLabel = sec->findChild<QLabel*>(s("help")))
        helpLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

// Configuration rows of the countdown widget.
#include "KindFormRows.h"

#include "FormSection.h"
#include "WidgetConfigForm.h"

#include <QDateTime>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
// Decodes the literal as UTF-8, so labels and config keys may hold characters outside ASCII.
QString s(const char* text)
{
    return QString::fromUtf8(text);
}
} // namespace

void buildCountdownRows(WidgetConfigForm& form, QVBoxLayout* column)
{
    const QString title = form.sectionTitle();
    FormSection* sec = form.section(column, s("Countdown"));
    form.field(sec, WidgetConfigForm::tr("Title"), s("title"), WidgetConfigForm::tr("Countdown"));
    auto* when = new QDateTimeEdit;
    form.tagControl(when, s("target"));
    when->setCalendarPopup(true);
    when->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat) + s("  HH:mm"));
    sec->addRow(WidgetConfigForm::tr("Counting down to"), when);
    // The form is the context object, so the connection ends before the lambda's reference to it
    // can dangle. The moment is stored as whole seconds since 1970, the unit CountdownMath::target
    // reads back.
    QObject::connect(when, &QDateTimeEdit::dateTimeChanged, &form,
                     [&form](const QDateTime& moment) {
                         form.write(s("target"), ConfigValue(double(moment.toSecsSinceEpoch())));
                     });
    form.addRefresher([&form, when] {
        // Without the blocker, setDateTime would emit dateTimeChanged and the handler above would
        // write the value just read back into the config.
        const QSignalBlocker block(when);
        when->setDateTime(QDateTime::fromSecsSinceEpoch(qint64(form.readNumber(s("target")))));
    });
}

// Configuration rows of the quote widget.
#include "KindFormRows.h"

#include "ConfigEdits.h"
#include "FormSection.h"
#include "NumberSlider.h"
#include "WidgetConfigForm.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {
QString s(const char* text)
{
    return QString::fromUtf8(text);
}
} // namespace

void buildQuoteRows(WidgetConfigForm& form, QVBoxLayout* column)
{
    FormSection* sec = form.section(
        column, s("Quotes"),
        WidgetConfigForm::tr("Leave empty to use the built-in classics. Click the widget to "
                             "show another quote."));
    form.slider(sec, WidgetConfigForm::tr("Text Size"), s("size"), 11, 30, 1);
    auto* quotes =
        form.multiline(sec, WidgetConfigForm::tr("Your quotes"), s("quotes"), 3, 10, false,
                       WidgetConfigForm::tr("One per line. Add an author after a | sign"));
    // Edits are written as they are typed. The form is the context object, so the connection ends
    // with it and the captured reference is not used afterwards.
    QObject::connect(quotes, &QPlainTextEdit::textChanged, &form, [&form, quotes] {
        form.write(s("quotes"), ConfigValue(ConfigEdits::quotesFromText(quotes->toPlainText())));
    });
    form.addRefresher([&form, quotes] {
        const QString value = ConfigEdits::quotesText(form.readList(s("quotes")));
        // Text that already matches is left alone, because setPlainText would reset the cursor and
        // the undo history under the user's hands.
        if (quotes->toPlainText() != value) {
            // Without the blocker, setPlainText would emit textChanged and the handler above would
            // write the value just read back into the configuration.
            const QSignalBlocker block(quotes);
            quotes->setPlainText(value);
        }
    });
}

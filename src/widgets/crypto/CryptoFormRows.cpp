// Configuration rows of the crypto widget.
#include "KindFormRows.h"

#include "FormSection.h"
#include "WidgetConfigForm.h"

#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// The strings passed through here are configuration keys, so unlike the labels they stay
// untranslated.
QString s(const char* text)
{
    return QString::fromUtf8(text);
}
} // namespace

void buildCryptoRows(WidgetConfigForm& form, QVBoxLayout* column)
{
    const QString title = form.sectionTitle();
    // The help text spells out 5 minutes by hand, matching CryptoPrices::refreshSeconds (300);
    // change both together, along with the translations.
    FormSection* sec = form.section(
        column, title,
        WidgetConfigForm::tr("Use CoinGecko coin names, e.g. bitcoin, ethereum, cardano. "
                             "Prices refresh every 5 minutes while the widget is "
                             "visible."));
    form.field(sec, WidgetConfigForm::tr("Title"), s("title"), WidgetConfigForm::tr("Crypto"));
    form.field(sec, WidgetConfigForm::tr("Coins"), s("coins"));
    form.field(sec, WidgetConfigForm::tr("Currency"), s("currency"));
}

// Configuration rows of the links widget.
#include "KindFormRows.h"

#include "ConfigEdits.h"
#include "FormSection.h"
#include "WidgetConfigForm.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
QString s(const char* text)
{
    return QString::fromUtf8(text);
}
} // namespace

// Builds one row per entry of "links". The rows keep no copy of the list: each edit reads it from
// the form, changes one position and writes the whole list back, while the refreshers carry the
// stored values into the fields.
void buildLinksRows(WidgetConfigForm& form, QVBoxLayout* column)
{
    FormSection* sec = form.section(
        column, s("Links"),
        WidgetConfigForm::tr("Any URL works: websites, mailto:, app deep links like notion:// "
                             "or slack://, and local files (file://…)."));
    // Counted once, so the rows match the list as it is at this call; the handlers below must cope
    // with a list that has since changed length.
    const int count = int(form.readList(s("links")).size());
    for (int i = 0; i < count; ++i) {
        auto* row = new QWidget;
        row->setObjectName(s("linkRow"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* name = new QLineEdit;
        name->setPlaceholderText(WidgetConfigForm::tr("Name"));
        name->setObjectName(s("linkName"));
        auto* url = new QLineEdit;
        url->setPlaceholderText(WidgetConfigForm::tr("URL"));
        url->setObjectName(s("linkUrl"));
        layout->addWidget(name, 1);
        layout->addWidget(url, 2);
        auto* remove = WidgetConfigForm::removeButton(row, WidgetConfigForm::tr("Remove"));
        remove->setObjectName(s("removeLink"));
        layout->addWidget(remove);
        sec->addRow(row);
        // Reading the list anew keeps what other rows have written in the meantime. The index
        // check drops an edit whose entry is gone.
        const auto writeEntry = [&form, i, name, url] {
            QStringList links = form.readList(s("links"));
            if (i < links.size()) {
                links[i] = ConfigEdits::joinLink(name->text(), url->text());
                form.write(s("links"), ConfigValue(links));
            }
        };
        // `textEdited` reports typing but not `setText`, so a refresh does not write back to the
        // configuration.
        QObject::connect(name, &QLineEdit::textEdited, &form, writeEntry);
        QObject::connect(url, &QLineEdit::textEdited, &form, writeEntry);
        // Rows are bound to positions, not to entries: after removing position 0 of two, the
        // second entry sits at 0 and the first row's refresher shows it.
        QObject::connect(remove, &QToolButton::clicked, &form, [&form, i] {
            QStringList links = form.readList(s("links"));
            if (i < links.size()) {
                links.removeAt(i);
                form.write(s("links"), ConfigValue(links));
            }
        });
        // Holds bare pointers to both fields, so it must not run after the row is destroyed.
        form.addRefresher([&form, i, name, url] {
            // `value` yields an empty string beyond the end, where indexing would not be allowed.
            const auto [n, u] = ConfigEdits::splitLink(form.readList(s("links")).value(i));
            // Setting equal text would still move the cursor to the end, which would disturb
            // someone typing in the middle of the field.
            if (name->text() != n) {
                const QSignalBlocker block(name);
                name->setText(n);
            }
            if (url->text() != u) {
                const QSignalBlocker block(url);
                url->setText(u);
            }
        });
    }
    auto* add = new QPushButton(WidgetConfigForm::tr("Add Link"));
    add->setObjectName(s("addLink"));
    sec->addRow(add);
    QObject::connect(add, &QPushButton::clicked, &form, [&form] {
        form.write(s("links"), ConfigValue(form.readList(s("links"))
                                           << QString::fromLatin1(ConfigEdits::newLinkEntry)));
    });
}

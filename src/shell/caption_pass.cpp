/*
 * Gives controls their translated text by looking up the English key each one carries. SetHint and
 * SetGridColumns store the keys while a screen is built; ApplyScreenCaptions and ApplyGridCaptions
 * read them back and replace the shown text where the tables have an entry. Hints and column names
 * stay apart from the shown text, so they survive a translation.
 */
#include "shell/caption_pass.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTabBar>
#include <QTableWidget>

#include "core/captions.h"

void SetHint(QObject* control, const QString& englishCaption) { control->setProperty(kHintProperty, englishCaption); }

QString Hint(const QObject* control) { return control->property(kHintProperty).toString(); }

void ApplyScreenCaptions(QWidget* form) {
  const QList<QWidget*> components = form->findChildren<QWidget*>();
  for (QWidget* component : components) {
    if (auto* label = qobject_cast<QLabel*>(component)) {
      // Null stands for a key without an entry; an empty caption that is not null would still be
      // shown.
      const QString text = ScreenCaption(Hint(label));
      if (!text.isNull()) label->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(component)) {
      const QString text = ScreenCaption(Hint(button));
      if (!text.isNull()) button->setText(text);
    } else if (auto* tabs = qobject_cast<QTabBar*>(component)) {
      for (int index = 0; index < tabs->count(); ++index) {
        // The text is key and display in one: once translated, the tab no longer carries its
        // English key.
        const QString text = ScreenCaption(tabs->tabText(index));
        if (!text.isNull()) tabs->setTabText(index, text);
      }
    }
  }
}

void SetGridColumns(QTableWidget* grid, const QStringList& columnNames, const QStringList& designHeaders) {
  grid->setColumnCount(columnNames.size());
  for (int column = 0; column < columnNames.size(); ++column) {
    // Columns beyond the end of designHeaders get an empty heading. The grid takes over the item
    // and deletes the one it replaces.
    auto* header = new QTableWidgetItem(designHeaders.value(column));
    header->setData(kColumnNameRole, columnNames.at(column));
    grid->setHorizontalHeaderItem(column, header);
  }
}

QStringList NumberedColumnNames(const QString& gridName, int count, int digits) {
  QStringList names;
  for (int number = 1; number <= count; ++number)
    names << gridName + QLatin1Char('C') + QStringLiteral("%1").arg(number, digits, 10, QLatin1Char('0'));
  return names;
}

QString GridColumnName(const QTableWidget* grid, int column) {
  const QTableWidgetItem* header = grid->horizontalHeaderItem(column);
  return header ? header->data(kColumnNameRole).toString() : QString();
}

void ApplyGridCaptions(QTableWidget* grid, const QString& formName, const QString& prefix) {
  const QString gridName = prefix + grid->objectName();
  for (int column = 0; column < grid->columnCount(); ++column) {
    const QString name = GridColumnName(grid, column);
    if (name.isEmpty()) continue;
    const QString text = GridCaption(formName, gridName, name);
    // The header item exists here, because the name just found was read from it.
    if (!text.isNull()) grid->horizontalHeaderItem(column)->setText(text);
  }
}
